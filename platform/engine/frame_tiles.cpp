/*
 * Records the draws made on one canvas during a frame, compares them with the frame before's, and
 * composes again the tiles whose draws differ or whose pixels cannot be kept. Each Record method
 * opens a frame if needed and hands its draw to Enter; EndFrame marks tiles dirty; TakeChanges,
 * Settle or a changing source then runs Compose, which replays draws through PutDown. The state
 * goes from idle to open to ended and back, and m_cur picks the draws, copied bytes and lozenges
 * of the current frame. As pixels come late, a source must announce a change before making it.
 */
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

// Relaxed order is enough: the atomic add alone makes each number unique, and nothing else is
// published through it. Adding 1 to the old value makes the first stamp 1, which keeps 0 free to
// mean no stamp.
uint64_t NewStamp() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The mark is cleared before the canvas is told, so a WillChange on the same mark while the tiles
// are being composed finds nothing waiting and does not come back here.
void SourceChanging(WSourceMark& mark) {
    WCanvas* on = mark.on;
    mark.on = nullptr;
    if (on && on->Tiles()) on->Tiles()->SourceChanging(mark);
}

// Columns and rows are rounded up, so a canvas of 100 x 40 gets (100 + 31) / 32 = 4 columns and
// (40 + 15) / 16 = 3 rows, the last of each only partly on the canvas. No tile starts valid, so
// the first frame composes whatever is shown of it in full.
FrameTiles::FrameTiles(WCanvas& canvas) : m_canvas(canvas) {
    m_cols = (canvas.GetW() + kTileW - 1) / kTileW;
    m_rows = (canvas.GetH() + kTileH - 1) / kTileH;
    const size_t tiles = size_t(m_cols) * size_t(m_rows);
    m_valid.assign(tiles, 0);
    m_from.assign(tiles, 0);
    m_forced.assign(tiles, 0);
    m_dirty.assign(tiles, 0);
}

FrameTiles::~FrameTiles() { ReleaseMarks(); }

// Does nothing while a frame is open, so every recording method can call it first.
void FrameTiles::Open() {
    if (m_state == State::kOpen) return;
    // A frame that ended without being presented is put down whole before the next begins.
    if (m_state == State::kEnded) ComposeEnded(false, 0, 0, 0, 0);
    // The flip makes the frame just finished the frame before, and the older lists are emptied for
    // reuse. It must follow ComposeEnded, which still reads its draws and bytes through m_cur.
    m_cur ^= 1;
    ++m_frame;
    m_draws[m_cur].clear();
    m_store[m_cur].clear();
    m_lozenges[m_cur].clear();
    m_state = State::kOpen;
}

// Returns an offset and not a pointer, because a later copy may move the store as it grows. The
// offset is rounded up to an even number: after 5 bytes the next copy begins at 6, after 6 bytes
// also at 6.
uint32_t FrameTiles::Copy(const void* bytes, uint32_t size) {
    std::vector<uint8_t>& store = m_store[m_cur];
    const uint32_t at = uint32_t((store.size() + 1) & ~size_t(1));  // pixels stay aligned
    store.resize(at + size_t(size));
    std::memcpy(store.data() + at, bytes, size);
    return at;
}

