#include "platform/engine/frame_tiles.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/frame_record.h"
#include "platform/engine/spans.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text_strip.h"

namespace engine_detail {

uint64_t NewStamp() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SourceChanging(WSourceMark& mark) {
    WCanvas* on = mark.on;
    mark.on = nullptr;
    if (on && on->Tiles()) on->Tiles()->SourceChanging(mark);
}

FrameTiles::FrameTiles(WCanvas& canvas) : m_canvas(canvas) {
    m_cols = (canvas.GetW() + kTileW - 1) / kTileW;
    m_rows = (canvas.GetH() + kTileH - 1) / kTileH;
    const size_t tiles = size_t(m_cols) * size_t(m_rows);
    m_lists[0].resize(tiles);
    m_lists[1].resize(tiles);
    m_valid.assign(tiles, 0);
    m_from.assign(tiles, 0);
    m_forced.assign(tiles, 0);
    m_dirty.assign(tiles, 0);
}

FrameTiles::~FrameTiles() { ReleaseMarks(); }

void FrameTiles::Open() {
    if (m_state == State::kOpen) return;
    // A frame that ended without being presented is put down whole before the next begins.
    if (m_state == State::kEnded) ComposeEnded(false, 0, 0, 0, 0);
    m_cur ^= 1;
    m_draws[m_cur].clear();
    for (std::vector<uint32_t>& list : m_lists[m_cur]) list.clear();
    m_store[m_cur].clear();
    m_lozenges[m_cur].clear();
    m_palettes.clear();
    m_state = State::kOpen;
}

uint32_t FrameTiles::Copy(const void* bytes, uint32_t size) {
    std::vector<uint8_t>& store = m_store[m_cur];
    const uint32_t at = uint32_t((store.size() + 1) & ~size_t(1));  // pixels stay aligned
    store.resize(at + size_t(size));
    std::memcpy(store.data() + at, bytes, size);
    return at;
}

bool FrameTiles::Record(WObject& object, int x, int y, int mode) {
    Open();
    m_draws[m_cur].emplace_back();
    TileDraw& d = m_draws[m_cur].back();
    const WDescribed said = object.Describe(d, m_canvas, x, y, mode);
    if (said != WDescribed::kDescribed) {
        m_draws[m_cur].pop_back();
        if (said == WDescribed::kNothing) return true;
        // Drawn at once over what is down so far; from then on no tile can keep its pixels on
        // the strength of its list.
        Settle();
        m_invalidAfter = true;
        return false;
    }
    if (d.key.kind == uint8_t(DrawKind::kLozenge)) {
        d.data = uint32_t(m_lozenges[m_cur].size());
        m_lozenges[m_cur].push_back(*static_cast<const WLozenge*>(d.object));
        d.object = nullptr;
    }
    Enter();
    return true;
}

void FrameTiles::RecordCover(int x, int y, int width, int height) {
    Open();
    m_draws[m_cur].emplace_back();
    DrawKey& k = m_draws[m_cur].back().key;
    k.kind = uint8_t(DrawKind::kCover);
    k.x = x, k.y = y;
    k.left = x, k.top = y, k.right = x + std::max(width, 0), k.bottom = y + std::max(height, 0);
    Enter();
}

void FrameTiles::RecordStrip(const WTextStrip& strip, int x, int y) {
    Open();
    m_draws[m_cur].emplace_back();
    TileDraw& d = m_draws[m_cur].back();
    DrawKey& k = d.key;
    k.kind = uint8_t(DrawKind::kStrip);
    k.source = strip.ContentStamp();
    k.x = x, k.y = y;
    k.left = x + strip.BoxLeft(), k.top = y + strip.BoxTop(), k.right = x + strip.BoxRight(), k.bottom = y + strip.BoxBottom();
    d.object = &strip;
    d.mark = &strip.Mark();
    Enter();
}

void FrameTiles::RecordPart(const WCanvas& source, int x, int y, int mode, int left, int top, int right, int bottom) {
    Open();
    m_draws[m_cur].emplace_back();
    TileDraw& d = m_draws[m_cur].back();
    if (const_cast<WCanvas&>(source).WCanvas::Describe(d, m_canvas, x, y, mode) != WDescribed::kDescribed) {
        m_draws[m_cur].pop_back();
        return;
    }
    DrawKey& k = d.key;
    k.left = std::max(k.left, left), k.top = std::max(k.top, top);
    k.right = std::min(k.right, right), k.bottom = std::min(k.bottom, bottom);
    Enter();
}

void FrameTiles::Enter() {
    std::vector<TileDraw>& draws = m_draws[m_cur];
    TileDraw& d = draws.back();
    DrawKey& k = d.key;
    k.left = std::max(k.left, 0), k.top = std::max(k.top, 0);
    k.right = std::min(k.right, m_canvas.GetW()), k.bottom = std::min(k.bottom, m_canvas.GetH());
    if (k.left >= k.right || k.top >= k.bottom) {
        // Off the canvas: it puts nothing down (but the canvas counts as drawn on, as before).
        draws.pop_back();
        m_canvas.BeginDraw();
        return;
    }
    if (k.dataSize) {
        if (k.kind == uint8_t(DrawKind::kSprite)) {
            // A palette is copied once a frame while it stays as it was.
            uint32_t at = UINT32_MAX;
            for (auto& [address, offset] : m_palettes) {
                if (address != d.copyFrom) continue;
                if (std::memcmp(m_store[m_cur].data() + offset, d.copyFrom, k.dataSize) == 0) at = offset;
                else offset = at = Copy(d.copyFrom, k.dataSize);
                break;
            }
            if (at == UINT32_MAX) {
                at = Copy(d.copyFrom, k.dataSize);
                m_palettes.emplace_back(d.copyFrom, at);
            }
            d.data = at;
        } else {
            d.data = Copy(d.copyFrom, k.dataSize);
        }
        d.copyFrom = nullptr;
    }
    if (d.mark) {
        // A source read by another canvas's waiting frame is put down there first.
        if (d.mark->on && d.mark->on != &m_canvas) engine_detail::SourceChanging(*d.mark);
        d.mark->on = &m_canvas;
    }
    m_canvas.BeginDraw();
    if (m_recorder) {
        const bool lozenge = k.kind == uint8_t(DrawKind::kLozenge);
        m_recorder->Draw(d, m_store[m_cur].data() + d.data, lozenge ? &m_lozenges[m_cur][d.data] : nullptr);
    }
    const uint32_t index = uint32_t(draws.size() - 1);
    const int tx0 = k.left / kTileW, tx1 = (k.right - 1) / kTileW;
    const int ty0 = k.top / kTileH, ty1 = (k.bottom - 1) / kTileH;
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) m_lists[m_cur][size_t(TileOf(tx, ty))].push_back(index);
}

