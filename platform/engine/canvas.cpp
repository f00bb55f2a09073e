#include "platform/engine/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/compose.h"

namespace {
// Largest side accepted for a canvas or bitmap: keeps width * height far from overflow.
constexpr int kMaxSide = 16384;
}  // namespace

WCanvas::WCanvas() = default;

WCanvas::WCanvas(int width, int height) { Create(width, height); }

WCanvas::~WCanvas() = default;

bool WCanvas::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Destroy();
        return false;
    }
    m_width = width;
    m_height = height;
    if (!m_store.Allocate(size_t(width) * height) || !m_cover.Allocate(size_t(width) * height)) {
        Destroy();
        return false;
    }
    m_pixels = m_store.data();
    m_posX = m_posY = 0;
    m_complete = false;
    return true;
}

void WCanvas::Destroy() {
    m_store.Reset();
    m_cover.Reset();
    m_pixels = nullptr;
    m_width = m_height = 0;
}

void WCanvas::Draw(WObject& object, int mode) {
    if (!m_pixels || &object == this) return;
    object.DrawFunc(*this, m_posX, m_posY, mode);
}

void WCanvas::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    DrawWithin(canvas, x, y, mode, 0, 0, canvas.GetW(), canvas.GetH());
}

void WCanvas::DrawOn(WCanvas& canvas, int mode, int left, int top, int width, int height) const {
    DrawWithin(canvas, canvas.GetPosX(), canvas.GetPosY(), mode, left, top, left + width, top + height);
}

void WCanvas::DrawWithin(WCanvas& canvas, int x, int y, int mode, int left, int top, int right, int bottom) const {
    if (!m_pixels || !canvas.IsValid()) return;
    canvas.BeginDraw();
    unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    bool key = mode == kDrawColourKey;
    // This canvas's rows and columns that land inside the rectangle.
    const int firstRow = std::max(0, top - y), endRow = std::min(m_height, bottom - y);
    const int firstColumn = std::max(0, left - x), endColumn = std::min(m_width, right - x);
    if (firstColumn >= endColumn) return;
    const int columns = endColumn - firstColumn;
    if (m_complete) {
        if (alpha == 0) return;
        engine_detail::RowBatch rows(canvas, alpha, key);
        for (int row = firstRow; row < endRow; ++row) rows.AddPixels(x + firstColumn, y + row, Row(row) + firstColumn, columns);
        return;
    }
    for (int row = firstRow; row < endRow; ++row) {
        // Unfinished canvas: carry its own coverage along, scaled by the draw's alpha.
        int dx = x + firstColumn, n = columns, skip;
        if (!canvas.ClipRun(dx, y + row, n, skip)) continue;
        size_t at = canvas.Index(dx, y + row);
        WPixel* d = canvas.PixelData() + at;
        uint8_t* dc = canvas.CoverData() + at;
        const WPixel* s = Row(row) + firstColumn + skip;
        const uint8_t* sc = m_cover.data() + Index(firstColumn + skip, row);
        for (int i = 0; i < n; ++i) {
            if (sc[i] == 0 || (key && s[i] == kColourKey)) continue;
            if (alpha >= 255) {
                PutPremultiplied(d[i], dc[i], s[i], sc[i]);
            } else {
                // Scale premultiplied colour and coverage by the draw's alpha.
                WPixel p = s[i];
                unsigned r = Div255((p >> 11) * alpha), g = Div255(((p >> 5) & 0x3F) * alpha),
                         b = Div255((p & 0x1F) * alpha);
                PutPremultiplied(d[i], dc[i], WPixel(r << 11 | g << 5 | b), Div255(sc[i] * alpha));
            }
        }
    }
}

void WCanvas::Clear(WPixel background) {
    if (!m_pixels) return;
    engine_detail::Spans().finish(m_pixels, m_cover.data(), size_t(m_width) * m_height, background);
    m_complete = true;
    m_changed = false;
    m_wholeChanged = 0;
}

void WCanvas::Reset(int value) {
    m_resetValue = value;
    if (m_pixels) {
        std::fill(m_store.begin(), m_store.end(), WPixel(0));
        std::fill(m_cover.begin(), m_cover.end(), uint8_t(0));
    }
    m_complete = false;
    m_posX = m_posY = 0;
    AllChange();
}

void WCanvas::SetOvlRect(int width, int height) {
    if (!m_pixels) return;
    BeginDraw();
    for (int row = 0; row < height; ++row) {
        int x = m_posX, n = width, skip;
        if (!ClipRun(x, m_posY + row, n, skip)) continue;
        std::memset(m_cover.data() + Index(x, m_posY + row), 255, size_t(n));
    }
}

void WCanvas::Blit2DC(void* dest, int width, int height, int pitchBytes) const {
    if (!dest || width <= 0 || height <= 0) return;
    for (int row = 0; row < height; ++row) {
        WPixel* out = reinterpret_cast<WPixel*>(static_cast<uint8_t*>(dest) + size_t(row) * pitchBytes);
        int sy = m_originY + m_posY + row;
        for (int col = 0; col < width; ++col) {
            int sx = m_originX + m_posX + col;
            out[col] = (m_pixels && sx >= 0 && sy >= 0 && sx < m_width && sy < m_height) ? m_pixels[Index(sx, sy)] : 0;
        }
    }
}

WPixel WCanvas::GetPixel(int x, int y) const {
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[Index(x, y)];
}

uint8_t WCanvas::GetCover(int x, int y) const {
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_cover[Index(x, y)];
}
