// The flat list (object/obj.txt) and the size file (object/chkobj.dat) read from arbitrary
// bytes in a buffer of exactly their size. The first byte chooses the file; the rest is its
// content. Afterwards every flag is 0 or 1, no size is negative, and preparing images (whose
// files do not exist) gives only the library's results.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/map/map_object_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CMapObjectImages* images = new CMapObjectImages();
    if (size == 0) return 0;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size - 1]);
    if (size > 1) std::memcpy(bytes.get(), data + 1, size - 1);
    if (data[0] & 1)
        images->TakeSizeFile(bytes.get(), size - 1);
    else
        images->TakeFlatList(bytes.get(), size - 1);
    for (int g = 0; g <= CMapObjectImages::kGroups + 1; g += 3)
        for (int i = 0; i <= CMapObjectImages::kImages + 1; i += 5) {
            const int flat = images->IsFlat(g, i);
            const CMapObjectImages::ObjectImage r = images->Record(g, i);
            if (flat != 0 && flat != 1) __builtin_trap();
            if (r.width < 0 || r.height < 0) __builtin_trap();
            const int result = images->Prepare(g, i, 100, 400, 300, (g + i) % 3);
            if (result < -2 || result > 1) __builtin_trap();
        }
    return 0;
}
