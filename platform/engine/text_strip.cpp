#include "platform/engine/text_strip.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/engine/canvas.h"
#include "platform/engine/font.h"

namespace {

// A glyph byte as the alpha a glyph draw puts down at full strength.
inline unsigned GlyphAlpha(unsigned v) {
    return v >= unsigned(kGlyphLevels) ? 255u : (v * 255u + kGlyphLevels / 2) / kGlyphLevels;
}

constexpr size_t kMaxColours = 256;
// The layers a pixel may lie under: shadowed text puts a glyph's edge, its shadow and the next
// glyph's edge on one pixel, and rarely more.
constexpr int kMaxLayers = 6;

// What a glyph pixel of alpha a (1-255) leaves on a pixel nothing covers yet: the canvas's
// own blend of a colour under nothing.
WPixel OnClear(WPixel colour, unsigned a) {
    WPixel d = 0;
    uint8_t cov = 0;
    WCanvas::PutAlpha(d, cov, colour, a);
    return d;
}

}  // namespace

void WTextStrip::Clear() {
    Changing();
    m_left = m_top = m_right = m_bottom = 0;
    m_placed.clear();
    m_chunks.clear();
    m_dense.clear();
    m_deep.clear();
    m_entries.clear();
    m_palette.clear();
    m_touches = false;
}

void WTextStrip::Add(const WGlyph& glyph, int x, int y, WPixel colour) {
    // A glyph without bytes draws nothing and marks nothing.
    if (glyph.bits.empty()) return;
    Changing();
    m_touches = true;
    m_placed.push_back(Placed{&glyph, x, y, colour});
}

bool WTextStrip::Finish() {
    Changing();
    m_chunks.clear();
    m_dense.clear();
    m_deep.clear();
    m_entries.clear();
    m_palette.clear();
    // The box of every glyph byte that puts anything down.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Placed& p : m_placed) {
        const WGlyph& g = *p.glyph;
        if (g.width <= 0 || g.height <= 0) continue;
        left = std::min(left, p.x + g.left);
        top = std::min(top, p.y + g.top);
        right = std::max(right, p.x + g.left + g.width);
        bottom = std::max(bottom, p.y + g.top + g.height);
    }
    if (left >= right || top >= bottom) return true;   // nothing to lay down
    const long w = long(right) - left, h = long(bottom) - top;
    if (w > 4096 || h > 4096 || left < INT16_MIN || top < INT16_MIN || bottom > INT16_MAX || right > INT16_MAX) return false;
    m_left = left, m_top = top, m_right = right, m_bottom = bottom;

    // Every pixel's layers in the order the glyphs were added.
    struct Layers {
        uint8_t count = 0;
        Entry layer[kMaxLayers];
    };
    std::vector<Layers> grid(size_t(w) * size_t(h));
    for (const Placed& p : m_placed) {
        const WGlyph& g = *p.glyph;
        if (g.width <= 0 || g.height <= 0) continue;
        auto found = std::find(m_palette.begin(), m_palette.end(), p.colour);
        if (found == m_palette.end()) {
            if (m_palette.size() == kMaxColours) return false;
            found = m_palette.insert(m_palette.end(), p.colour);
        }
        const uint8_t colour = uint8_t(found - m_palette.begin());
        for (int row = 0; row < g.height; ++row) {
            const size_t from = size_t(row) * size_t(g.width);
            if (from >= g.bits.size()) break;
            const int n = int(std::min<size_t>(size_t(g.width), g.bits.size() - from));
            Layers* cells = &grid[size_t(p.y + g.top + row - top) * size_t(w) + size_t(p.x + g.left - left)];
            for (int i = 0; i < n; ++i) {
                const unsigned a = GlyphAlpha(g.bits[from + size_t(i)]);
                if (a == 0) continue;
                Layers& c = cells[i];
                // Under a full layer nothing more shows: the pixel is covered once it is down.
                if (c.count > 0 && c.layer[c.count - 1].alpha == 255) continue;
                if (c.count == kMaxLayers) return false;
                c.layer[c.count++] = Entry{OnClear(p.colour, a), uint8_t(a), colour};
            }
        }
    }
    // Packed row by row in chunks of sixteen pixels; empty chunks are left out.
    for (long row = 0; row < h; ++row) {
        for (long x0 = 0; x0 < w; x0 += 16) {
            Chunk c{int16_t(left + x0), int16_t(top + row), 0, 0, uint32_t(m_entries.size())};
            Dense dense{};
            const Layers* cells = &grid[size_t(row) * size_t(w) + size_t(x0)];
            const int n = int(std::min<long>(16, w - x0));
            for (int i = 0; i < n; ++i)
                if (cells[i].count > 0 && cells[i].count <= 2) {
                    c.first |= uint16_t(1u << i);
                    dense.alpha[i] = cells[i].layer[0].alpha;
                    dense.onClear[i] = cells[i].layer[0].onClear;
                    dense.colour[i] = cells[i].layer[0].colour;
                }
            for (int i = 0; i < n; ++i)
                if (cells[i].count == 2) {
                    c.second |= uint16_t(1u << i);
                    m_entries.push_back(cells[i].layer[1]);
                }
            if (c.first) {
                m_chunks.push_back(c);
                m_dense.push_back(dense);
            }
        }
    }
    // The pixels under more layers, after the chunks' entries.
    for (long row = 0; row < h; ++row)
        for (long x = 0; x < w; ++x) {
            const Layers& cell = grid[size_t(row) * size_t(w) + size_t(x)];
            if (cell.count <= 2) continue;
            m_deep.push_back(Deep{int16_t(left + x), int16_t(top + row), cell.count, uint32_t(m_entries.size())});
            m_entries.insert(m_entries.end(), cell.layer, cell.layer + cell.count);
        }
    m_placed.clear();
    m_placed.shrink_to_fit();
    m_chunks.shrink_to_fit();
    m_dense.shrink_to_fit();
    m_deep.shrink_to_fit();
    m_entries.shrink_to_fit();
    return true;
}

