#pragma once
// Row composition shared by the drawable objects of this folder (not for game code).
#include <cstring>

#include "platform/engine/canvas.h"

namespace engine_detail {

// Draws n source pixels starting at canvas (x, y), clipped. mode 4 skips magenta; alpha below
// 255 blends. Returns nothing; the canvas's BeginDraw must have been called.
// Opaque copy of n pixels under what is there. Eight coverage bytes are looked at together:
// all empty copies straight, all full skips; only mixed groups go pixel by pixel.
inline void OpaqueSpan(WPixel* d, uint8_t* cov, const WPixel* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, cov + i, 8);
        if (word == ~uint64_t(0)) continue;
        if (word == 0) {
            std::memcpy(d + i, src + i, 16);
            std::memset(cov + i, 255, 8);
            continue;
        }
        for (int k = i; k < i + 8; ++k) WCanvas::PutOpaque(d[k], cov[k], src[k]);
    }
    for (; i < n; ++i) WCanvas::PutOpaque(d[i], cov[i], src[i]);
}

inline void ComposeRow(WCanvas& c, int x, int y, const WPixel* src, int n, bool colourKey, unsigned alpha) {
    int skip;
    if (!c.ClipRun(x, y, n, skip)) return;
    src += skip;
    size_t at = c.Index(x, y);
    WPixel* d = c.PixelData() + at;
    uint8_t* cov = c.CoverData() + at;
    if (alpha >= 255) {
        if (colourKey) {
            int i = 0;
            for (; i + 8 <= n; i += 8) {
                uint64_t word;
                std::memcpy(&word, cov + i, 8);
                if (word == ~uint64_t(0)) continue;
                for (int k = i; k < i + 8; ++k)
                    if (src[k] != kColourKey) WCanvas::PutOpaque(d[k], cov[k], src[k]);
            }
            for (; i < n; ++i)
                if (src[i] != kColourKey) WCanvas::PutOpaque(d[i], cov[i], src[i]);
        } else {
            OpaqueSpan(d, cov, src, n);
        }
    } else if (alpha > 0) {
        // One alpha for the whole row: pixels still empty take the scaled colour directly.
        unsigned k32 = (alpha + 4) >> 3;
        for (int i = 0; i < n; ++i) {
            uint8_t c = cov[i];
            if (c == 255 || (colourKey && src[i] == kColourKey)) continue;
            if (c == 0) {
                d[i] = WCanvas::Unspread(((WCanvas::Spread(src[i]) * k32) >> 5) & 0x07E0F81Fu);
                cov[i] = uint8_t(alpha);
            } else {
                WCanvas::PutAlpha(d[i], cov[i], src[i], alpha);
            }
        }
    }
}

// Draws n pixels of one colour.
inline void FillRow(WCanvas& c, int x, int y, int n, WPixel colour, unsigned alpha) {
    int skip;
    if (!c.ClipRun(x, y, n, skip)) return;
    size_t at = c.Index(x, y);
    WPixel* d = c.PixelData() + at;
    uint8_t* cov = c.CoverData() + at;
    if (alpha >= 255) {
        for (int i = 0; i < n; ++i) {
            if (cov[i] == 0) { d[i] = colour; cov[i] = 255; }
            else if (cov[i] != 255) WCanvas::PutOpaque(d[i], cov[i], colour);
        }
    } else if (alpha > 0) {
        for (int i = 0; i < n; ++i)
            if (cov[i] != 255) WCanvas::PutAlpha(d[i], cov[i], colour, alpha);
    }
}

// Alpha of a draw: 255 unless the mode blends by the user value.
inline unsigned ModeAlpha(int mode, intptr_t userData) {
    if (mode != kDrawBlend) return 255;
    if (userData <= 0) return 0;
    return userData >= 255 ? 255u : unsigned(userData);
}

}  // namespace engine_detail
