#pragma once
// How a presented canvas puts its frame down (not for game code).
//
// A canvas that a window presents records its frame's draws instead of composing them at once:
// each draw says what it draws from (the source and the version of the source's content), where,
// within which rectangle and how (mode, alpha, colour). The canvas is cut into tiles. When the
// frame ends, its draws are set beside the frame before's, in order: a tile all of whose draws
// are found in both frames, in the same order, shows the same pixels as before and is left as it
// is; the tiles of the draws either frame has and the other has not are composed again from this
// frame's draws, front to back as always (a small canvas drawn again, changed only in part, marks
// only that part), and the present is told which they were and looks at nothing else. A source
// whose content changes while a draw of it is still waiting (a bitmap drawn into again, a text
// strip or sprite made anew, a font let go) has the tiles of those draws composed first; a
// palette or a rewritten glyph, which change without a word, is copied when it is drawn.
//
// The draws of a frame read their sources when the frame is presented, not when they are made: a
// source another thread writes (the ground the map worker renders) must not be written before the
// frame that drew it is presented. The map worker renders only into the ground canvas not shown,
// on a request the main thread makes while the worker is idle, and hands it over when done: the
// canvas it renders into was last drawn in a frame presented before the request (a frame draws
// the ground after its last request, and a canvas handed over is drawn only once it is done).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/shapes.h"

class WCanvas;
class WWindow;
class WTextStrip;

// A source of draws that a canvas's waiting frame may still read: `on` is that canvas (null
// while none does). Whatever changes or destroys the source tells the canvas first.
struct WSourceMark {
    WCanvas* on = nullptr;
};

namespace engine_detail {

// A number used once in the program's life: the version of a content that stays as long as the
// content stays (0 is never given).
uint64_t NewStamp();

// Tells the canvas that waits on `mark` that its source is about to change.
void SourceChanging(WSourceMark& mark);
inline void WillChange(WSourceMark& mark) {
    if (mark.on) SourceChanging(mark);
}

enum class DrawKind : uint8_t {
    kNone = 0,
    kSprite,       // object: the WSprite; detail and data: the copy of its palette
    kCanvas,       // object: the WCanvas drawn (finished or with its own coverage)
    kBitmap,       // object: the WBitmap
    kAlphaBitmap,  // object: the WAlphaBitmap
    kGlyph,        // object: the WGlyph (of a font whose glyphs stay as made)
    kGlyphCopy,    // data: the glyph's bytes (copied: its font's glyphs are rewritten)
    kStrip,        // object: the WTextStrip
    kBox,
    kLine,
    kLozenge,      // object: index of the lozenge kept with the frame
    kCover,        // a rectangle that counts as covered (SetOvlRect)
};

// What decides the pixels a draw puts down, compared byte for byte between frames (every byte is
// set: no padding is left to chance).
struct DrawKey {
    uint64_t source = 0;   // the content stamp of what is drawn (0 for drawables that are values)
    uint64_t detail = 0;   // a glyph's place in its font; a lozenge's pixels' stamp; a sprite's palette
    int32_t x = 0, y = 0;  // where
    // What it may touch: its box within the canvas (and within the rectangle of a partial draw).
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t w = 0, h = 0;  // a box's size, a line's (dx, dy), a lozenge's half height, a glyph's box
    int32_t gx = 0, gy = 0;  // a glyph's offset from the pen
    uint16_t alpha = 0;      // 1-255
    uint16_t colour = 0;
    uint8_t kind = 0;
    uint8_t key = 0;         // magenta left out
    uint16_t spare = 0;
    uint32_t dataSize = 0;   // bytes copied with the draw (compared too)
    uint32_t spare2 = 0;
};
static_assert(std::has_unique_object_representations_v<DrawKey>, "draw keys are compared byte for byte");

// One recorded draw.
struct TileDraw {
    DrawKey key;
    const void* object = nullptr;
    WSourceMark* mark = nullptr;  // the source watched for changes (null once seen to)
    const void* copyFrom = nullptr;  // what Describe asks to be copied (dataSize bytes)
    uint32_t data = 0;  // offset of the copied bytes in the frame's store
    // Its source changed after it (or went): it was put down in its tiles then, and its object
    // is not to be read again.
    bool settled = false;
};

// Begins a draw's description: its kind, its place, the box of what it may touch (left, top,
// right, bottom) and its alpha; the rest of the key is the kind's.
inline DrawKey& DescribeAs(TileDraw& d, DrawKind kind, int x, int y, int left, int top, int right, int bottom,
                           unsigned alpha) {
    DrawKey& k = d.key;
    k.kind = uint8_t(kind);
    k.x = x, k.y = y;
    k.left = left, k.top = top, k.right = right, k.bottom = bottom;
    k.alpha = uint16_t(alpha);
    return k;
}

// Puts a recorded draw down on `c` within [left, right) x [top, bottom) (and the draw's own box):
// what the draw would have put down there at once. `data` holds the bytes copied with it, and
// `lozenge` the lozenge a lozenge's draw keeps.
void PutDown(WCanvas& c, const TileDraw& d, const uint8_t* data, WLozenge* lozenge, int left, int top, int right,
             int bottom);

class FrameRecorder;

// The tiled frame of one canvas.
class FrameTiles {
public:
    static constexpr int kTileW = 32;
    static constexpr int kTileH = 16;

    explicit FrameTiles(WCanvas& canvas);
    ~FrameTiles();
    FrameTiles(const FrameTiles&) = delete;
    FrameTiles& operator=(const FrameTiles&) = delete;

