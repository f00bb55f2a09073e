// A region table (map/auto/<region>.mif) over arbitrary bytes: a table read is whole, its costs
// lie in 1..255, and every cheapest chain stays inside the table, ends at its target and passes
// no map twice.
#include <cstdint>
#include <string>

#include "client/map/world_route.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    world_route::RegionTable table;
    if (!world_route::ReadRegionTable(text.c_str(), &table)) {
        if (table.count != 0) __builtin_trap();
        return 0;
    }
    const int n = table.count;
    if (n < 1 || n > world_route::kMaxTableMaps) __builtin_trap();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (table.cost[i][j] < 1 || table.cost[i][j] > world_route::kUnreachable) __builtin_trap();
    for (int s = 0; s < n; ++s)
        for (int t = 0; t < n; ++t) {
            int route[world_route::kMaxTableMaps];
            const int length = world_route::ShortestRoute(table, s, t, route);
            if (length < 0 || length > n) __builtin_trap();
            if (length == 0) continue;
            if (route[length - 1] != t) __builtin_trap();
            bool seen[world_route::kMaxTableMaps] = {};
            for (int i = 0; i < length; ++i) {
                if (route[i] < 0 || route[i] >= n || route[i] == s || seen[route[i]]) __builtin_trap();
                seen[route[i]] = true;
            }
        }
    return 0;
}
