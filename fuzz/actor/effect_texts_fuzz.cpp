// Feeds arbitrary bytes as a speed track and as the particle counter file. The text ends at its
// first NUL byte, as the reader keeps it; marks may only touch the frames the animation has, so
// the delays sit between two guard values that must stay as they are.
#include <cstdint>
#include <string>
#include <vector>

#include "client/actor/effect_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxEffectTextSize) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.substr(0, bytes.find('\0'));
    for (int frames : {0, 1, 4, 16}) {
        std::vector<int32_t> delays(size_t(frames) + 2, 7);
        const int applied = ApplySpeedTrack(text.c_str(), delays.data() + 1, frames);
        if (applied < 0 || delays.front() != 7 || delays.back() != 7) __builtin_trap();
        if (frames == 0 && applied != 0) __builtin_trap();
    }
    (void)ParseImageCount(text.c_str());
    return 0;
}
