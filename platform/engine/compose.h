#pragma once
// Row composition shared by the drawable objects of this folder (not for game code).
#include "platform/engine/canvas.h"
#include "platform/engine/spans.h"

namespace engine_detail {

// Draws n pixels of one colour.
inline void FillRow(WCanvas& c, int x, int y, int n, WPixel colour, unsigned alpha) {
    int skip;
    if (alpha == 0 || !c.ClipRun(x, y, n, skip)) return;
    size_t at = c.Index(x, y);
    Spans().colour(c.TargetPixels() + at, c.TargetCover() + at, colour, n, alpha > 255 ? 255 : alpha);
}

// Collects the clipped rows of one draw and hands them to the row kernels in batches: a picture
// (or lozenge) row by row with AddPixels, a box with AddColour. Flushes when it goes out of scope.
class RowBatch {
public:
    // Pictures: alpha 1-255, magenta left out with `key`.
    RowBatch(WCanvas& c, unsigned alpha, bool key) : m_canvas(c), m_alpha(alpha > 255 ? 255 : alpha), m_key(key) {}
    // One colour at alpha 1-255.
    RowBatch(WCanvas& c, WPixel colour, unsigned alpha)
        : m_canvas(c), m_alpha(alpha > 255 ? 255 : alpha), m_colour(colour), m_isColour(true) {}
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;
    ~RowBatch() { Flush(); }

    void AddPixels(int x, int y, const WPixel* src, int n) {
        int skip;
        if (!m_canvas.ClipRun(x, y, n, skip)) return;
        Add(x, y, src + skip, n);
    }
    void AddColour(int x, int y, int n) {
        int skip;
        if (!m_canvas.ClipRun(x, y, n, skip)) return;
        Add(x, y, nullptr, n);
    }
    // A row already known to lie inside the canvas.
    void AddInside(int x, int y, const WPixel* src, int n) { Add(x, y, src, n); }
    void Flush() {
        if (m_count == 0) return;
        if (m_isColour) Spans().colourRows(m_rows, m_count, m_colour, m_alpha);
        else Spans().pixelRows(m_rows, m_count, m_alpha, m_key);
        m_count = 0;
    }

private:
    void Add(int x, int y, const WPixel* src, int n) {
        size_t at = m_canvas.Index(x, y);
        m_rows[m_count++] = SpanRow{m_canvas.TargetPixels() + at, m_canvas.TargetCover() + at, src, n};
        if (m_count == kRows) Flush();
    }
    static constexpr int kRows = 64;
    WCanvas& m_canvas;
    unsigned m_alpha;
    WPixel m_colour = 0;
    bool m_key = false;
    bool m_isColour = false;
    int m_count = 0;
    SpanRow m_rows[kRows];
};

// Alpha of a draw: 255 unless the mode blends by the user value.
inline unsigned ModeAlpha(int mode, intptr_t userData) {
    if (mode != kDrawBlend) return 255;
    if (userData <= 0) return 0;
    return userData >= 255 ? 255u : unsigned(userData);
}

}  // namespace engine_detail