bool FrameTiles::Same(const TileDraw& a, const TileDraw& b) const {
    if (std::memcmp(&a.key, &b.key, sizeof(DrawKey)) != 0) return false;
    return a.key.dataSize == 0 ||
           std::memcmp(m_store[m_cur].data() + a.data, m_store[m_cur ^ 1].data() + b.data, a.key.dataSize) == 0;
}

void FrameTiles::SetRecorder(FrameRecorder* recorder) {
    m_recorder = recorder;
    if (recorder) recorder->Canvas(m_canvas);
}

void FrameTiles::EndFrame(WPixel background) {
    Open();
    if (m_recorder) m_recorder->End(background);
    m_background = background;
    const bool newBackground = !m_haveBackground || background != m_lastBackground;
    const std::vector<TileDraw>& draws = m_draws[m_cur];
    const std::vector<TileDraw>& before = m_draws[m_cur ^ 1];
    m_match.assign(draws.size(), -1);
    int forced = 0;
    for (size_t t = 0; t < m_dirty.size(); ++t) {
        bool changed = m_forced[t] || !m_valid[t] || newBackground;
        forced += m_forced[t];
        if (!changed) {
            const std::vector<uint32_t>& now = m_lists[m_cur][t];
            const std::vector<uint32_t>& was = m_lists[m_cur ^ 1][t];
            changed = now.size() != was.size();
            for (size_t k = 0; !changed && k < now.size(); ++k) {
                const uint32_t i = now[k], j = was[k];
                if (m_match[i] == int32_t(j)) continue;
                if (!Same(draws[i], before[j])) changed = true;
                else m_match[i] = int32_t(j);
            }
        }
        m_dirty[t] = changed;
    }
    m_lastForced = forced;
    m_state = State::kEnded;
}

