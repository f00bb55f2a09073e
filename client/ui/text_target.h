#pragma once
// What the text drawers need of the engine, gathered behind one small interface: font facts,
// glyph drawing, the glyph bitmaps that faded and outlined text rework, underlines, pictures and
// the canvas's change state. `CEngineTextTarget` is the real one over a canvas; tests put a
// recorder in its place and read back what was drawn where, in which colour.
#include <cstdint>

#include "platform/engine/font.h"
#include "platform/engine/object.h"
#include "platform/engine/shapes.h"

class WCanvas;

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
    // Draws the glyphs of `codes` in one colour, each with its pen where the one before ends,
    // the first at (x, y), in mode kDrawGlyph; with `shadow`, every glyph is followed by its
    // black copy one pixel right and down. Returns the run's advance. The same as DrawGlyph for
    // each glyph in turn, which is what this does unless a target knows a quicker way.
    virtual int DrawGlyphRun(WFont* font, const uint32_t* codes, int count, WPixel pixel, bool shadow, int x, int y);
    // Draws a whole text in one piece with the font's own text drawer (no markup).
    virtual void DrawFontText(WFont* font, const char* text, WPixel pixel, int x, int y) = 0;
    // A horizontal line `length` pixels long from (x, y).
    virtual void DrawUnderline(int x, int y, int length, WPixel pixel, int mode) = 0;
    // Any engine object (a picture's sprite) at (x, y).
    virtual void DrawObject(WObject& object, int x, int y, int mode) = 0;

    // The glyph bitmap of `code` in `font` (made on first use); null when the font has none.
    virtual WGlyph* GetChar(WFont* font, unsigned code) = 0;
    // The same glyph for a drawer that writes into its bytes.
    virtual WGlyph* GetCharToRewrite(WFont* font, unsigned code) { return GetChar(font, code); }
    // A bitmap one pixel larger on every side than the glyph, kept in `font` for `code`.
    virtual WGlyph* GetWiderChar(WFont* font, unsigned code) = 0;
    // Index of `code` in the font's glyph table, or -1 - insertion point.
    virtual int FindGlyph(unsigned code, WFont* font) = 0;
    // The coverage value of a fully covered pixel in this font's glyphs; 0 when it gives none.
    virtual int FullCoverage(WFont* font) = 0;

    // The canvas's change state and its whole-redraw indication.
    virtual int GetChange() = 0;
    virtual void SetChange(int on) = 0;
    virtual bool IsAllChanged() = 0;
};

// The real target: the engine's glyphs, lines and objects on a canvas. Without a canvas it
// measures but draws nothing.
class CEngineTextTarget : public CTextTarget {
public:
    explicit CEngineTextTarget(WCanvas* canvas = nullptr) : m_canvas(canvas) {}
    void SetCanvas(WCanvas* canvas) { m_canvas = canvas; }
    WCanvas* Canvas() const { return m_canvas; }

    int FontHeight(WFont* font) override;
    void AdvanceDrawCounter(WFont* font) override;
    int GlyphAdvance(WFont* font, unsigned code) override;
    int DrawGlyph(WFont* font, unsigned code, WPixel pixel, int x, int y, int mode) override;
    // A run whose glyphs, colour and shadow were drawn before is put down from a strip
    // prepared then (see PreparedGlyphRuns); targets derived from this one draw glyph by glyph.
    int DrawGlyphRun(WFont* font, const uint32_t* codes, int count, WPixel pixel, bool shadow, int x,
                     int y) override;
    void DrawFontText(WFont* font, const char* text, WPixel pixel, int x, int y) override;
    void DrawUnderline(int x, int y, int length, WPixel pixel, int mode) override;
    void DrawObject(WObject& object, int x, int y, int mode) override;
    WGlyph* GetChar(WFont* font, unsigned code) override;
    WGlyph* GetCharToRewrite(WFont* font, unsigned code) override;
    WGlyph* GetWiderChar(WFont* font, unsigned code) override;
    int FindGlyph(unsigned code, WFont* font) override;
    int FullCoverage(WFont* font) override;
    int GetChange() override;
    void SetChange(int on) override;
    bool IsAllChanged() override;

private:
    WCanvas* m_canvas;
};

// Gathers a drawer's consecutive glyph draws of one font, colour and line, pen after pen, and
// hands them to the target as runs. Whatever else the drawer does to the target (lines,
// pictures, change marking) must come after Flush, so that every draw keeps its place.
class CGlyphRun {
public:
    CGlyphRun(CTextTarget& target, WFont* font, bool shadow) : m_target(target), m_font(font), m_shadow(shadow) {}
    ~CGlyphRun() { Flush(); }
    CGlyphRun(const CGlyphRun&) = delete;
    CGlyphRun& operator=(const CGlyphRun&) = delete;

    // The glyph of `code` in `pixel` with its pen at (x, y), drawn by the next Flush at the
    // latest; returns its advance, as DrawGlyph would.
    int Draw(unsigned code, WPixel pixel, int x, int y);
    void Flush();

private:
    static constexpr int kMaxCodes = 128;
    CTextTarget& m_target;
    WFont* m_font;
    bool m_shadow;
    int m_count = 0;
    WPixel m_pixel = 0;
    int m_x = 0, m_y = 0, m_end = 0;
    uint32_t m_codes[kMaxCodes];
};

// The strips CEngineTextTarget puts runs down from, kept for the thread's life: by font and its
// generation, colour, shadow and glyph codes. Bounded in count and memory; a full store starts
// again empty.
namespace PreparedGlyphRuns {
size_t Count();
void Forget();
}  // namespace PreparedGlyphRuns

// The two lines that underline every link (white and black), made once for the program's life.
WLine& LinkLine(bool white);

// Binary search for `code` in a glyph table sorted ascending by code (compared unsigned):
// the index when found, else -1 - the insertion point.
int FindGlyph(unsigned code, const WGlyphEntry* table, int count);
// The same in a font's own glyph table.
int FindGlyph(unsigned code, WFont* font);