// Equal colours get the same id wherever they lie in memory, so an id in a draw's key stands for
// the colours themselves and two frames' sprites can be compared by key alone. Costs one memcmp
// when the address was seen lately and its colours have not changed.
uint32_t FrameTiles::PaletteId(const WPixel* palette) {
    constexpr size_t kBytes = 256 * sizeof(WPixel);
    // The copy last made of this address, while the memory there still holds it.
    const uintptr_t address = reinterpret_cast<uintptr_t>(palette);
    // Each address has one place in this table, and two addresses that share a place push each
    // other out. That costs a search by content, not a wrong answer, since both the address and
    // the colours are checked.
    RecentPalette& recent = m_recentPalettes[(address >> 4 ^ address >> 12) % kRecentPalettes];
    if (recent.address == palette) {
        PaletteCopy& c = *m_paletteCopies[recent.id];
        // A freed copy may still hold the right colours, but it is on the free list and could be
        // overwritten for another palette, so it must not be handed out from here.
        if (c.used && std::memcmp(c.pixels, palette, kBytes) == 0) {
            c.lastFrame = m_frame;
            return recent.id;
        }
    }
    // A copy of the same colours, or a new copy.
    uint64_t hash = 1469598103934665603ull;
    // The hash only narrows the search; the memcmp below decides, so two palettes with the same
    // hash still get separate copies.
    for (size_t i = 0; i < 256; ++i) hash = (hash ^ palette[i]) * 1099511628211ull;
    uint32_t id = UINT32_MAX;
    for (auto [it, end] = m_paletteByContent.equal_range(hash); it != end; ++it)
        if (std::memcmp(m_paletteCopies[it->second]->pixels, palette, kBytes) == 0) id = it->second;
    if (id == UINT32_MAX) {
        // 64 is where the sweep begins and not a limit: when the last two frames still name every
        // copy, nothing is freed and the list grows.
        if (m_freePalettes.empty() && m_paletteCopies.size() >= 64) {
            // Copies no draw of this frame or the one before names go back.
            for (uint32_t i = 0; i < m_paletteCopies.size(); ++i) {
                PaletteCopy& c = *m_paletteCopies[i];
                // In frame 10, copies last used in frame 9 or 10 stay and one last used in frame 8
                // goes. Reusing an id that the frame before still names would make a sprite with
                // new colours compare equal to the old one.
                if (!c.used || c.lastFrame + 1 >= m_frame) continue;
                c.used = false;
                m_freePalettes.push_back(i);
                for (auto [it, end] = m_paletteByContent.equal_range(c.hash); it != end; ++it)
                    if (it->second == i) {
                        // Erasing ends the life of the iterator, so the loop has to stop here; a
                        // copy has just one entry in the index.
                        m_paletteByContent.erase(it);
                        break;
                    }
            }
        }
        if (m_freePalettes.empty()) {
            id = uint32_t(m_paletteCopies.size());
            m_paletteCopies.push_back(std::make_unique<PaletteCopy>());
        } else {
            id = m_freePalettes.back();
            m_freePalettes.pop_back();
        }
        PaletteCopy& c = *m_paletteCopies[id];
        std::memcpy(c.pixels, palette, kBytes);
        c.hash = hash;
        c.used = true;
        m_paletteByContent.emplace(hash, id);
    }
    m_paletteCopies[id]->lastFrame = m_frame;
    recent = RecentPalette{palette, id};
    return id;
}

// The meaning of d.data depends on the kind: a palette's id for a sprite, an offset into the store
// for copied bytes. The store is the current frame's, so this must not be asked about a draw of
// the frame before, and the pointer holds only until the next Copy.
const uint8_t* FrameTiles::DataOf(const TileDraw& d) const {
    if (d.key.kind == uint8_t(DrawKind::kSprite)) return reinterpret_cast<const uint8_t*>(m_paletteCopies[d.data]->pixels);
    return d.key.dataSize ? m_store[m_cur].data() + d.data : nullptr;
}

// The draw is added first and described in place, then taken off again if there is nothing to
// keep. True tells the caller that nothing is left to draw, which includes an object that says it
// draws nothing.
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
        // The flag waits until ComposeEnded, which would otherwise mark the composed tiles valid;
        // the frame after then finds every tile dirty.
        m_invalidAfter = true;
        return false;
    }
    // The lozenge is kept by value, so the caller's object may change or go before the frame is
    // composed. Its index may differ from one frame to the next without harm, since Same compares
    // keys and copied bytes, not this index.
    if (d.key.kind == uint8_t(DrawKind::kLozenge)) {
        d.data = uint32_t(m_lozenges[m_cur].size());
        m_lozenges[m_cur].push_back(*static_cast<const WLozenge*>(d.object));
        d.object = nullptr;
    }
    Enter();
    return true;
}