namespace {
template <class T>
void SaveVector(std::vector<uint8_t>* out, const std::vector<T>& v) {
    const uint32_t n = uint32_t(v.size());
    const auto* count = reinterpret_cast<const uint8_t*>(&n);
    out->insert(out->end(), count, count + sizeof n);
    const auto* p = reinterpret_cast<const uint8_t*>(v.data());
    out->insert(out->end(), p, p + v.size() * sizeof(T));
}
template <class T>
bool LoadVector(const uint8_t*& p, const uint8_t* end, std::vector<T>* v) {
    uint32_t n = 0;
    if (size_t(end - p) < sizeof n) return false;
    std::memcpy(&n, p, sizeof n);
    p += sizeof n;
    if (size_t(end - p) / sizeof(T) < n) return false;
    v->resize(n);
    if (n) std::memcpy(v->data(), p, size_t(n) * sizeof(T));
    p += size_t(n) * sizeof(T);
    return true;
}
}  // namespace

void WTextStrip::Save(std::vector<uint8_t>* out) const {
    const int32_t box[5] = {m_touches ? 1 : 0, m_left, m_top, m_right, m_bottom};
    const auto* p = reinterpret_cast<const uint8_t*>(box);
    out->insert(out->end(), p, p + sizeof box);
    SaveVector(out, m_chunks);
    SaveVector(out, m_dense);
    SaveVector(out, m_deep);
    SaveVector(out, m_entries);
    SaveVector(out, m_palette);
}

bool WTextStrip::Load(const uint8_t* bytes, size_t size) {
    Clear();
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + size;
    int32_t box[5];
    if (size < sizeof box) return false;
    std::memcpy(box, p, sizeof box);
    p += sizeof box;
    if (!LoadVector(p, end, &m_chunks) || !LoadVector(p, end, &m_dense) || !LoadVector(p, end, &m_deep) ||
        !LoadVector(p, end, &m_entries) || !LoadVector(p, end, &m_palette) || p != end) {
        Clear();
        return false;
    }
    // Every index the strip's draw follows stays inside what it holds.
    bool sound = m_dense.size() == m_chunks.size();
    for (size_t n = 0; sound && n < m_chunks.size(); ++n) {
        const Chunk& c = m_chunks[n];
        sound = size_t(c.at) + size_t(__builtin_popcount(c.second)) <= m_entries.size();
        for (uint32_t bits = c.first; bits; bits &= bits - 1)
            sound = sound && m_dense[n].colour[__builtin_ctz(bits)] < m_palette.size();
    }
    for (const Deep& d : m_deep) sound = sound && size_t(d.at) + size_t(d.count) <= m_entries.size();
    for (const Entry& e : m_entries) sound = sound && e.colour < m_palette.size();
    if (!sound) {
        Clear();
        return false;
    }
    m_touches = box[0] != 0;
    m_left = box[1], m_top = box[2], m_right = box[3], m_bottom = box[4];
    return true;
}

size_t WTextStrip::MemoryBytes() const {
    return sizeof *this + m_placed.capacity() * sizeof(Placed) + m_chunks.capacity() * sizeof(Chunk) +
           m_dense.capacity() * sizeof(Dense) + m_deep.capacity() * sizeof(Deep) +
           m_entries.capacity() * sizeof(Entry) + m_palette.capacity() * sizeof(WPixel);
}

void WTextStrip::Draw(WCanvas& canvas, int x, int y) const {
    if (!canvas.IsValid() || !m_touches) return;
    if (engine_detail::FrameTiles* tiles = canvas.Tiles()) {
        tiles->RecordStrip(*this, x, y);
        return;
    }
    DrawNow(canvas, x, y);
}

