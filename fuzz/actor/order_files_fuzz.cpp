// Feeds arbitrary text to the four drawing-order file readers (the first byte picks the file),
// then asks the tables for orders with numbers taken from the input, so that every value a
// file can store is looked up. The text is copied into a buffer of exactly its size, so that
// the sanitizer catches any read past its end.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/actor/char_order_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    static CCharOrderTable* table = CCharOrderTable::MakeEmpty();
    const size_t n = size - 1;
    std::unique_ptr<char[]> text(new char[n ? n : 1]);
    if (n) std::memcpy(text.get(), data + 1, n);
    switch (data[0] % 4) {
        case 0: table->ParseWholeOrder(text.get(), n); break;
        case 1: table->ParseLayerOrder(text.get(), n); break;
        case 2: table->ParseEquipPlace(text.get(), n); break;
        default: table->ParseMPartPlace(text.get(), n); break;
    }
    // Lookups with small signed numbers from the input, in and out of the tables' ranges.
    const auto value = [&](size_t i) { return n > i ? static_cast<int>(static_cast<int8_t>(data[1 + i])) : 0; };
    for (int dir = -1; dir <= 8; ++dir) {
        int32_t out[12];
        for (int i = 0; i < 12; ++i) out[i] = i;
        int count = 0;
        table->BuildLayeredOrder(value(0) * 20, value(1) * 3, value(2), value(3), value(4), value(5), value(6), dir, out,
                                 &count);
        if (count < 0 || count > CCharOrderTable::kMaxOrder) __builtin_trap();
        int32_t whole[5];
        table->GetLayerOrder(10000 + 100 * (value(0) & 7), 60 + value(1), value(2), value(3), value(4), dir, whole);
    }
    return 0;
}