void PutDown(WCanvas& c, const TileDraw& d, const uint8_t* data, WLozenge* lozenge, int left, int top, int right,
             int bottom) {
    const DrawKey& k = d.key;
    left = std::max(left, k.left), top = std::max(top, k.top);
    right = std::min(right, k.right), bottom = std::min(bottom, k.bottom);
    if (left >= right || top >= bottom) return;
    c.SetClip(left, top, right, bottom);
    const bool key = k.key != 0;
    switch (DrawKind(k.kind)) {
    case DrawKind::kSprite:
        static_cast<const WSprite*>(d.object)->DrawThrough(c, k.x, k.y, reinterpret_cast<const WPixel*>(data), k.alpha, key);
        break;
    case DrawKind::kCanvas:
        static_cast<const WCanvas*>(d.object)->DrawWithin(c, k.x, k.y, k.alpha, key, k.left, k.top, k.right, k.bottom);
        break;
    case DrawKind::kBitmap:
        static_cast<const WBitmap*>(d.object)->DrawAt(c, k.x, k.y, k.alpha, key);
        break;
    case DrawKind::kAlphaBitmap:
        static_cast<const WAlphaBitmap*>(d.object)->DrawAt(c, k.x, k.y, k.alpha, key);
        break;
    case DrawKind::kGlyph: {
        const WGlyph& g = *static_cast<const WGlyph*>(d.object);
        DrawGlyphBits(c, k.x, k.y, g, g.bits.data(), k.colour, k.alpha);
        break;
    }
    case DrawKind::kGlyphCopy: {
        WGlyph g;
        g.width = k.w, g.height = k.h, g.left = k.gx, g.top = k.gy;
        DrawGlyphBits(c, k.x, k.y, g, data, k.colour, k.alpha);
        break;
    }
    case DrawKind::kStrip:
        static_cast<const WTextStrip*>(d.object)->DrawNow(c, k.x, k.y);
        break;
    case DrawKind::kBox: {
        WBox box(k.w, k.h, k.colour);
        box.SetUserData(k.alpha);
        box.DrawFunc(c, k.x, k.y, kDrawBlend);
        break;
    }
    case DrawKind::kLine: {
        WLine line(k.w, k.h, k.colour);
        line.SetUserData(k.alpha);
        line.DrawFunc(c, k.x, k.y, kDrawBlend);
        break;
    }
    case DrawKind::kLozenge:
        lozenge->SetUserData(k.alpha);
        lozenge->DrawFunc(c, k.x, k.y, key ? kDrawColourKey : kDrawBlend);
        break;
    case DrawKind::kCover:
        c.BeginDraw();
        for (int row = top; row < bottom; ++row) std::memset(c.TargetCover() + c.Index(left, row), 255, size_t(right - left));
        break;
    case DrawKind::kNone:
        break;
    }
    c.ClipWhole();
}

void FrameTiles::Replay(const TileDraw& d, const Rect& r) {
    const bool lozenge = d.key.kind == uint8_t(DrawKind::kLozenge);
    PutDown(m_canvas, d, m_store[m_cur].data() + d.data, lozenge ? &m_lozenges[m_cur][d.data] : nullptr, r.left, r.top,
            r.right, r.bottom);
}

