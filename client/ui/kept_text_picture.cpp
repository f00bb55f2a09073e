#include "client/ui/kept_text_picture.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/engine/font.h"

namespace {

// Calls found(i) for every pixel of the row covered both in the picture and on the canvas.
template <typename Found>
void ForEachBoth(const uint8_t* a, const uint8_t* b, int n, Found&& found) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // A lane's bit is clear when either side is zero there.
        unsigned both = ~unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, zero), _mm_cmpeq_epi8(y, zero)))) &
                        0xFFFFu;
        for (; both; both &= both - 1) found(i + __builtin_ctz(both));
    }
    for (; i < n; ++i)
        if (a[i] && b[i]) found(i);
}

// The picture's covered pixels of a row onto a canvas row uncovered wherever they lie.
void CopyCovered(const WPixel* s, const uint8_t* sc, WPixel* d, uint8_t* dc, int n) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i cover = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sc + i));
        const __m128i none = _mm_cmpeq_epi8(cover, zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;
        __m128i* dcov = reinterpret_cast<__m128i*>(dc + i);
        _mm_storeu_si128(dcov, _mm_or_si128(_mm_loadu_si128(dcov), cover));
        for (int half = 0; half < 2; ++half) {
            // Per pixel: all ones where the picture has nothing (the canvas pixel stays).
            const __m128i keep = half ? _mm_unpackhi_epi8(none, none) : _mm_unpacklo_epi8(none, none);
            __m128i* dp = reinterpret_cast<__m128i*>(d + i + 8 * half);
            const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8 * half));
            const __m128i to = _mm_loadu_si128(dp);
            _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(keep, to), _mm_andnot_si128(keep, from)));
        }
    }
    for (; i < n; ++i)
        if (sc[i]) {
            d[i] = s[i];
            dc[i] |= sc[i];
        }
}

}  // namespace

// Writes down every call that changes the canvas or a font, answering the drawer's questions as
// the real target over `asked` would. With a canvas to draw on, it also draws there (as the real
// target over that canvas would) while writing down.
class CKeptTextPicture::Recorder : public CTextTarget {
public:
    Recorder(WCanvas& asked, Recording& out, WCanvas* drawOn)
        : m_asked(asked), m_out(out), m_draw(drawOn), m_change(asked.GetChange()) {}

    int FontHeight(WFont* font) override { return m_engine.FontHeight(font); }
    void AdvanceDrawCounter(WFont* font) override {
        if (font) Add({Op::kCounter, 0, 0, 0, 0, 0, font, nullptr, 0});
    }
    int GlyphAdvance(WFont* font, unsigned code) override { return m_engine.GlyphAdvance(font, code); }
    int DrawGlyph(WFont* font, unsigned code, WPixel pixel, int x, int y, int mode) override {
        if (!font) return 0;
        WChar glyph;
        if (!glyph.Create(font, static_cast<int>(code), pixel)) return 0;
        Add({Op::kGlyph, pixel, x, y, mode, int32_t(code), font, glyph.GetGlyph(), font->Generation()});
        if (m_draw) m_draw->SetPos(x, y).Draw(glyph, mode);
        return glyph.GetWidth();
    }
    void DrawFontText(WFont* font, const char* text, WPixel pixel, int x, int y) override {
        if (!font || !text) return;
        const size_t n = std::strlen(text);
        Add({Op::kFontText, pixel, x, y, 0, int32_t(n), font, reinterpret_cast<const void*>(m_out.texts.size()),
             font->Generation()});
        m_out.texts.append(text, n);
        if (m_draw) m_drawer.DrawFontText(font, text, pixel, x, y);
    }
    void DrawUnderline(int x, int y, int length, WPixel pixel, int mode) override {
        if (length <= 0) return;
        Add({Op::kUnderline, pixel, x, y, mode, length, nullptr, nullptr, 0});
        if (m_draw) m_drawer.DrawUnderline(x, y, length, pixel, mode);
    }
    void DrawObject(WObject& object, int x, int y, int mode) override {
        // A palette lives outside the object: the same address may hold other colours later.
        if (mode == kDrawPalette) m_out.keepable = false;
        Add({Op::kObject, 0, x, y, mode, object.GetW() << 16 ^ object.GetH(), &object,
             reinterpret_cast<const void*>(object.GetUserData()), 0});
        if (m_draw) m_drawer.DrawObject(object, x, y, mode);
    }
    WGlyph* GetChar(WFont* font, unsigned code) override { return m_engine.GetChar(font, code); }
    WGlyph* GetWiderChar(WFont* font, unsigned code) override { return m_engine.GetWiderChar(font, code); }
    int FindGlyph(unsigned code, WFont* font) override { return m_engine.FindGlyph(code, font); }
    int FullCoverage(WFont* font) override { return m_engine.FullCoverage(font); }
    int GetChange() override { return m_change; }
    void SetChange(int on) override {
        m_change = on;
        Add({Op::kSetChange, 0, on, 0, 0, 0, nullptr, nullptr, 0});
        if (m_draw) m_draw->SetChange(on);
    }
    bool IsAllChanged() override { return m_asked.IsAllChanged(); }

private:
    void Add(const Op& op) { m_out.ops.push_back(op); }