void WTextStrip::DrawNow(WCanvas& canvas, int x, int y) const {
    if (!canvas.IsValid() || !m_touches) return;
    canvas.BeginDraw();
    // Only the drawing rectangle of the canvas is written (the whole canvas, or tiles of it).
    const int cw = canvas.GetW(), ch = canvas.GetH();
    const int clipL = canvas.ClipLeft(), clipT = canvas.ClipTop(), clipR = canvas.ClipRight(),
              clipB = canvas.ClipBottom();
    const uint8_t* const coverEnd = canvas.TargetCover() + size_t(cw) * size_t(ch);
    for (size_t n = 0; n < m_chunks.size(); ++n) {
        const Chunk& c = m_chunks[n];
        const Dense& dense = m_dense[n];
        const int cy = y + c.y;
        if (cy < clipT || cy >= clipB) continue;
        const int cx = x + c.x;
        if (cx >= clipR || cx + 16 <= clipL) continue;
        const size_t rowAt = size_t(cy) * size_t(cw);
        // The pixels are addressed from the chunk's first column, which may lie left of the
        // canvas: only columns inside are ever touched.
        WPixel* d = canvas.TargetPixels() + rowAt;
        uint8_t* cov = canvas.TargetCover() + rowAt;
        // The chunk's columns on the canvas, and those of them already fully covered.
        uint32_t inside = 0xFFFF, covered = 0, slow = 0;
        if (cx >= clipL && cx + 16 <= clipR && canvas.TargetCover() + rowAt + cx + 16 <= coverEnd) {
            __m128i* const covAt = reinterpret_cast<__m128i*>(cov + cx);
            const __m128i bytes = _mm_loadu_si128(covAt);
            const __m128i zero = _mm_setzero_si128();
            covered = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(-1))));
            // Most text lands where nothing is yet: there a pixel takes its first layer's
            // colour and coverage as they are, all sixteen at once.
            const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(dense.alpha));
            const __m128i take = _mm_andnot_si128(_mm_cmpeq_epi8(alpha, zero), _mm_cmpeq_epi8(bytes, zero));
            const uint32_t fast = uint32_t(_mm_movemask_epi8(take));
            slow = c.first & ~fast & ~covered;
            if (fast) {
                _mm_storeu_si128(covAt, _mm_or_si128(_mm_and_si128(take, alpha), _mm_andnot_si128(take, bytes)));
                for (int half = 0; half < 2; ++half) {
                    const __m128i keep = half ? _mm_unpackhi_epi8(take, take) : _mm_unpacklo_epi8(take, take);
                    __m128i* const at = reinterpret_cast<__m128i*>(d + cx + 8 * half);
                    const __m128i from = _mm_load_si128(reinterpret_cast<const __m128i*>(dense.onClear + 8 * half));
                    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, from), _mm_andnot_si128(keep, _mm_loadu_si128(at))));
                }
            }
        } else {
            inside = 0;
            for (int i = 0; i < 16; ++i) {
                if (cx + i < clipL || cx + i >= clipR) continue;
                inside |= 1u << i;
                if (cov[cx + i] == 255) covered |= 1u << i;
            }
            slow = c.first & inside & ~covered;
        }
        for (uint32_t bits = slow; bits; bits &= bits - 1) {
            const int k = __builtin_ctz(bits);
            if (cov[cx + k] == 0) {
                d[cx + k] = dense.onClear[k];
                cov[cx + k] = dense.alpha[k];
            } else {
                WCanvas::PutAlpha(d[cx + k], cov[cx + k], m_palette[dense.colour[k]], dense.alpha[k]);
            }
        }
        // The second layers, walked in step with their bits, skipping pixels outside or covered.
        const uint32_t under = c.second & inside & ~covered;
        if (!under) continue;
        const Entry* e = m_entries.data() + c.at;
        for (uint32_t bits = c.second; bits; bits &= bits - 1, ++e) {
            const int k = __builtin_ctz(bits);
            if (under >> k & 1) WCanvas::PutAlpha(d[cx + k], cov[cx + k], m_palette[e->colour], e->alpha);
        }
    }
    // Every pixel's layers are its own: the deep pixels may come after the chunks.
    for (const Deep& p : m_deep) {
        const int px = x + p.x, py = y + p.y;
        if (px < clipL || px >= clipR || py < clipT || py >= clipB) continue;
        const size_t at = size_t(py) * size_t(cw) + size_t(px);
        WPixel& d = canvas.TargetPixels()[at];
        uint8_t& cov = canvas.TargetCover()[at];
        const Entry* e = m_entries.data() + p.at;
        uint32_t k = 0;
        if (cov == 0) {
            d = e[0].onClear;
            cov = e[0].alpha;
            k = 1;
        }
        for (; k < p.count && cov != 255; ++k) WCanvas::PutAlpha(d, cov, m_palette[e[k].colour], e[k].alpha);
    }
}
