#include "platform/engine/sprite.h"

#include <emmintrin.h>

#include <algorithm>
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

// True when all n coverage bytes are full. Called for every row of every sprite drawn, mostly
// on a few dozen bytes, so it is tested here in line, and gives up at the first 16 bytes that
// are not all full (a row drawn over nothing yet is told apart at once).
inline bool RowCovered(const uint8_t* cov, int n) {
    if (n >= 16) {
        const __m128i full = _mm_set1_epi8(-1);
        auto full16 = [&](const uint8_t* p) {
            return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), full)) ==
                   0xFFFF;
        };
        for (int i = 0; i + 16 < n; i += 16)
            if (!full16(cov + i)) return false;
        return full16(cov + n - 16);
    }
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, cov, 8);
        std::memcpy(&b, cov + n - 8, 8);
        return (a & b) == ~uint64_t(0);
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, cov, 4);
        std::memcpy(&b, cov + n - 4, 4);
        return (a & b) == ~uint32_t(0);
    }
    for (int i = 0; i < n; ++i)
        if (cov[i] != 255) return false;
    return true;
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
        Run r{x, 0, nullptr, 0, 255};
        if (kind == 1) {
            if (!has(size_t(n))) return;
            r.indices = p;
            p += n;
            left -= size_t(n);
        } else if (kind == 2) {
            if (!has(1)) return;
            r.index = *p++;
            --left;
        } else if (kind == 3) {
            x += n;
            continue;
        } else if (code == 0) {
            return;
        } else if (code & 0x20) {
            // One pixel with a 5-bit alpha.
            if (!has(1)) return;
            r.index = *p++;
            --left;
            r.alpha = ((code & 0x1Fu) * 255 + 15) / 31;
            n = 1;
        } else {
            // n pixels of one index with an 8-bit alpha.
            if (!has(2)) return;
            r.index = p[0];
            r.alpha = p[1];
            p += 2;
            left -= 2;
        }
        // One call for every kind of run, so that the caller's code is inlined once.
        r.n = n < width - x ? n : width - x;
        if (r.n > 0) f(r);
        x += n;
    }
}
}  // namespace

// A copy draws the same frame but is a source of its own: no canvas waits on it yet.
WSprite::WSprite(const WSprite& other)
    : WObject(other),
      m_palette(other.m_palette),
      m_frame(other.m_frame),
      m_frameSize(other.m_frameSize),
      m_offsetX(other.m_offsetX),
      m_offsetY(other.m_offsetY),
      m_width(other.m_width),
      m_height(other.m_height),
      m_rowSpans(other.m_rowSpans),
      m_inkLeft(other.m_inkLeft),
      m_inkTop(other.m_inkTop),
      m_inkRight(other.m_inkRight),
      m_inkBottom(other.m_inkBottom),
      m_stamp(other.m_stamp) {}

WSprite& WSprite::operator=(const WSprite& other) {
    if (this == &other) return *this;
    engine_detail::WillChange(m_mark);
    WObject::operator=(other);
    m_palette = other.m_palette;
    m_frame = other.m_frame;
    m_frameSize = other.m_frameSize;
    m_offsetX = other.m_offsetX;
    m_offsetY = other.m_offsetY;
    m_width = other.m_width;
    m_height = other.m_height;
    m_rowSpans = other.m_rowSpans;
    m_inkLeft = other.m_inkLeft;
    m_inkTop = other.m_inkTop;
    m_inkRight = other.m_inkRight;
    m_inkBottom = other.m_inkBottom;
    m_stamp = other.m_stamp;
    return *this;
}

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
    MeasureRows();
    m_stamp = engine_detail::NewStamp();
    return true;
}

size_t WSprite::FrameBytes() const {
    if (!m_frame) return 0;
    size_t end = kHeader + 4 * size_t(m_height);
    for (int row = 0; row < m_height; ++row) {
        size_t avail;
        const uint8_t* p = RowStart(row, &avail);
        if (!p) continue;
        // The codes up to the row's end, or to the one that reaches the frame's width.
        size_t used = 0;
        for (int x = 0; used < avail && x < m_width;) {
            const uint8_t code = p[used++];
            const int n = code & 0x3F;
            if (code == 0) break;
            switch (code >> 6) {
            case 1: used += size_t(n); x += n; break;
            case 2: used += 1; x += n; break;
            case 3: x += n; break;
            default:
                if (code & 0x20) used += 1, x += 1;
                else used += 2, x += n;
                break;
            }
        }
        end = std::max(end, size_t(p - m_frame) + std::min(used, avail));
    }
    return m_frameSize == SIZE_MAX ? end : std::min(end, m_frameSize);
}

void WSprite::MeasureRows() {
    m_rowSpans.assign(size_t(m_height), 0);
    m_inkLeft = m_width, m_inkRight = 0, m_inkTop = m_height, m_inkBottom = 0;
    for (int row = 0; row < m_height; ++row) {
        size_t avail;
        const uint8_t* p = RowStart(row, &avail);
        if (!p) continue;
        int first = m_width, end = 0;
        WalkRow(p, avail, m_width, [&](const Run& r) {
            if (r.alpha == 0) return;
            if (r.x < first) first = r.x;
            end = r.x + r.n;
        });
        if (first < end) {
            m_rowSpans[size_t(row)] = uint32_t(first) << 16 | uint32_t(end);
            m_inkLeft = std::min(m_inkLeft, first), m_inkRight = std::max(m_inkRight, end);
            m_inkTop = std::min(m_inkTop, row), m_inkBottom = row + 1;
        }
    }
    if (m_inkLeft >= m_inkRight) m_inkLeft = m_inkRight = m_inkTop = m_inkBottom = 0;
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
    DrawThrough(canvas, x, y, pal, user, mode == kDrawColourKey);
}

