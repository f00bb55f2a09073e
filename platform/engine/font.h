#pragma once
// Engine fonts and glyphs over FreeType.
//
// A font is made from a GDI-style request (`CreateFontA`): the face is mapped through
// fontconfig to an installed font (Arial to Liberation Sans), and characters the face lacks -
// every CJK character - come from WenQuanYi Zen Hei (its crisp bitmap strikes at 12-16 pixels).
// Codes are the game's GBK codes: a single byte, or lead * 256 + trail. The font's height is
// exactly the requested height, since layouts are computed from it.
//
// Glyphs are kept in the font's glyph table (sorted by code) for the font's life. Their
// coverage bytes are writable: text effects build faded or outlined glyphs in a spare font.
// Several threads may measure and draw with one font at once (the launcher lays out its
// announcement on a worker while its window is built): looking up and adding glyphs is guarded,
// and a glyph, once made, stays where it is until the font is destroyed or made again.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/frame_tiles.h"
#include "platform/engine/gdi_font.h"
#include "platform/engine/object.h"

class WCanvas;

// One glyph bitmap: width x height coverage bytes (0 empty - `kGlyphLevels` full), placed at
// (left, top) from the pen, which stands at the top-left of the text line.
// Walks GBK text as the font's drawer reads it: a byte of 0x81-0xFE followed by a non-zero byte
// is one double-byte code, any other byte a code of its own.
template <typename F>
void WalkFontCodes(const char* text, F&& f) {
    if (!text) return;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p) {
        uint32_t code = *p;
        if (code >= 0x81 && code <= 0xFE && p[1] != 0) {
            code = code << 8 | p[1];
            p += 2;
        } else {
            ++p;
        }
        f(code);
    }
}

struct WGlyph {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    bool wider = false;  // made by GetWiderChar
    std::vector<uint8_t> bits;
};

struct WGlyphEntry {
    uint32_t code;
    WGlyph* glyph;
};

constexpr int kGlyphLevels = 16;

class WFont {
public:
    WFont();
    WFont(const WFont&) = delete;
    WFont& operator=(const WFont&) = delete;
    ~WFont();

    // Makes the font from a GDI font description. `spacing` and `cacheSize` are kept (glyphs
    // are never evicted: a text effect may still hold one). Returns 0 on success.
    int Create(HFONT font, int spacing, int cacheSize);
    void Destroy();
    bool IsValid() const;

    // The glyph of a code, rendered on first use; never null for a created font (an unknown
    // code gives an empty glyph with a small advance).
    WGlyph* GetChar(uint32_t code);
    // A glyph one pixel larger on every side, kept in this font under the code (replacing its
    // plain glyph); its bytes are the plain glyph moved by (1, 1).
    WGlyph* GetWiderChar(uint32_t code);

    // Draws GBK text at the canvas's set position in one colour (mode 1 per glyph).
    void Draw(WCanvas& canvas, const char* text, WPixel colour, int flags = 0);
    // Sum of the advances of a GBK text.
    int GetTextWidth(const char* text);

    int GetHeight() const { return m_height; }
    // Changes whenever the font's glyphs are let go (Destroy, Create): what was prepared from
    // glyphs of an older generation must be prepared again.
    uint64_t Generation() const { return m_generation; }
    // A font whose glyph bytes some text effect rewrites (a work font of faded or outlined
    // text): what is prepared from its glyphs may not match them later, so nothing may keep it.
    // GetWiderChar marks the font; so must any drawer that writes into a glyph's bytes.
    void MarkRewritten() {
        if (!m_rewritten) engine_detail::WillChange(m_mark);
        m_rewritten = true;
    }
    bool IsRewritten() const { return m_rewritten; }
    int GetLevel() const { return kGlyphLevels; }
    int GetGlyphCount() const;
    // The table itself, for a font only one thread uses (a text effect's work font): another
    // thread's GetChar may move it.
    const WGlyphEntry* GetGlyphTable() const { return m_table.data(); }
    // Index of a code in the glyph table, or -1 - (insertion point).
    int FindGlyph(uint32_t code) const;

    // The canvas whose waiting frame still reads glyphs of this font.
    WSourceMark& Mark() { return m_mark; }

    // Read and written by the text drawers directly.
    int m_height = 0;
    int m_drawCounter = 0;
    int m_spacing = 0;
    int m_cacheSize = 0;

private:
    struct Impl;
    WGlyph* Render(uint32_t code);
    // GetChar and FindGlyph with m_lock held.
    WGlyph* GetCharLocked(uint32_t code);
    int FindGlyphLocked(uint32_t code) const;

    // Guards the glyph table, the glyphs' list and the faces (Render).
    mutable std::mutex m_lock;
    std::unique_ptr<Impl> m_impl;
    std::atomic<bool> m_valid{false};  // m_impl is there, read without the lock
    std::vector<WGlyphEntry> m_table;
    uint64_t m_generation = 0;
    bool m_rewritten = false;
    WSourceMark m_mark;
    std::vector<std::unique_ptr<WGlyph>> m_glyphs;
    // The glyphs of the single-byte codes once looked up, so that most text needs no search
    // of the table (nor the lock); kept equal to the table's entries.
    std::atomic<WGlyph*> m_byteGlyphs[256] = {};
};

// One glyph of a font in one colour. Drawn with its pen at the drawing position: modes 0 and 1
// draw its coverage, mode 3 scales the coverage by the user value.
class WChar : public WObject {
public:
    WChar() = default;
    WChar(WFont* font, int code, WPixel colour) { Create(font, code, colour); }
    // `code` may be a sign-extended single byte. False when the font is unusable.
    bool Create(WFont* font, int code, WPixel colour);
    void Destroy() { m_glyph = nullptr; m_font = nullptr; }

    int GetWidth() const { return m_glyph ? m_glyph->advance : 0; }
    bool IsValid() const override { return m_glyph != nullptr; }
    int GetW() const override { return GetWidth(); }
    int GetH() const override { return m_font ? m_font->GetHeight() : 0; }
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    WObject* Duplicate() const override { return new WChar(*this); }
    const WGlyph* GetGlyph() const { return m_glyph; }
    void SetColor(WPixel colour) { m_colour = colour; }

private:
    WFont* m_font = nullptr;
    WGlyph* m_glyph = nullptr;
    WPixel m_colour = 0;
};

// Puts a glyph's bytes (`glyph`'s box, `bits` row by row) in one colour under what the canvas
// holds, its pen at (x, y), the coverage scaled by `user` (1-255).
void DrawGlyphBits(WCanvas& canvas, int x, int y, const WGlyph& glyph, const uint8_t* bits, WPixel colour, unsigned user);

// GBK code -> Unicode code point (0 when the code is not a GBK character).
uint32_t GbkToUnicode(uint32_t code);