    WCanvas& m_asked;
    Recording& m_out;
    WCanvas* m_draw;
    CEngineTextTarget m_engine;            // questions only: no canvas
    CEngineTextTarget m_drawer{m_draw};    // draws on the picture while preparing
    int m_change;
};

void CKeptTextPicture::Forget() {
    m_prepared = false;
    m_last = Recording();
}

void CKeptTextPicture::Draw(WCanvas& canvas, const Drawer& drawer) {
    m_lastKept = false;
    m_now.ops.clear();
    m_now.texts.clear();
    m_now.startChange = canvas.GetChange();
    m_now.width = canvas.GetW();
    m_now.height = canvas.GetH();
    m_now.keepable = true;
    {
        Recorder recorder(canvas, m_now, nullptr);
        drawer(recorder);
    }
    if (!m_now.keepable) {
        Forget();
    } else if (m_now == m_last) {
        if (!m_prepared) Prepare(canvas, drawer);
        if (m_prepared) {
            PutDown(canvas);
            m_lastKept = true;
            return;
        }
    } else {
        std::swap(m_last, m_now);
        m_prepared = false;
    }
    CEngineTextTarget target(&canvas);
    drawer(target);
}

void CKeptTextPicture::Prepare(WCanvas& canvas, const Drawer& drawer) {
    const int w = canvas.GetW(), h = canvas.GetH();
    if ((m_picture.GetW() != w || m_picture.GetH() != h) && !m_picture.Create(w, h)) return;
    // Nothing covered, nothing drawn yet: whatever the draws do to the state shows afterwards.
    m_picture.Clear(0);
    m_picture.SetChange(m_last.startChange);
    m_picture.SetPos(canvas.GetPosX(), canvas.GetPosY());
    Recording drawn;
    drawn.startChange = m_last.startChange;
    drawn.width = w;
    drawn.height = h;
    {
        Recorder recorder(canvas, drawn, &m_picture);
        drawer(recorder);
    }
    if (!(drawn == m_last)) return;
    m_beganDraw = !m_picture.IsComplete();
    m_markedChange = m_picture.IsChanged();
    m_endChange = m_picture.GetChange();
    m_endPosX = m_picture.GetPosX();
    m_endPosY = m_picture.GetPosY();
    m_prepared = MakeClumps(w, h);
}

CKeptTextPicture::Rect CKeptTextPicture::Footprint(const Op& op, int width, int height) const {
    Rect r{0, 0, 0, 0};
    switch (op.kind) {
    case Op::kGlyph: {
        const WGlyph* g = static_cast<const WGlyph*>(op.detail);
        if (!g || g->bits.empty()) return r;
        r = {op.x + g->left, op.y + g->top, op.x + g->left + g->width, op.y + g->top + g->height};
        break;
    }
    case Op::kUnderline:
        r = {op.x, op.y, op.x + op.extra, op.y + 1};
        break;
    case Op::kObject:
    case Op::kFontText:
        // Where these reach is theirs to know: the whole canvas, so they join every clump.
        r = {0, 0, width, height};
        break;
    default:
        return r;
    }
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    if (r.left >= r.right || r.top >= r.bottom) r = {0, 0, 0, 0};
    return r;
}

bool CKeptTextPicture::MakeClumps(int width, int height) {
    const std::vector<Op>& ops = m_last.ops;
    const int n = int(ops.size());
    std::vector<Rect> rects(static_cast<size_t>(n), Rect{0, 0, 0, 0});
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    std::vector<int> drawn;   // the draws that reach the canvas
    m_box = {width, height, 0, 0};
    for (int i = 0; i < n; ++i) {
        rects[size_t(i)] = Footprint(ops[size_t(i)], width, height);
        const Rect& a = rects[size_t(i)];
        if (a.left >= a.right) continue;
        for (int j : drawn) {
            const Rect& b = rects[size_t(j)];
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                parent[size_t(root(i))] = root(j);
        }
        drawn.push_back(i);
        m_box = {std::min(m_box.left, a.left), std::min(m_box.top, a.top), std::max(m_box.right, a.right),
                 std::max(m_box.bottom, a.bottom)};
    }
    if (drawn.empty()) m_box = {0, 0, 0, 0};
    // Number the clumps in the order of their first draw; mark their pixels and rows.
    m_opClump.assign(static_cast<size_t>(n), -1);
    std::vector<int> clumpOfRoot(static_cast<size_t>(n), -1);
    m_clumpCount = 0;
    m_clumpBox.clear();
    const int boxW = m_box.right - m_box.left;
    m_clumpMap.assign(size_t(boxW) * size_t(m_box.bottom - m_box.top), 0);
    for (int i : drawn) {
        int& c = clumpOfRoot[size_t(root(i))];
        if (c < 0) {
            if (m_clumpCount >= 0xFFFE) return false;   // more than the map can name
            c = m_clumpCount++;
            m_clumpBox.push_back({width, height, 0, 0});
        }
        m_opClump[size_t(i)] = c;
        const Rect& r = rects[size_t(i)];
        Rect& box = m_clumpBox[size_t(c)];
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
        for (int y = r.top; y < r.bottom; ++y) {
            uint16_t* row = m_clumpMap.data() + size_t(y - m_box.top) * boxW + size_t(r.left - m_box.left);
            std::fill(row, row + (r.right - r.left), uint16_t(c + 1));
        }
    }
    m_copy.assign(size_t(m_clumpCount) + 1, 0);
    return true;
}