// A negative size counts as zero, and the empty box that results is dropped in Enter.
void FrameTiles::RecordCover(int x, int y, int width, int height) {
    Open();
    m_draws[m_cur].emplace_back();
    DescribeAs(m_draws[m_cur].back(), DrawKind::kCover, x, y, x, y, x + std::max(width, 0), y + std::max(height, 0), 0);
    Enter();
}

void FrameTiles::RecordStrip(const WTextStrip& strip, int x, int y) {
    Open();
    m_draws[m_cur].emplace_back();
    TileDraw& d = m_draws[m_cur].back();
    // The strip's box is given relative to the pen, so it is moved by (x, y) here. The content
    // stamp in the key is what makes a strip with new text differ from the one drawn at the same
    // place before.
    DescribeAs(d, DrawKind::kStrip, x, y, x + strip.BoxLeft(), y + strip.BoxTop(), x + strip.BoxRight(), y + strip.BoxBottom(), 0)
        .source = strip.ContentStamp();
    d.object = &strip;
    d.mark = &strip.Mark();
    Enter();
}

void FrameTiles::RecordPart(const WCanvas& source, int x, int y, int mode, int left, int top, int right, int bottom) {
    Open();
    m_draws[m_cur].emplace_back();
    TileDraw& d = m_draws[m_cur].back();
    // The qualified call describes the source as a plain canvas even when it is of a derived
    // class, and so skips any override of Describe.
    if (const_cast<WCanvas&>(source).WCanvas::Describe(d, m_canvas, x, y, mode) != WDescribed::kDescribed) {
        m_draws[m_cur].pop_back();
        return;
    }
    DrawKey& k = d.key;
    // The rectangle narrows the box inside the key, so the same canvas drawn at the same place
    // through another rectangle counts as a different draw.
    k.left = std::max(k.left, left), k.top = std::max(k.top, top);
    k.right = std::min(k.right, right), k.bottom = std::min(k.bottom, bottom);
    Enter();
}

// Expects the new draw at the end of the list with its key filled in. The box is cut to the canvas
// before anything else, because MarkDirty and Compose turn it into tile indices without checking
// it.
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
    // The palette's id goes into the key as well as into data, so a palette whose colours changed
    // in place makes the sprite's key differ from the frame before.
    if (k.kind == uint8_t(DrawKind::kSprite)) {
        // The palette as it is now: palettes change in place, without a word.
        d.data = PaletteId(static_cast<const WPixel*>(d.copyFrom));
        k.detail = d.data;
    } else if (k.dataSize) {
        d.data = Copy(d.copyFrom, k.dataSize);
    }
    // The bytes have been copied, and the memory they came from may change or go before the frame
    // is composed.
    d.copyFrom = nullptr;
    // A mark can name one canvas at a time. The qualified name is needed since the member
    // SourceChanging hides the free function, and the free one finds the other canvas's tiles.
    if (d.mark) {
        // A source read by another canvas's waiting frame is put down there first.
        if (d.mark->on && d.mark->on != &m_canvas) engine_detail::SourceChanging(*d.mark);
        d.mark->on = &m_canvas;
    }
    m_canvas.BeginDraw();
    // Told last, once the palette or bytes are in place, because DataOf looks them up through
    // d.data.
    if (m_recorder) {
        const bool lozenge = k.kind == uint8_t(DrawKind::kLozenge), sprite = k.kind == uint8_t(DrawKind::kSprite);
        m_recorder->Draw(d, DataOf(d), sprite ? uint32_t(256 * sizeof(WPixel)) : k.dataSize,
                         lozenge ? &m_lozenges[m_cur][d.data] : nullptr);
    }
}

