// The life-skill product table (menu/lifemake/product.txt) on arbitrary bytes, CR LF and
// LF-only lines alike: the reader stays within the text it is given, keeps every name terminated
// in its 20-byte field without the line's end, returns at most 160 entries, and the lookups by
// id and by name find what it read.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/items/life_product.h"
#include "fuzz/fuzz_window.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the text's bytes: a read past the end is an overflow the sanitizer sees.
    std::vector<char> text(data, data + size);
    const std::vector<LifeProduct> table = ParseLifeProducts(text.empty() ? nullptr : text.data(), text.size());
    Check(table.size() <= kLifeProductLimit);
    for (const LifeProduct& p : table) {
        Check(strnlen(p.name, sizeof p.name) < sizeof p.name);
        Check(std::strchr(p.name, '\n') == nullptr);
        const int byName = FindLifeProductByName(table, p.name);
        Check(byName >= 0 && std::strcmp(table[size_t(byName)].name, p.name) == 0);
        Check(FindLifeProductById(table, p.id) >= 0);
    }
    return 0;
}