void FrameTiles::Compose(const std::vector<uint8_t>& want, bool finish) {
    const std::vector<TileDraw>& draws = m_draws[m_cur];
    const uint32_t count = uint32_t(draws.size());
    const int cw = m_canvas.GetW(), ch = m_canvas.GetH();
    auto tileRect = [&](int tx, int ty, int tx1, uint32_t from) {
        return Rect{tx * kTileW, ty * kTileH, std::min(tx1 * kTileW, cw), std::min((ty + 1) * kTileH, ch), from};
    };
    // The tiles to compose as rectangles: those still to be put down from the first draw are
    // joined into runs along their rows, and runs of the same columns in successive rows into
    // one; a tile a source's change made put down part of its draws stands on its own.
    std::vector<Rect> rects;
    std::vector<size_t> reaching, next;  // joinable rectangles that end where this row begins
    uint32_t first = count;
    for (int ty = 0; ty < m_rows; ++ty) {
        next.clear();
        for (int tx = 0; tx < m_cols;) {
            const size_t t = size_t(TileOf(tx, ty));
            if (!want[t]) {
                ++tx;
                continue;
            }
            if (m_from[t] > 0) {
                // Part of its draws are down already.
                rects.push_back(tileRect(tx, ty, tx + 1, m_from[t]));
                first = std::min(first, m_from[t]);
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < m_cols && want[size_t(TileOf(end, ty))] && m_from[size_t(TileOf(end, ty))] == 0) ++end;
            const Rect run = tileRect(tx, ty, end, 0);
            first = 0;
            size_t at = rects.size();
            for (size_t i : reaching)
                if (rects[i].left == run.left && rects[i].right == run.right) at = i;
            if (at == rects.size()) rects.push_back(run);
            else rects[at].bottom = run.bottom;
            next.push_back(at);
            tx = end;
        }
        reaching.swap(next);
    }
    if (!rects.empty()) {
        // Putting the draws down now is no new draw of the frame: what the canvas says of its
        // frame stays as the draws left it (a frame ended is finished once composed).
        const bool complete = finish || m_canvas.m_complete, changed = finish ? false : m_canvas.m_changed;
        const int change = m_canvas.m_change;
        for (uint32_t i = first; i < count; ++i) {
            const TileDraw& d = draws[i];
            if (d.settled) continue;  // put down in its tiles when its source changed
            const DrawKey& k = d.key;
            for (const Rect& r : rects)
                if (i >= r.from && k.left < r.right && r.left < k.right && k.top < r.bottom && r.top < k.bottom) Replay(d, r);
        }
        if (finish) {
            for (const Rect& r : rects)
                for (int row = r.top; row < r.bottom; ++row)
                    Spans().finish(m_canvas.TargetPixels() + m_canvas.Index(r.left, row),
                                   m_canvas.TargetCover() + m_canvas.Index(r.left, row), size_t(r.right - r.left),
                                   m_background);
            for (const Rect& r : rects) m_changed.insert(m_changed.end(), {r.left, r.top, r.right, r.bottom});
        }
        m_canvas.m_complete = complete;
        m_canvas.m_changed = changed;
        m_canvas.m_change = change;
    }
    for (size_t t = 0; t < want.size(); ++t)
        if (want[t]) m_from[t] = finish ? 0 : count, m_forced[t] = !finish;
}

void FrameTiles::ComposeEnded(bool onlyInside, int left, int top, int right, int bottom) {
    std::vector<uint8_t> want(m_dirty.size(), 0);
    for (int ty = 0; ty < m_rows; ++ty)
        for (int tx = 0; tx < m_cols; ++tx) {
            const size_t t = size_t(TileOf(tx, ty));
            if (!m_dirty[t]) continue;
            const bool inside = !onlyInside || (tx * kTileW < right && left < (tx + 1) * kTileW &&
                                                ty * kTileH < bottom && top < (ty + 1) * kTileH);
            if (inside) {
                want[t] = 1;
                continue;
            }
            // Not shown: left unfinished, with its coverage given back for the next frame.
            if (m_forced[t]) {
                const int x0 = tx * kTileW, x1 = std::min(x0 + kTileW, m_canvas.GetW());
                const int y0 = ty * kTileH, y1 = std::min(y0 + kTileH, m_canvas.GetH());
                for (int row = y0; row < y1; ++row)
                    std::memset(m_canvas.TargetCover() + m_canvas.Index(x0, row), 0, size_t(x1 - x0));
                m_from[t] = 0;
                m_forced[t] = 0;
            }
            m_valid[t] = 0;
        }
    Compose(want, true);
    m_lastComposed = 0;
    for (size_t t = 0; t < want.size(); ++t)
        if (want[t]) m_valid[t] = 1, ++m_lastComposed;
    if (m_invalidAfter) {
        std::fill(m_valid.begin(), m_valid.end(), uint8_t(0));
        m_invalidAfter = false;
    }
    m_lastBackground = m_background;
    m_haveBackground = true;
    ReleaseMarks();
    m_state = State::kIdle;
}

