#pragma once
// Row composition shared by the drawable objects of this folder (not for game code).
#include "platform/engine/canvas.h"

namespace engine_detail {

// Draws n source pixels starting at canvas (x, y), clipped. mode 4 skips magenta; alpha below
// 255 blends. Returns nothing; the canvas's BeginDraw must have been called.
inline void ComposeRow(WCanvas& c, int x, int y, const WPixel* src, int n, bool colourKey, unsigned alpha) {
    int skip;
    if (!c.ClipRun(x, y, n, skip)) return;
    src += skip;
    size_t at = c.Index(x, y);
    WPixel* d = c.PixelData() + at;
    uint8_t* cov = c.CoverData() + at;
    if (alpha >= 255) {
        if (colourKey) {
            for (int i = 0; i < n; ++i)
                if (src[i] != kColourKey) WCanvas::PutOpaque(d[i], cov[i], src[i]);
        } else {
            for (int i = 0; i < n; ++i) {
                if (cov[i] == 0) { d[i] = src[i]; cov[i] = 255; }
                else if (cov[i] != 255) WCanvas::PutOpaque(d[i], cov[i], src[i]);
            }
        }
    } else if (alpha > 0) {
        for (int i = 0; i < n; ++i)
            if (!colourKey || src[i] != kColourKey) WCanvas::PutAlpha(d[i], cov[i], src[i], alpha);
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
        for (int i = 0; i < n; ++i) WCanvas::PutAlpha(d[i], cov[i], colour, alpha);
    }
}

// Alpha of a draw: 255 unless the mode blends by the user value.
inline unsigned ModeAlpha(int mode, intptr_t userData) {
    if (mode != kDrawBlend) return 255;
    if (userData <= 0) return 0;
    return userData >= 255 ? 255u : unsigned(userData);
}

}  // namespace engine_detail