void CKeptTextPicture::Replay(WCanvas& canvas, const Op& op) {
    CEngineTextTarget target(&canvas);
    WFont* font = static_cast<WFont*>(const_cast<void*>(op.what));
    switch (op.kind) {
    case Op::kGlyph:
        target.DrawGlyph(font, unsigned(op.extra), op.pixel, op.x, op.y, op.mode);
        break;
    case Op::kFontText: {
        const std::string text = m_last.texts.substr(size_t(reinterpret_cast<uintptr_t>(op.detail)), size_t(op.extra));
        target.DrawFontText(font, text.c_str(), op.pixel, op.x, op.y);
        break;
    }
    case Op::kUnderline:
        target.DrawUnderline(op.x, op.y, op.extra, op.pixel, op.mode);
        break;
    case Op::kObject:
        target.DrawObject(*static_cast<WObject*>(const_cast<void*>(op.what)), op.x, op.y, op.mode);
        break;
    case Op::kSetChange:
        canvas.SetChange(op.x);
        break;
    case Op::kCounter:
        target.AdvanceDrawCounter(font);
        break;
    }
}

void CKeptTextPicture::PutDown(WCanvas& canvas) {
    const int w = canvas.GetW(), boxW = m_box.right - m_box.left;
    const WPixel* fromPixels = m_picture.PixelData();
    const uint8_t* fromCover = m_picture.CoverData();
    WPixel* toPixels = canvas.PixelData();
    uint8_t* toCover = canvas.CoverData();
    // Which clumps lie on something already drawn, found before anything is put down. Clumps
    // share no pixel, so the copies and the draws that follow cannot disturb one another.
    std::fill(m_copy.begin() + 1, m_copy.end(), uint8_t(1));
    m_redrawn.clear();
    for (int y = m_box.top; y < m_box.bottom; ++y) {
        const size_t at = size_t(y) * w + size_t(m_box.left);
        const uint8_t* sc = fromCover + at;
        const uint8_t* dc = toCover + at;
        const uint16_t* map = m_clumpMap.data() + size_t(y - m_box.top) * boxW;
        ForEachBoth(sc, dc, boxW, [&](int i) {
            if (!m_copy[map[i]]) return;
            m_copy[map[i]] = 0;
            m_redrawn.push_back(m_clumpBox[size_t(map[i] - 1)]);
        });
    }
    // The columns of the clumps drawn as usual, row by row (merged, left to right): there the
    // copy goes pixel by pixel, by clump; elsewhere every covered pixel of the picture is copied.
    std::sort(m_redrawn.begin(), m_redrawn.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
    for (int y = m_box.top; y < m_box.bottom; ++y) {
        const size_t at = size_t(y) * w;
        const WPixel* s = fromPixels + at;
        const uint8_t* sc = fromCover + at;
        WPixel* d = toPixels + at;
        uint8_t* dc = toCover + at;
        const uint16_t* map = m_clumpMap.data() + size_t(y - m_box.top) * boxW;
        int x = m_box.left;
        for (size_t k = 0; k < m_redrawn.size();) {
            const Rect& r = m_redrawn[k++];
            if (y < r.top || y >= r.bottom || r.right <= x) continue;
            int end = r.right;
            for (; k < m_redrawn.size() && m_redrawn[k].left < end; ++k)
                if (y >= m_redrawn[k].top && y < m_redrawn[k].bottom) end = std::max(end, m_redrawn[k].right);
            const int from = std::max(r.left, x);
            CopyCovered(s + x, sc + x, d + x, dc + x, from - x);
            for (int i = from; i < end; ++i)
                if (sc[i] && m_copy[map[i - m_box.left]]) {
                    d[i] = s[i];
                    dc[i] = sc[i];
                }
            x = end;
        }
        CopyCovered(s + x, sc + x, d + x, dc + x, m_box.right - x);
    }
    // The calls that are not copies: the draws of the clumps drawn as usual, the change marking
    // they draw under, and the fonts' draw counters, all in their order.
    for (size_t i = 0; i < m_last.ops.size(); ++i) {
        const Op& op = m_last.ops[i];
        const int c = m_opClump[i];
        const bool draws = op.kind == Op::kGlyph || op.kind == Op::kFontText || op.kind == Op::kUnderline ||
                           op.kind == Op::kObject;
        if (!draws || (c >= 0 && !m_copy[size_t(c) + 1])) Replay(canvas, op);
    }
    if (m_beganDraw) {
        canvas.SetChange(m_markedChange ? 1 : 0);
        canvas.BeginDraw();
    }
    canvas.SetChange(m_endChange);
    canvas.SetPos(m_endPosX, m_endPosY);
}