    // A draw onto the canvas: recorded (true), or false when the object cannot be described and
    // must be drawn at once (the canvas is settled first, and the draw counted as a change).
    bool Record(WObject& object, int x, int y, int mode);
    // A rectangle of the canvas counted as covered, and a text strip's draw.
    void RecordCover(int x, int y, int width, int height);
    void RecordStrip(const WTextStrip& strip, int x, int y);
    // A canvas drawn limited to a rectangle of this canvas.
    void RecordPart(const WCanvas& source, int x, int y, int mode, int left, int top, int right, int bottom);
    // The frame ends (WCanvas::Clear): which tiles must be composed is decided now; they are
    // composed when the frame is presented (or earlier, when something needs the pixels).
    void EndFrame(WPixel background);
    // Everything the canvas's pixels wait for is put down now (someone reads them).
    void Settle();
    // Someone writes the pixels directly: settled first, and no tile may keep its pixels on the
    // strength of its draws from then on.
    void DirectWrite();
    // The canvas is made anew or goes: what waits is dropped.
    void Drop();
    // The source of `mark` changes: the draws of it that wait are put down first.
    void SourceChanging(WSourceMark& mark);
    // For a window's present of the canvas rectangle [left, right) x [top, bottom): composes what
    // the ended frame changed there (the rest of the canvas is not finished: nothing shows it) and
    // hands back the rectangles composed since `by` presented the same rectangle last; false when
    // the present must look at the whole rectangle.
    bool TakeChanges(const WWindow* by, int left, int top, int right, int bottom, std::vector<int>* rects);
    // Statistics for tests and benchmarks: the tiles composed when the last frame was put down.
    int ComposedTiles() const { return m_lastComposed; }
    int TileCount() const { return m_cols * m_rows; }
    // Every draw, frame end and present of this canvas goes to `recorder` too (null: none).
    void SetRecorder(FrameRecorder* recorder);
    FrameRecorder* Recorder() const { return m_recorder; }

private:
    enum class State { kIdle, kOpen, kEnded };
    struct Rect {
        int left, top, right, bottom;
        uint32_t from;  // the first draw to put down in it
    };
    // A palette drawn through, copied: it never changes while a draw of this frame or the frame
    // before may name it.
    struct PaletteCopy {
        WPixel pixels[256];
        uint64_t hash = 0;
        uint64_t lastFrame = 0;
        bool used = false;
    };
    void Open();
    // The draw just added to m_draws: its bytes are copied, its source is watched.
    void Enter();
    uint32_t Copy(const void* bytes, uint32_t size);
    // The copy of the palette at `palette` as it is now.
    uint32_t PaletteId(const WPixel* palette);
    const uint8_t* DataOf(const TileDraw& d) const;
    // Every tile the draw may touch must be composed.
    void MarkDirty(const DrawKey& k);
    // Puts down draws [m_from[t], count) in every tile t where want[t] is set, and moves their
    // m_from on; with `finish`, fills what stays uncovered and ends the tiles' frame.
    void Compose(const std::vector<uint8_t>& want, bool finish);
    void Replay(const TileDraw& d, const Rect& clip);
    void ComposeEnded(bool onlyInside, int left, int top, int right, int bottom);
    void ReleaseMarks();
    bool Same(const TileDraw& a, const TileDraw& b) const;
    // `a` draws what `b` drew the frame before but for a part of its canvas that changed: that
    // part is marked, and true.
    bool PartChanged(const TileDraw& a, const TileDraw& b);
    int TileOf(int tx, int ty) const { return ty * m_cols + tx; }

    WCanvas& m_canvas;
    int m_cols = 0, m_rows = 0;
    State m_state = State::kIdle;
    uint64_t m_frame = 0;  // frames opened
    int m_cur = 0;  // index of this frame's draws and store (the other is the frame before)
    std::vector<TileDraw> m_draws[2];
    std::vector<uint8_t> m_store[2];
    std::vector<WLozenge> m_lozenges[2];
    // Per tile: its pixels are those its draws of the frame before put down (else composed anew).
    std::vector<uint8_t> m_valid;
    // Per tile: the draws before this one are put down already (a source changed under them).
    std::vector<uint32_t> m_from;
    std::vector<uint8_t> m_forced;  // per tile: put down in part already this frame
    std::vector<uint8_t> m_dirty;
    bool m_invalidAfter = false;  // this frame cannot vouch for any tile's pixels afterwards
    WPixel m_background = 0, m_lastBackground = 0;
    bool m_haveBackground = false;
    // What was composed since the last present: rectangles (left, top, right, bottom), or all.
    std::vector<int> m_changed;
    bool m_changedAll = true;
    const WWindow* m_presenter = nullptr;
    int m_presented[4] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<PaletteCopy>> m_paletteCopies;
    std::vector<uint32_t> m_freePalettes;
    // The copies last made of the addresses drawn through (a copy freed since is seen to be
    // unused, or to hold other colours), and every copy by the hash of its pixels.
    struct RecentPalette {
        const void* address = nullptr;
        uint32_t id = 0;
    };
    static constexpr size_t kRecentPalettes = 512;
    RecentPalette m_recentPalettes[kRecentPalettes];
    std::unordered_multimap<uint64_t, uint32_t> m_paletteByContent;
    int m_lastComposed = 0;
    FrameRecorder* m_recorder = nullptr;
};

}  // namespace engine_detail