// Right and bottom are exclusive, hence the - 1: a box from x = 32 to 64 touches column 1 alone,
// as 63 / 32 = 1. The box must not be empty and must lie on the canvas, which Enter sees to.
void FrameTiles::MarkDirty(const DrawKey& k) {
    for (int ty = k.top / kTileH; ty <= (k.bottom - 1) / kTileH; ++ty)
        for (int tx = k.left / kTileW; tx <= (k.right - 1) / kTileW; ++tx) m_dirty[size_t(TileOf(tx, ty))] = 1;
}

// The order of the arguments matters: a is a draw of this frame and b one of the frame before, as
// each one's bytes are looked up in its own frame's store. Equal keys imply equal dataSize, so one
// length serves both.
bool FrameTiles::Same(const TileDraw& a, const TileDraw& b) const {
    if (a.key.source != b.key.source || std::memcmp(&a.key, &b.key, sizeof(DrawKey)) != 0) return false;
    return a.key.dataSize == 0 ||
           std::memcmp(m_store[m_cur].data() + a.data, m_store[m_cur ^ 1].data() + b.data, a.key.dataSize) == 0;
}

bool FrameTiles::PartChanged(const TileDraw& a, const TileDraw& b) {
    // The same canvas drawn the same way, its content changed only in part since (a gauge, the
    // minimap's view): only that part is marked.
    const DrawKind kind = DrawKind(a.key.kind);
    if (kind != DrawKind::kCanvas && kind != DrawKind::kBitmap && kind != DrawKind::kAlphaBitmap) return false;
    // A settled draw's object may be gone, so it must not be read below. The objects are compared
    // by address only, and b's is not followed.
    if (a.settled || a.object != b.object || a.key.source == b.key.source) return false;
    DrawKey same = b.key;
    same.source = a.key.source;
    if (std::memcmp(&same, &a.key, sizeof same) != 0) return false;
    // The pointer is cast back to the class it was stored as before it becomes a canvas, because a
    // base class need not begin at the same address as the whole object.
    const WCanvas* canvas = kind == DrawKind::kCanvas  ? static_cast<const WCanvas*>(a.object)
                            : kind == DrawKind::kBitmap ? static_cast<const WBitmap*>(a.object)
                                                        : static_cast<const WAlphaBitmap*>(a.object);
    int box[4];
    // Without a known difference between the two stamps the draws count as different, and EndFrame
    // marks the whole box of each.
    if (!canvas->StampDelta(b.key.source, a.key.source, box)) return false;
    DrawKey part = a.key;
    // The changed box is in the source's coordinates. For a canvas drawn at x = 100 with columns
    // 10 to 20 changed, canvas columns 110 to 120 are marked, which is tile column 3. A change
    // wholly outside the drawn box marks nothing and still counts as a match.
    part.left = std::max(part.left, a.key.x + box[0]), part.top = std::max(part.top, a.key.y + box[1]);
    part.right = std::min(part.right, a.key.x + box[2]), part.bottom = std::min(part.bottom, a.key.y + box[3]);
    if (part.left < part.right && part.top < part.bottom) MarkDirty(part);
    return true;
}

void FrameTiles::SetRecorder(FrameRecorder* recorder) {
    m_recorder = recorder;
    if (recorder) recorder->Canvas(m_canvas);
}

