#include "platform/engine/sprite.h"

#include <cstring>

#include "platform/engine/canvas.h"
#include "platform/engine/compose.h"

namespace {
constexpr size_t kHeader = 16;
// Frames larger than this on a side are refused (the game's pictures are far smaller).
constexpr int kMaxSide = 8192;

int32_t ReadInt(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// One decoded run of a row: n pixels starting at column x, either of the literal indices at
// `indices`, or of one index, at an alpha.
struct Run {
    int x;
    int n;
    const uint8_t* indices;  // literal run, or null
    uint8_t index;
    unsigned alpha;          // 0-255
};

// Walks the codes of one row, calling f(run) for every visible run. Stops at the row's end,
// at the end of the frame's bytes, or when the runs pass the frame's width.
template <typename F>
void WalkRow(const uint8_t* p, size_t avail, int width, F&& f) {
    int x = 0;
    // `left` counts the bytes that may still be read.
    size_t left = avail;
    auto has = [&](size_t k) { return left >= k; };
    while (has(1) && x < width) {
        uint8_t code = *p++;
        --left;
        int kind = code >> 6;
        int n = code & 0x3F;
        if (kind == 1) {
            if (!has(size_t(n))) return;
            int take = n < width - x ? n : width - x;
            if (take > 0) f(Run{x, take, p, 0, 255});
            p += n;
            left -= size_t(n);
            x += n;
        } else if (kind == 2) {
            if (!has(1)) return;
            uint8_t index = *p++;
            --left;
            int take = n < width - x ? n : width - x;
            if (take > 0) f(Run{x, take, nullptr, index, 255});
            x += n;
        } else if (kind == 3) {
            x += n;
        } else if (code == 0) {
            return;
        } else if (code & 0x20) {
            // One pixel with a 5-bit alpha.
            if (!has(1)) return;
            uint8_t index = *p++;
            --left;
            unsigned a = code & 0x1F;
            f(Run{x, 1, nullptr, index, (a * 255 + 15) / 31});
            x += 1;
        } else {
            // n pixels of one index with an 8-bit alpha.
            if (!has(2)) return;
            uint8_t index = p[0];
            unsigned a = p[1];
            p += 2;
            left -= 2;
            int take = n < width - x ? n : width - x;
            if (take > 0) f(Run{x, take, nullptr, index, a});
            x += n;
        }
    }
}
}  // namespace

bool WSprite::Create(const WPixel* palette, const void* frame, size_t frameSize) {
    Release();
    const uint8_t* f = static_cast<const uint8_t*>(frame);
    if (!palette || !f || frameSize < kHeader) return false;
    int width = ReadInt(f + 8), height = ReadInt(f + 12);
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    if (frameSize != SIZE_MAX && (frameSize - kHeader) / 4 < size_t(height)) return false;
    m_palette = palette;
    m_frame = f;
    m_frameSize = frameSize;
    m_offsetX = ReadInt(f);
    m_offsetY = ReadInt(f + 4);
    m_width = width;
    m_height = height;
    return true;
}

const uint8_t* WSprite::RowStart(int row, size_t* avail) const {
    uint32_t start = uint32_t(ReadInt(m_frame + kHeader + 4 * size_t(row)));
    if (m_frameSize == SIZE_MAX) {
        *avail = SIZE_MAX;
        return m_frame + start;
    }
    if (start >= m_frameSize) return nullptr;
    *avail = m_frameSize - start;
    return m_frame + start;
}

void WSprite::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!IsValid() || !canvas.IsValid()) return;
    const WPixel* pal = m_palette;
    if (mode == kDrawPalette) {
        if (m_userData == 0 || m_userData == 255) return;  // no palette given
        pal = reinterpret_cast<const WPixel*>(m_userData);
    }
    unsigned user = engine_detail::ModeAlpha(mode, m_userData);
    if (user == 0) return;
    bool key = mode == kDrawColourKey;
    canvas.BeginDraw();
    int left = x - m_offsetX, top = y - m_offsetY;
    for (int row = 0; row < m_height; ++row) {
        int cy = top + row;
        if (cy < 0) continue;
        if (cy >= canvas.GetH()) break;
        size_t avail;
        const uint8_t* p = RowStart(row, &avail);
        if (!p) continue;
        WPixel* drow = canvas.PixelData() + canvas.Index(0, cy);
        uint8_t* crow = canvas.CoverData() + canvas.Index(0, cy);
        int cw = canvas.GetW();
        WalkRow(p, avail, m_width, [&](const Run& r) {
            int cx = left + r.x, n = r.n, skip = 0;
            if (cx < 0) { skip = -cx; n += cx; cx = 0; }
            if (cx + n > cw) n = cw - cx;
            if (n <= 0) return;
            unsigned a = r.alpha >= 255 ? user : WCanvas::Div255(r.alpha * user);
            if (a >= 255 && !key) {
                // The common case: opaque pixels straight from the palette.
                WPixel* dp = drow + cx;
                uint8_t* cp = crow + cx;
                if (r.indices) {
                    const uint8_t* idx = r.indices + skip;
                    for (int i = 0; i < n; ++i) {
                        if (cp[i] == 0) { dp[i] = pal[idx[i]]; cp[i] = 255; }
                        else if (cp[i] != 255) WCanvas::PutOpaque(dp[i], cp[i], pal[idx[i]]);
                    }
                } else {
                    WPixel s = pal[r.index];
                    for (int i = 0; i < n; ++i) {
                        if (cp[i] == 0) { dp[i] = s; cp[i] = 255; }
                        else if (cp[i] != 255) WCanvas::PutOpaque(dp[i], cp[i], s);
                    }
                }
                return;
            }
            for (int i = 0; i < n; ++i) {
                uint8_t& cov = crow[cx + i];
                if (cov == 255) continue;
                WPixel s = pal[r.indices ? r.indices[skip + i] : r.index];
                if (key && s == kColourKey) continue;
                if (a >= 255) WCanvas::PutOpaque(drow[cx + i], cov, s);
                else WCanvas::PutAlpha(drow[cx + i], cov, s, a);
            }
        });
    }
}

WObject* WSprite::Duplicate() const {
    auto* copy = new WSprite(*this);
    return copy;
}

bool WSprite::IsCover(int x, int y) const {
    if (!IsValid()) return false;
    int fx = x + m_offsetX, fy = y + m_offsetY;
    if (fx < 0 || fy < 0 || fx >= m_width || fy >= m_height) return false;
    size_t avail;
    const uint8_t* p = RowStart(fy, &avail);
    if (!p) return false;
    bool hit = false;
    WalkRow(p, avail, m_width, [&](const Run& r) {
        if (fx >= r.x && fx < r.x + r.n && r.alpha > 0) hit = true;
    });
    return hit;
}
