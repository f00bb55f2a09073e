#pragma once
// A line of glyphs prepared once and put down many times: the text drawers add the glyphs of a
// line in drawing order, and every later draw of the same line lays down exactly the pixels
// those glyph draws would, in far fewer steps. A name over a figure is drawn every frame from
// the same glyphs; drawing them one by one spends most of its time on rows that are empty or
// lie under what is already there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/frame_tiles.h"
#include "platform/engine/object.h"

class WCanvas;
struct WGlyph;

class WTextStrip {
public:
    WTextStrip() = default;
    WTextStrip(const WTextStrip&) = delete;
    WTextStrip& operator=(const WTextStrip&) = delete;
    ~WTextStrip() { engine_detail::WillChange(m_mark); }

    // Forgets every glyph: the strip is empty and usable again.
    void Clear();
    // Adds a glyph in one colour at full alpha with its pen at (x, y) from the strip's origin,
    // after the glyphs already added (it goes under them where they overlap).
    void Add(const WGlyph& glyph, int x, int y, WPixel colour);
    // Packs the glyphs added for drawing. False when the strip cannot stand for them (a pixel
    // under more than six glyph layers, or too many colours): draw the glyphs one by one then.
    bool Finish();
    // Puts the glyphs under what the canvas holds, the strip's origin at (x, y): the same
    // pixels, coverage and change marking as drawing each glyph in turn.
    void Draw(WCanvas& canvas, int x, int y) const;
    // The same, at once (what Draw does on a canvas that composes as it is drawn on).
    void DrawNow(WCanvas& canvas, int x, int y) const;
    // Whether a draw puts anything down, and the box of what it may put down from the strip's
    // origin: [left, right) x [top, bottom).
    bool Touches() const { return m_touches; }
    int BoxLeft() const { return m_left; }
    int BoxTop() const { return m_top; }
    int BoxRight() const { return m_right; }
    int BoxBottom() const { return m_bottom; }
    // The version of what the strip lays down, and the canvas whose waiting frame still reads it.
    uint64_t ContentStamp() const {
        if (m_stamp == 0) m_stamp = engine_detail::NewStamp();
        return m_stamp;
    }
    WSourceMark& Mark() const { return m_mark; }
    // The memory the finished strip holds, for caches that bound what they keep.
    size_t MemoryBytes() const;
    // A finished strip as bytes (for frame recordings), and back: Load makes this strip lay down
    // what the saved one did; false, leaving it empty, for bytes that are no saved strip.
    void Save(std::vector<uint8_t>* out) const;
    bool Load(const uint8_t* bytes, size_t size);

private:
    struct Placed {
        const WGlyph* glyph;
        int x, y;
        WPixel colour;
    };
    // Sixteen pixels of one row: bit i of `first` where pixel i has a glyph layer, of `second`
    // where it has a second one under it (pixels under more layers are Deep ones). The first
    // layers lie in the chunk's Dense block (by column), the second ones at `at`, in pixel order.
    struct Chunk {
        int16_t x, y;
        uint16_t first, second;
        uint32_t at;
    };
    // The first layers of a chunk's sixteen pixels, column by column (alpha 0 where none), so
    // that the pixels nothing covers yet take theirs in one go.
    struct alignas(16) Dense {
        uint8_t alpha[16];
        WPixel onClear[16];
        uint8_t colour[16];
    };
    struct Entry {
        WPixel onClear;   // what the layer leaves on a pixel nothing covers yet
        uint8_t alpha;
        uint8_t colour;   // index into m_palette
    };
    // A pixel under more than two layers, kept apart from the chunks: its `count` entries lie
    // at `at`, in drawing order.
    struct Deep {
        int16_t x, y;
        uint32_t count;
        uint32_t at;
    };
    std::vector<Placed> m_placed;
    std::vector<Chunk> m_chunks;
    std::vector<Dense> m_dense;   // one per chunk
    std::vector<Deep> m_deep;
    std::vector<Entry> m_entries;
    std::vector<WPixel> m_palette;
    bool m_touches = false;   // whether the glyph draws would mark the canvas drawn at all
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    mutable uint64_t m_stamp = 0;  // 0 until asked after a change
    mutable WSourceMark m_mark;
    // The strip is about to change.
    void Changing() {
        engine_detail::WillChange(m_mark);
        m_stamp = 0;
    }
};