// Decides which tiles are dirty but composes nothing of this frame. Opening first makes a frame
// without draws count too, so whatever the frame before showed is marked and cleared away.
void FrameTiles::EndFrame(WPixel background) {
    Open();
    if (m_recorder) m_recorder->End(background);
    m_background = background;
    // Pixels that no draw covers hold the background, so another colour can alter any tile,
    // whatever its draws.
    const bool newBackground = !m_haveBackground || background != m_lastBackground;
    for (size_t t = 0; t < m_dirty.size(); ++t) m_dirty[t] = m_forced[t] || !m_valid[t] || newBackground;
    // The two frames' draws side by side, in order: a tile whose draws are all found in both,
    // in the same order, shows what it showed; the draws of either frame that the other does
    // not have at their place mark their tiles. Where the frames part, a little look ahead finds
    // draws dropped or added.
    const std::vector<TileDraw>& now = m_draws[m_cur];
    const std::vector<TileDraw>& was = m_draws[m_cur ^ 1];
    // Bounds the search at each mismatch to 64 comparisons. With A B C before and A C now, C is
    // found one place on, so B's tiles alone are marked. With A B before and B A now, A is marked
    // as dropped and again as added, so a change of order is composed anew.
    constexpr size_t kLookAhead = 32;
    size_t i = 0, j = 0;
    while (i < now.size() && j < was.size()) {
        if (Same(now[i], was[j]) || PartChanged(now[i], was[j])) {
            ++i, ++j;
            continue;
        }
        size_t skip = 0;
        bool added = false;
        for (size_t k = 1; k <= kLookAhead && skip == 0; ++k) {
            if (j + k < was.size() && Same(now[i], was[j + k])) skip = k;
            else if (i + k < now.size() && Same(now[i + k], was[j])) skip = k, added = true;
        }
        // Neither draw turns up nearby, so they are taken as one replaced by the other: both boxes
        // are marked and both lists move on.
        if (skip == 0) {
            MarkDirty(now[i++].key);
            MarkDirty(was[j++].key);
        } else if (added) {
            while (skip--) MarkDirty(now[i++].key);
        } else {
            while (skip--) MarkDirty(was[j++].key);
        }
    }
    while (i < now.size()) MarkDirty(now[i++].key);
    while (j < was.size()) MarkDirty(was[j++].key);
    m_state = State::kEnded;
}

// An empty overlap returns before the clip is touched; otherwise the clip is set here and the
// whole canvas is the clip on return, whatever it was before. The object must still be readable,
// so settled draws must not be passed in.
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
    // The font's own glyph may have been rewritten since, so a temporary one is built from the
    // measures in the key, and its bits come from the copied data.
    case DrawKind::kGlyphCopy: {
        WGlyph g;
        g.width = k.w, g.height = k.h, g.left = k.gx, g.top = k.gy;
        DrawGlyphBits(c, k.x, k.y, g, data, k.colour, k.alpha);
        break;
    }
    case DrawKind::kStrip:
        static_cast<const WTextStrip*>(d.object)->DrawNow(c, k.x, k.y);
        break;
    // A box or a line is nothing but its values, so it is made again from the key, with its alpha
    // passed as user data.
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
    // Setting the alpha writes to the lozenge, which is why PutDown takes it as not const; Replay
    // passes the frame's own copy.
    case DrawKind::kLozenge:
        lozenge->SetUserData(k.alpha);
        lozenge->DrawFunc(c, k.x, k.y, key ? kDrawColourKey : kDrawBlend);
        break;
    // Sets full coverage and leaves the pixels alone, so the background fill at the end of the
    // frame passes over this rectangle.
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
    PutDown(m_canvas, d, DataOf(d), lozenge ? &m_lozenges[m_cur][d.data] : nullptr, r.left, r.top, r.right, r.bottom);
}

// Works in three steps: gather the wanted tiles into rectangles, replay the draws into them, then,
// with finish, fill what is uncovered. Without finish the tiles stay part done and a later call
// resumes them.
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
    // With columns 2 to 4 wanted in rows 0 and 1, row 0 gives a rectangle from x = 64 to 160 with
    // bottom 16, and row 1 finds it here and moves its bottom to 32. Fewer rectangles mean fewer
    // replays of the same draw.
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
            // Tiles may differ in how many draws they already hold, and a joined rectangle has
            // room for one starting draw only.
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
        // The draws form the outer loop so that every rectangle receives them in the order they
        // were made, on which the coverage depends. Starting at the smallest m_from skips draws
        // that all the rectangles already hold.
        for (uint32_t i = first; i < count; ++i) {
            const TileDraw& d = draws[i];
            // Skipping loses nothing: when the draw was settled, all its tiles were composed past
            // it, so their m_from is beyond its index.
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
            // Only finished rectangles are reported. They pile up over several frames until
            // TakeChanges hands them over or discards them.
            for (const Rect& r : rects) m_changed.insert(m_changed.end(), {r.left, r.top, r.right, r.bottom});
        }
        m_canvas.m_complete = complete;
        m_canvas.m_changed = changed;
        m_canvas.m_change = change;
    }
    // After 5 draws are put down m_from is 5, so a later call with 8 draws adds draws 5 to 7 and
    // repeats none. The forced flag makes EndFrame treat the tile as dirty, since it still needs
    // its background.
    for (size_t t = 0; t < want.size(); ++t)
        if (want[t]) m_from[t] = finish ? 0 : count, m_forced[t] = !finish;
}