WDescribed WSprite::Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) {
    if (!IsValid()) return WDescribed::kNothing;
    const WPixel* pal = m_palette;
    if (mode == kDrawPalette) {
        if (m_userData == 0 || m_userData == 255) return WDescribed::kNothing;
        pal = reinterpret_cast<const WPixel*>(m_userData);
    }
    const unsigned user = engine_detail::ModeAlpha(mode, m_userData);
    if (user == 0) return WDescribed::kNothing;
    const int left = x - m_offsetX, top = y - m_offsetY;
    engine_detail::DrawKey& k = engine_detail::DescribeAs(draw, engine_detail::DrawKind::kSprite, x, y, left + m_inkLeft,
                                                          top + m_inkTop, left + m_inkRight, top + m_inkBottom, user);
    k.source = m_stamp;
    k.key = mode == kDrawColourKey;
    draw.copyFrom = pal;  // its palette, copied by the canvas that keeps the draw
    draw.object = static_cast<const WSprite*>(this);
    draw.mark = &m_mark;
    return WDescribed::kDescribed;
}

void WSprite::DrawThrough(WCanvas& canvas, int x, int y, const WPixel* pal, unsigned user, bool key) const {
    if (!IsValid() || !canvas.IsValid()) return;
    canvas.BeginDraw();
    int left = x - m_offsetX, top = y - m_offsetY;
    // Runs are collected and drawn in batches, one kernel call for many runs.
    constexpr int kBatch = 256;
    engine_detail::SpanRun runs[kBatch];
    int count = 0;
    const engine_detail::SpanKernels& spans = engine_detail::Spans();
    auto flush = [&] {
        if (count) spans.indexRuns(runs, count, pal, key);
        count = 0;
    };
    constexpr int kAhead = 3;
    // Only the drawing rectangle of the canvas is written (the whole canvas, or tiles of it).
    const int cl = canvas.ClipLeft(), cw = canvas.ClipRight();
    int spanLeft = left < cl ? cl : left;
    int spanRight = (left + m_width < cw ? left + m_width : cw) - 1;
    if (spanLeft > spanRight) return;  // wholly left or right of the rectangle
    const int ch = canvas.ClipBottom();
    // Rows above the rectangle are not looked at; rows below it end the draw.
    const int firstRow = int(std::clamp<int64_t>(int64_t(canvas.ClipTop()) - top, 0, m_height));
    const int endRow = int(std::clamp<int64_t>(int64_t(ch) - top, 0, m_height));
    for (int row = firstRow; row < endRow; ++row) {
        const int cy = top + row;
        // Only the columns this row can draw at matter: a row with none, or with all of them
        // off the canvas or covered already, draws nothing, and its codes are not even read.
        const uint32_t span = m_rowSpans[size_t(row)];
        const int drawLeft = std::max(left + int(span >> 16), cl);
        const int drawEnd = std::min(left + int(span & 0xFFFF), cw);
        if (drawLeft >= drawEnd) continue;
        WPixel* drow = canvas.TargetPixels() + canvas.Index(0, cy);
        uint8_t* crow = canvas.TargetCover() + canvas.Index(0, cy);
        if (RowCovered(crow + drawLeft, drawEnd - drawLeft)) continue;
        size_t avail;
        const uint8_t* p = RowStart(row, &avail);
        if (!p) continue;
        // The canvas rows a few rows down are fetched while this one is drawn: a sprite's rows
        // lie a canvas row apart, too far apart for the processor to guess.
        if (cy + kAhead < ch) {
            size_t ahead = canvas.Index(0, cy + kAhead);
            __builtin_prefetch(canvas.TargetCover() + ahead + spanLeft, 1);
            __builtin_prefetch(canvas.TargetCover() + ahead + spanRight, 1);
            __builtin_prefetch(canvas.TargetPixels() + ahead + spanLeft, 1);
            __builtin_prefetch(canvas.TargetPixels() + ahead + (spanLeft + spanRight) / 2, 1);
            __builtin_prefetch(canvas.TargetPixels() + ahead + spanRight, 1);
        }
        WalkRow(p, avail, m_width, [&](const Run& r) {
            int cx = left + r.x, n = r.n, skip = 0;
            if (cx < cl) { skip = cl - cx; n -= skip; cx = cl; }
            if (cx + n > cw) n = cw - cx;
            if (n <= 0) return;
            unsigned a = r.alpha >= 255 ? user : WCanvas::Div255(r.alpha * user);
            if (a == 0) return;
            WPixel colour = r.indices ? 0 : pal[r.index];
            if (!r.indices && key && colour == kColourKey) return;
            runs[count++] = engine_detail::SpanRun{drow + cx, crow + cx, r.indices ? r.indices + skip : nullptr, n, colour,
                                                   uint16_t(a)};
            if (count == kBatch) flush();
        });
    }
    flush();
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
