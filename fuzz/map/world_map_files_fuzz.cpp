// The world map's text readers over arbitrary bytes: the first byte chooses the file (dollop.txt,
// submaprect.txt, dummy_submaprect.txt, a map's .pos, the tips text); the rest, zero-ended, is its
// content. Every record kept has a size the map view can project, names and second texts end
// within their buffers, and the tips runs lie on lines in order.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/map/world_map_wnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* s = text.c_str();
    switch (data[0] % 5) {
    case 0: {
        WorldMapRegion regions[world_map::kRegions];
        world_map::ReadDollop(s, regions);
        break;
    }
    case 1: {
        std::vector<SubMapRecord> lists[world_map::kRegions];
        world_map::ReadSubMapRects(s, lists);
        for (const auto& list : lists)
            for (const SubMapRecord& r : list) {
                if (world_map::PictureHeight(r.width, r.height) <= 0) __builtin_trap();
                if (strnlen(r.name, sizeof r.name) >= sizeof r.name) __builtin_trap();
            }
        break;
    }
    case 2: {
        std::vector<SubMapRecord> list;
        world_map::ReadDummySubMapRects(s, list);
        for (const SubMapRecord& r : list)
            if (world_map::PictureHeight(r.width, r.height) <= 0) __builtin_trap();
        break;
    }
    case 3: {
        static WorldMapPlace places[world_map::kMaxPlaces];
        const int n = world_map::ReadPlaces(s, places);
        if (n < 0 || n > world_map::kMaxPlaces) __builtin_trap();
        for (int i = 0; i < n; ++i)
            if (strnlen(places[i].name, 40) >= 40 || strnlen(places[i].second, 40) >= 40) __builtin_trap();
        break;
    }
    default: {
        int line = 0;
        for (const TipsRun& run : world_map::ParseTips(s, 0xFFFFFF)) {
            if (run.line < line || run.text.empty() || run.colour < 0 || run.colour > 0xFFFFFF) __builtin_trap();
            line = run.line;
        }
        break;
    }
    }
    return 0;
}