// Finishes the ended frame's dirty tiles, all of them or those that touch the given rectangle; a
// tile only partly inside is composed whole.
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
            // The tile now shows neither this frame nor the one before, so it must be dirty in the
            // next frame even if its draws do not change.
            m_valid[t] = 0;
        }
    Compose(want, true);
    m_lastComposed = 0;
    for (size_t t = 0; t < want.size(); ++t)
        if (want[t]) m_valid[t] = 1, ++m_lastComposed;
    // Must come after the loop that marks tiles valid, or it would be undone for the tiles just
    // composed.
    if (m_invalidAfter) {
        std::fill(m_valid.begin(), m_valid.end(), uint8_t(0));
        m_invalidAfter = false;
    }
    m_lastBackground = m_background;
    m_haveBackground = true;
    // Marks are let go only now that the sources have been read; from here they can change without
    // telling this canvas.
    ReleaseMarks();
    m_state = State::kIdle;
}

// A mark another canvas has taken over since is left alone. Reading d.mark relies on sources
// announcing their end, which settles their draws and clears the pointer. The frame before needs
// no visit, as its marks were released when it was composed or dropped.
void FrameTiles::ReleaseMarks() {
    for (TileDraw& d : m_draws[m_cur]) {
        if (d.mark && !d.settled && d.mark->on == &m_canvas) d.mark->on = nullptr;
        d.mark = nullptr;
    }
}

// An ended frame is composed whole, which releases all its marks. In an open frame just the tiles
// under this source's waiting draws are brought up to date, and the frame goes on; drawing the
// source again later in it sets the mark anew.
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
            // From here on the draw serves for comparison only: its key still holds the old stamp,
            // but its object is not read.
            d.settled = true;
            d.mark = nullptr;
        }
}

// An open frame stays open: its draws so far are put down without the background, and later ones
// are added on top of that count.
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
    // In an open frame the tiles are still to be composed and marked valid, so the loss of trust
    // must wait for ComposeEnded. Otherwise it takes effect at once, and the next frame composes
    // anew.
    if (m_state == State::kOpen) m_invalidAfter = true;
    else std::fill(m_valid.begin(), m_valid.end(), uint8_t(0));
    m_changedAll = true;
}

// Nothing is composed, so the waiting pixels are lost. The marks go first, because once the list
// is cleared nothing could reach the sources that still name this canvas.
void FrameTiles::Drop() {
    ReleaseMarks();
    m_draws[m_cur].clear();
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
    // The rectangle is compared after being cut to the canvas. One presenter is remembered, so two
    // windows that take turns on the same canvas are each told to look at everything.
    const bool same = by == m_presenter && left == m_presented[0] && top == m_presented[1] && right == m_presented[2] &&
                      bottom == m_presented[3];
    const bool told = !m_changedAll && same;
    // On false, rects is left untouched, and the list is cleared all the same, since a present of
    // the whole rectangle makes it out of date.
    if (told && rects) *rects = m_changed;
    m_changed.clear();
    m_changedAll = false;
    m_presenter = by;
    m_presented[0] = left, m_presented[1] = top, m_presented[2] = right, m_presented[3] = bottom;
    return told;
}

}  // namespace engine_detail
