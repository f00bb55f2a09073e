/*
 * Draws lines, boxes and lozenges as horizontal runs of pixels and describes the same draws for a
 * canvas that puts them down later. DrawFunc and Describe both turn the mode and user value into
 * an alpha first, and an alpha of 0 means that there is nothing to draw. Describe fills a key with
 * the bounds, size and colour, so a change to what DrawFunc covers needs the same change there. A
 * lozenge cut from a bitmap also carries a stamp that identifies its pixels.
 */
#include "platform/engine/shapes.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/compose.h"
#include "platform/engine/frame_tiles.h"

void WLine::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!canvas.IsValid()) return;
    unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return;
    canvas.BeginDraw();
    if (m_dy == 0) {
        // Horizontal: the common case (underlines, filled boxes drawn row by row).
        int from = m_dx >= 0 ? x : x + m_dx;
        // The run is |dx| pixels long, so one end is left out: from x = 10, dx = 5 covers 10 to 14
        // and dx = -5 covers 5 to 9. With dx = 0 a single pixel is still drawn.
        int n = std::abs(m_dx);
        if (n == 0) n = 1;
        engine_detail::FillRow(canvas, from, y, n, m_colour, alpha);
        return;
    }
    // Bresenham from (x, y) to (x + dx, y + dy), both ends included.
    int x1 = x + m_dx, y1 = y + m_dy;
    int sx = m_dx >= 0 ? 1 : -1, sy = m_dy >= 0 ? 1 : -1;
    int ax = std::abs(m_dx), ay = -std::abs(m_dy);
    // err weighs the x steps against the y steps, and ay is kept negative so one sum serves both
    // tests. For dx = 3, dy = 1 it starts at 2, and the loop visits (0,0), (1,0), (2,1), (3,1).
    int err = ax + ay;
    int cx = x, cy = y;
    for (;;) {
        engine_detail::FillRow(canvas, cx, cy, 1, m_colour, alpha);
        if (cx == x1 && cy == y1) break;
        int e2 = 2 * err;
        if (e2 >= ay) { err += ay; cx += sx; }
        if (e2 <= ax) { err += ax; cy += sy; }
    }
}

WDescribed WLine::Describe(engine_detail::TileDraw& draw, const WCanvas&, int x, int y, int mode) {
    const unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return WDescribed::kNothing;
    // Horizontal: |dx| pixels (at least one) from its left end; else Bresenham's, both ends in.
    const int from = std::min(x, x + m_dx);
    // The right bound is exclusive. From x = 10 with dx = -5, a horizontal line spans 5 to 10,
    // while a sloping one spans 5 to 11 because it includes its starting column.
    const int to = m_dy != 0 ? std::max(x, x + m_dx) + 1 : from + std::max(1, std::abs(m_dx));
    engine_detail::DrawKey& k = engine_detail::DescribeAs(draw, engine_detail::DrawKind::kLine, x, y, from,
                                                          std::min(y, y + m_dy), to, std::max(y, y + m_dy) + 1, alpha);
    k.w = m_dx, k.h = m_dy;
    k.colour = m_colour;
    return WDescribed::kDescribed;
}

void WBox::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!IsValid() || !canvas.IsValid()) return;
    unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return;
    canvas.BeginDraw();
    engine_detail::RowBatch rows(canvas, m_colour, alpha);
    // Rows above or below the clip area are skipped before the loop: with y = -3 and a clip top of
    // 0, drawing starts at row 3. A box wholly outside gives end <= first and adds no rows.
    const int first = std::max(0, canvas.ClipTop() - y), end = std::min(m_height, canvas.ClipBottom() - y);
    for (int row = first; row < end; ++row) rows.AddColour(x, y + row, m_width);
}

WDescribed WBox::Describe(engine_detail::TileDraw& draw, const WCanvas&, int x, int y, int mode) {
    if (!IsValid()) return WDescribed::kNothing;
    const unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return WDescribed::kNothing;
    engine_detail::DrawKey& k =
        engine_detail::DescribeAs(draw, engine_detail::DrawKind::kBox, x, y, x, y, x + m_width, y + m_height, alpha);
    k.w = m_width, k.h = m_height;
    k.colour = m_colour;
    return WDescribed::kDescribed;
}

