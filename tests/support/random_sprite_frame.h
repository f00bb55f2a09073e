/*
 * Builds an encoded frame from the caller's random generator and, in the same pass, lists the
 * pixels it stands for, so a decoder's result can be compared with them. The bytes hold four
 * 32-bit values, one offset per row counted from the frame's start, then each row's codes.
 */
#pragma once
// A random run-length sprite frame with every kind of code, and what it draws, pixel by pixel.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace test_support {

struct Frame {
    std::vector<uint8_t> bytes;
    struct Dot {
        int x, y;
        uint8_t index;
        unsigned alpha;
    };
    // Row by row and left to right, at most one per pixel; positions leave out offX and offY, and
    // dots of alpha 0 are listed too.
    std::vector<Dot> dots;
};

inline Frame MakeFrame(std::mt19937& rng, int width, int height, int offX, int offY) {
    Frame f;
    f.bytes.resize(16 + 4 * size_t(height));
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&f.bytes[at], &v, 4); };
    put32(0, offX);
    put32(4, offY);
    put32(8, width);
    put32(12, height);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int y = 0; y < height; ++y) {
        put32(16 + 4 * size_t(y), int32_t(f.bytes.size()));
        int x = 0;
        // Rows usually end inside the width; now and then a run goes past it and is cut there.
        while (x < width) {
            int kind = pick(10), n = 1 + pick(63);
            if (kind < 3) {
                f.bytes.push_back(uint8_t(0x40 | n));
                for (int i = 0; i < n; ++i) {
                    uint8_t index = uint8_t(pick(256));
                    f.bytes.push_back(index);
                    // The cut drops only the dot: all n index bytes still follow the code.
                    if (x + i < width) f.dots.push_back({x + i, y, index, 255});
                }
            } else if (kind < 5) {
                uint8_t index = uint8_t(pick(256));
                f.bytes.insert(f.bytes.end(), {uint8_t(0x80 | n), index});
                for (int i = 0; i < n && x + i < width; ++i) f.dots.push_back({x + i, y, index, 255});
            } else if (kind < 7) {
                f.bytes.push_back(uint8_t(0xC0 | n));
            } else if (kind < 8) {
                unsigned a5 = unsigned(pick(32));
                uint8_t index = uint8_t(pick(256));
                f.bytes.insert(f.bytes.end(), {uint8_t(0x20 | a5), index});
                // Five-bit alpha is scaled to 0..255 with rounding: 16 gives 4095 / 31 = 132, 31
                // gives 255.
                f.dots.push_back({x, y, index, (a5 * 255 + 15) / 31});
                n = 1;
            } else if (kind < 9) {
                // At most 31, since bit 0x20 would make it the single-pixel code; at least 1,
                // since a 0 byte ends the row.
                n = 1 + pick(31);
                uint8_t index = uint8_t(pick(256));
                unsigned a = unsigned(pick(4) == 0 ? 255 : pick(256));
                f.bytes.insert(f.bytes.end(), {uint8_t(n), index, uint8_t(a)});
                for (int i = 0; i < n && x + i < width; ++i) f.dots.push_back({x + i, y, index, a});
            } else {
                break;
            }
            x += n;
        }
        f.bytes.push_back(0);
    }
    return f;
}

}  // namespace test_support
