// The map loader's reading of a map's ground (.map) or object (.obj) layer, the first byte choosing
// which, from arbitrary bytes (see map_file_fuzz.h).
#include "fuzz/map/map_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    return map_fuzz::LoadWith(data[0] & 1 ? "obj" : "map", data + 1, size - 1);
}
