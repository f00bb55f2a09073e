#pragma once
// What the text drawers need of the engine, gathered behind one small interface: font facts,
// glyph drawing, the glyph bitmaps that faded and outlined text rework, underlines, pictures and
// the canvas's change state. `CEngineTextTarget` is the real one over a canvas; tests put a
// recorder in its place and read back what was drawn where, in which colour.
#include <cstdint>

#include "platform/engine/object.h"

class WCanvas;
class WFont;

// A glyph's bitmap as its font keeps it: one coverage byte per pixel, 0 empty, up to the
// font's full level. Owned by the font.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int placeX = 0;  // the two placement values of the glyph
    int placeY = 0;
    uint8_t* coverage = nullptr;
};

class CTextTarget {
public:
    virtual ~CTextTarget() = default;

    // The font's height as the drawers read it (the requested pixel height).
    virtual int FontHeight(WFont* font) = 0;
    // Advances the font's draw counter (done once per drawing call by most drawers).
    virtual void AdvanceDrawCounter(WFont* font) = 0;
    // Advance of the glyph of `code` (a byte, or lead * 256 + trail) without drawing it.
    virtual int GlyphAdvance(WFont* font, unsigned code) = 0;
    // Draws the glyph of `code` in `pixel` at (x, y) with the draw mode; returns its advance.
    virtual int DrawGlyph(WFont* font, unsigned code, WPixel pixel, int x, int y, int mode) = 0;
    // Draws a whole text in one piece with the font's own text drawer (no markup).
    virtual void DrawFontText(WFont* font, const char* text, WPixel pixel, int x, int y) = 0;
    // A horizontal line `length` pixels long from (x, y).
    virtual void DrawUnderline(int x, int y, int length, WPixel pixel, int mode) = 0;
    // Any engine object (a picture's sprite) at (x, y).
    virtual void DrawObject(WObject& object, int x, int y, int mode) = 0;

    // The glyph bitmap of `code` in `font` (made on first use); null when the font has none.
    virtual GlyphBitmap* GetChar(WFont* font, unsigned code) = 0;
    // A bitmap one pixel larger on every side than the glyph, kept in `font` for `code`.
    virtual GlyphBitmap* GetWiderChar(WFont* font, unsigned code) = 0;
    // Index of `code` in the font's glyph table, or -1 - insertion point.
    virtual int FindGlyph(unsigned code, WFont* font) = 0;
    // The coverage value of a fully covered pixel in this font's glyphs; 0 when it gives none.
    virtual int FullCoverage(WFont* font) = 0;

    // The canvas's change state and its whole-redraw indication.
    virtual int GetChange() = 0;
    virtual void SetChange(int on) = 0;
    virtual bool IsAllChanged() = 0;
};

// Binary search for `code` in a glyph table sorted ascending by code (compared unsigned):
// the index when found, else -1 - the insertion point.
int FindGlyph(unsigned code, const uint32_t* codes, int count);
