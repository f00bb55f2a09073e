#pragma once
// A line of glyphs prepared once and put down many times: the text drawers add the glyphs of a
// line in drawing order, and every later draw of the same line lays down exactly the pixels
// those glyph draws would, in far fewer steps. A name over a figure is drawn every frame from
// the same glyphs; drawing them one by one spends most of its time on rows that are empty or
// lie under what is already there.
#include <cstdint>
#include <vector>

#include "platform/engine/object.h"

class WCanvas;
struct WGlyph;

class WTextStrip {
public:
    // Forgets every glyph: the strip is empty and usable again.
    void Clear();
    // Adds a glyph in one colour at full alpha with its pen at (x, y) from the strip's origin,
    // after the glyphs already added (it goes under them where they overlap).
    void Add(const WGlyph& glyph, int x, int y, WPixel colour);
    // Packs the glyphs added for drawing. False when the strip cannot stand for them (a pixel
    // under more than two glyph layers, or too many colours): draw the glyphs one by one then.
    bool Finish();
    // Puts the glyphs under what the canvas holds, the strip's origin at (x, y): the same
    // pixels, coverage and change marking as drawing each glyph in turn.
    void Draw(WCanvas& canvas, int x, int y) const;

private:
    struct Placed {
        const WGlyph* glyph;
        int x, y;
        WPixel colour;
    };
    // Sixteen pixels of one row: bit i of `first` where pixel i has a glyph layer, of `second`
    // where it has a second one under it. Their entries lie at `at`: the first layers in pixel
    // order, then the second ones.
    struct Chunk {
        int16_t x, y;
        uint16_t first, second;
        uint32_t at;
    };
    struct Entry {
        WPixel onClear;   // what the layer leaves on a pixel nothing covers yet
        uint8_t alpha;
        uint8_t colour;   // index into m_palette
    };
    std::vector<Placed> m_placed;
    std::vector<Chunk> m_chunks;
    std::vector<Entry> m_entries;
    std::vector<WPixel> m_palette;
    bool m_touches = false;   // whether the glyph draws would mark the canvas drawn at all
};