void FrameTiles::ReleaseMarks() {
    for (TileDraw& d : m_draws[m_cur]) {
        if (d.mark && !d.settled && d.mark->on == &m_canvas) d.mark->on = nullptr;
        d.mark = nullptr;
    }
}

void FrameTiles::SourceChanging(WSourceMark& mark) {
    mark.on = nullptr;
    if (m_state == State::kEnded) {
        ComposeEnded(false, 0, 0, 0, 0);
        return;
    }
    if (m_state != State::kOpen) return;
    std::vector<uint8_t> want(m_dirty.size(), 0);
    bool any = false;
    for (TileDraw& d : m_draws[m_cur]) {
        if (d.mark != &mark || d.settled) continue;
        const DrawKey& k = d.key;
        for (int ty = k.top / kTileH; ty <= (k.bottom - 1) / kTileH; ++ty)
            for (int tx = k.left / kTileW; tx <= (k.right - 1) / kTileW; ++tx) want[size_t(TileOf(tx, ty))] = 1;
        any = true;
    }
    if (!any) return;
    // Put down up to now (the draws of the source with the rest), then the draws are done.
    Compose(want, false);
    for (TileDraw& d : m_draws[m_cur])
        if (d.mark == &mark && !d.settled) {
            d.settled = true;
            d.mark = nullptr;
        }
}

void FrameTiles::Settle() {
    if (m_state == State::kEnded) {
        ComposeEnded(false, 0, 0, 0, 0);
    } else if (m_state == State::kOpen) {
        const std::vector<uint8_t> all(m_dirty.size(), 1);
        Compose(all, false);
    }
}

void FrameTiles::DirectWrite() {
    Settle();
    if (m_recorder) m_recorder->Written(m_canvas);
    if (m_state == State::kOpen) m_invalidAfter = true;
    else std::fill(m_valid.begin(), m_valid.end(), uint8_t(0));
    m_changedAll = true;
}

void FrameTiles::Drop() {
    ReleaseMarks();
    m_draws[m_cur].clear();
    for (std::vector<uint32_t>& list : m_lists[m_cur]) list.clear();
    std::fill(m_valid.begin(), m_valid.end(), uint8_t(0));
    std::fill(m_from.begin(), m_from.end(), 0u);
    std::fill(m_forced.begin(), m_forced.end(), uint8_t(0));
    m_state = State::kIdle;
    m_changedAll = true;
}

bool FrameTiles::TakeChanges(const WWindow* by, int left, int top, int right, int bottom, std::vector<int>* rects) {
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, m_canvas.GetW()), bottom = std::min(bottom, m_canvas.GetH());
    if (m_state == State::kOpen) {
        // Presented in the middle of a frame: what is down so far shows.
        Settle();
        m_changedAll = true;
    }
    if (m_state == State::kEnded) ComposeEnded(true, left, top, right, bottom);
    const bool same = by == m_presenter && left == m_presented[0] && top == m_presented[1] && right == m_presented[2] &&
                      bottom == m_presented[3];
    const bool told = !m_changedAll && same;
    if (told && rects) *rects = m_changed;
    m_changed.clear();
    m_changedAll = false;
    m_presenter = by;
    m_presented[0] = left, m_presented[1] = top, m_presented[2] = right, m_presented[3] = bottom;
    return told;
}

size_t FrameTiles::MemoryBytes() const {
    size_t bytes = sizeof *this;
    for (int f = 0; f < 2; ++f) {
        bytes += m_draws[f].capacity() * sizeof(TileDraw) + m_store[f].capacity() +
                 m_lozenges[f].capacity() * sizeof(WLozenge);
        for (const std::vector<uint32_t>& list : m_lists[f]) bytes += sizeof list + list.capacity() * sizeof(uint32_t);
    }
    bytes += m_valid.capacity() + m_from.capacity() * sizeof(uint32_t) + m_dirty.capacity() +
             m_match.capacity() * sizeof(int32_t) + m_changed.capacity() * sizeof(int);
    return bytes;
}

}  // namespace engine_detail
