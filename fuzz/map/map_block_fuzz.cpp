// The map loader's reading of a map's .block file from arbitrary bytes (see map_file_fuzz.h).
#include "fuzz/map/map_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return map_fuzz::LoadWith("block", data, size);
}
