// link.mif over arbitrary bytes: every link kept lies in the slots of its own region and joins
// two maps of 100 to 999.
#include <cstdint>
#include <string>

#include "client/map/world_route.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    world_route::RegionLinks links;
    world_route::ReadRegionLinks(text.c_str(), &links);
    for (int r = 0; r < world_route::kLinkRegions; ++r)
        for (const world_route::RegionLink& slot : links.slots[r]) {
            if (slot.from == -1 && slot.to == -1) continue;
            if (slot.from / 100 != r + 1) __builtin_trap();
            if (slot.from < 100 || slot.from > 999 || slot.to < 100 || slot.to > 999) __builtin_trap();
        }
    return 0;
}
