// The map loader's reading of a map's named positions (.pos) or extra positions (<n>0.pos), the
// first byte choosing which, from arbitrary bytes (see map_file_fuzz.h).
#include "fuzz/map/map_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    return map_fuzz::LoadWith(data[0] & 1 ? "0.pos" : "pos", data + 1, size - 1);
}
