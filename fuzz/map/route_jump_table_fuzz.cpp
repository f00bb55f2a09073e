// A map's jump table (.jmp) over arbitrary bytes: the first two bytes name the map looked for,
// the rest is the table. A jump point found leads to that map; each line on its own parses
// without reading past its end.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/map/world_route.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int target = (data[0] | data[1] << 8) % 1000;
    const char* text = reinterpret_cast<const char*>(data + 2);
    world_route::JumpPoint jump;
    if (world_route::FindJump(text, size - 2, target, &jump) && jump.target != target) __builtin_trap();
    // The whole input as one zero-ended line.
    const std::string line(text, strnlen(text, size - 2));
    world_route::ParseJumpLine(line.c_str(), &jump);
    return 0;
}