bool WLozenge::Create(WPixel colour, int halfHeight) {
    // The old pixels go before the size is checked, so a refused size leaves an invalid, empty
    // lozenge. Copies that share those pixels keep them alive.
    m_pixels.reset();
    m_pixelsStamp = 0;
    if (halfHeight <= 0 || halfHeight > 4096) {
        m_half = 0;
        return false;
    }
    m_half = halfHeight;
    m_colour = colour;
    return true;
}

bool WLozenge::Create(const WBitmap& source, int x, int y, int halfHeight) {
    // The one-colour Create checks the size and clears the old state. Its limit of 4096 also
    // bounds the buffer, whose w * h is 8 * halfHeight * halfHeight pixels.
    if (!Create(WPixel(0), halfHeight)) return false;
    int w = 4 * halfHeight, h = 2 * halfHeight;
    auto pixels = std::make_shared<std::vector<WPixel>>(size_t(w) * h, WPixel(0));
    for (int row = 0; row < h; ++row) {
        int sy = y + row;
        if (sy < 0 || sy >= source.GetH()) continue;
        for (int col = 0; col < w; ++col) {
            int sx = x + col;
            if (sx < 0 || sx >= source.GetW()) continue;
            (*pixels)[size_t(row) * w + col] = source.Row(sy)[sx];
        }
    }
    m_pixels = pixels;
    // Newly cut pixels get a new stamp, which Describe passes on as k.detail. One-colour lozenges
    // keep 0.
    m_pixelsStamp = engine_detail::NewStamp();
    return true;
}

void WLozenge::RowSpan(int r, int& left, int& width) const {
    // Row r of a 2h-high diamond: rows widen by 4 pixels (2 on each side) down to the middle.
    int d = r < m_half ? r : 2 * m_half - 1 - r;
    // d counts rows from the nearer tip, so the two middle rows are equally wide. For m_half = 2,
    // rows 0 to 3 have widths 4, 8, 8, 4 and left offsets 2, 0, 0, 2.
    width = 4 * (d + 1);
    left = 2 * m_half - 2 * (d + 1);
}

void WLozenge::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!IsValid() || !canvas.IsValid()) return;
    unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return;
    canvas.BeginDraw();
    int w = 4 * m_half;
    if (m_pixels) {
        engine_detail::RowBatch rows(canvas, alpha, mode == kDrawColourKey);
        const WPixel* src = m_pixels->data();
        // AddInside is used only when the entire box lies within the clip area; otherwise the loop
        // further down goes through RowSpan and AddPixels.
        if (x >= canvas.ClipLeft() && y >= canvas.ClipTop() && x + w <= canvas.ClipRight() &&
            y + 2 * m_half <= canvas.ClipBottom()) {
            // Wholly inside (most ground tiles): the rows widen by 4 pixels down to the middle
            // and narrow again, with no clipping.
            for (int r = 0; r < m_half; ++r) {
                int left = 2 * m_half - 2 * (r + 1);
                rows.AddInside(x + left, y + r, src + size_t(r) * w + left, 4 * (r + 1));
            }
            for (int r = m_half; r < 2 * m_half; ++r) {
                // These must give the same spans as RowSpan: for m_half = 2, row 2 has left 0 and
                // width 8, row 3 has left 2 and width 4.
                int left = 2 * (r - m_half);
                rows.AddInside(x + left, y + r, src + size_t(r) * w + left, 4 * (2 * m_half - r));
            }
            return;
        }
        for (int r = 0; r < 2 * m_half; ++r) {
            int left, width;
            RowSpan(r, left, width);
            rows.AddPixels(x + left, y + r, src + size_t(r) * w + left, width);
        }
    } else {
        engine_detail::RowBatch rows(canvas, m_colour, alpha);
        for (int r = 0; r < 2 * m_half; ++r) {
            int left, width;
            RowSpan(r, left, width);
            rows.AddColour(x + left, y + r, width);
        }
    }
}

WDescribed WLozenge::Describe(engine_detail::TileDraw& draw, const WCanvas&, int x, int y, int mode) {
    if (!IsValid()) return WDescribed::kNothing;
    const unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return WDescribed::kNothing;
    engine_detail::DrawKey& k = engine_detail::DescribeAs(draw, engine_detail::DrawKind::kLozenge, x, y, x, y,
                                                          x + 4 * m_half, y + 2 * m_half, alpha);
    k.h = m_half;
    k.key = mode == kDrawColourKey;
    k.colour = m_pixels ? 0 : m_colour;
    k.detail = m_pixelsStamp;
    draw.object = this;  // copied by the canvas that keeps the draw
    return WDescribed::kDescribed;
}
