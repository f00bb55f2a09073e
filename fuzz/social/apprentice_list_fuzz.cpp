// Feeds arbitrary bytes as the apprentice list text of record 169/10 (from byte 31 to the end of
// the record, without a NUL of its own) to the dissolve window's reader: the record sits in a
// buffer of exactly its size, so the sanitizer sees any read past it. At most eleven rows come
// back, each name ended within its 20 bytes.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/net/record_reader.h"
#include "client/social/unchain_relation_wnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 70000) return 0;
    const size_t n = CUnchainRelationWnd::kListAt + size;
    std::unique_ptr<uint8_t[]> record(new uint8_t[n]);
    std::memset(record.get(), 0, CUnchainRelationWnd::kListAt);
    record[1] = 169;
    record[2] = 10;
    if (size) std::memcpy(record.get() + CUnchainRelationWnd::kListAt, data, size);
    CUnchainRelationWnd::Row rows[CUnchainRelationWnd::kRows];
    const int count = CUnchainRelationWnd::ReadApprentices(CRecordReader(record.get(), n), rows);
    if (count < 0 || count > CUnchainRelationWnd::kRows) __builtin_trap();
    for (const CUnchainRelationWnd::Row& row : rows)
        if (std::memchr(row.name, 0, sizeof row.name) == nullptr || std::strlen(row.name) > 19) __builtin_trap();
    return 0;
}
