#pragma once
// The main window's text drawing: the Draw* family that most windows draw their texts with,
// faded and outlined text, and the glyph helpers behind them.
//
// `CMainWindowText` is a base of the main window object: the main window makes the fonts
// (filling `m_fonts`) and points the drawers at its current canvas by overriding
// `CurrentCanvas`. Everything drawn goes through a `CTextTarget`, so that tests can record it.
#include <memory>

#include "client/ui/coloured_text.h"
#include "client/ui/text_target.h"
#include "platform/engine/gdi_font.h"
#include "platform/engine/wstring.h"

class WCanvas;
class WFont;
class WTextStrip;

// The engine fonts of the main window, by the role each plays for the drawers.
struct MainWindowFonts {
    WFont* arial14 = nullptr;         // DrawText, DrawTextFrom
    WFont* arial12 = nullptr;         // DrawSmallText
    WFont* arial13 = nullptr;         // DrawTextWrapped
    WFont* arial18 = nullptr;         // DrawLargeText
    WFont* arial14Bold = nullptr;     // DrawText bold
    WFont* arial9Bold = nullptr;      // DrawSmallText bold
    WFont* arial13Bold = nullptr;     // DrawTextWrapped bold
    WFont* arial18Bold = nullptr;     // DrawLargeText bold
    WFont* arial18BoldWrap = nullptr; // DrawLargeTextWrapped
    WFont* arial18BoldFade = nullptr; // line step of DrawFadedText
    WFont* arial16Bold = nullptr;     // DrawPlainText
    WFont* arial50[2] = {};           // large fonts of the game screen
    WFont* arial30[2] = {};
    WFont* outlineGlyph = nullptr;    // spare Arial 13: glyphs of outlined text
    WFont* outlineStore = nullptr;    // spare Arial 13: the outline glyphs built from them

    // Makes the seventeen engine fonts over eleven GDI fonts (Arial, antialiased), as the main
    // window's constructor does; false when any of them could not be made (the others stay).
    bool Create();
    // Destroys the engine fonts and deletes the GDI fonts.
    void Destroy();

    HFONT m_gdiFonts[11] = {};
};

// The word-wrap test of the family: from `pos`, adds up the advances of the run of ASCII
// letters and digits. True with *breakOut = k when the run alone reaches `width` at byte k;
// otherwise true when lineX + run + font height reaches `width` (the word goes to a fresh line).
bool WordFits(CTextTarget& target, const WString& text, WFont* font, int pos, int lineX, int* breakOut,
              int width);
// The same measured with the engine's glyphs.
bool WordFits(const WString& text, WFont* font, int pos, int lineX, int* breakOut, int width);

class CMainWindowText {
public:
    CMainWindowText();
    virtual ~CMainWindowText();
    CMainWindowText(const CMainWindowText&) = delete;
    CMainWindowText& operator=(const CMainWindowText&) = delete;

    // The family. Colours are 0xRRGGBB; width <= 0 means no limit.
    void DrawText(int x, int y, const WString& text, int colour, int width, bool bold);
    void DrawSmallText(int x, int y, const WString& text, int colour, int width, bool bold);
    void DrawTextWrapped(int x, int y, const WString& text, int colour, int width, bool bold, bool wrap,
                         bool wordWrap, int* widthOut);
    void DrawLargeText(int x, int y, const WString& text, int colour, int width, bool bold);
    void DrawTextFrom(int x, int y, const WString& text, int colour, int skip, int width);
    void DrawLargeTextWrapped(int x, int y, const WString& text, int colour, int width, bool wrap,
                              bool wordWrap);
    void DrawTextWithFont(WFont* font, int x, int y, const WString& text, int colour, int width, bool wrap,
                          bool wordWrap, int* widthOut);

    // One piece of at most 99 bytes, no markup, through the display conversion.
    void DrawPlainText(int x, int y, const char* text, int colour);
    // The width in pixels of what DrawPlainText draws for `text`.
    int PlainTextWidth(const char* text);
    // The width in pixels of one line of plain text (no markup) as DrawText draws it.
    int TextWidth(const char* text, bool bold);
    // Centred, always-wrapping text whose glyphs are faded copies (alpha 0-256) in workFont.
    void DrawFadedText(int x, int y, WFont* font, WFont* workFont, const WString& text, int colour, int width,
                       int alpha, bool wordWrapA, bool wordWrapB);
    // Centred lines with a black shadow over a row of translucent back tiles (`backTile`, drawn
    // in mode 3 at alpha 100; none when null).
    void DrawCentredShadowText(int x, int y, const WString& text, int colour, int width,
                               WObject* backTile = nullptr);
    // One line with a black outline around every glyph, always in `colour`.
    void DrawOutlinedText(WCanvas* canvas, const char* text, int x, int y, WPixel colour);

    static void ColorFromLetter(char letter, int* colour) { ::ColorFromLetter(letter, colour); }
    static void LowerCase(char* text);

    MainWindowFonts m_fonts;

protected:
    // The canvas the drawers draw on; the main window returns its current canvas.
    virtual WCanvas* CurrentCanvas() { return m_textCanvas; }
    // Where drawing goes: the engine over `canvas` (or the current canvas when null).
    virtual CTextTarget& Target(WCanvas* canvas = nullptr);

public:
    // For owners without their own canvas selection (tools, tests): the canvas to draw on.
    void SetTextCanvas(WCanvas* canvas) { m_textCanvas = canvas; }

private:
    // The sum of the glyph advances of `text` in `font`.
    int Advance(WFont* font, const char* text);
    // Outlined lines prepared once, by text and colour; see DrawOutlinedText.
    struct OutlinedStrips;
    WTextStrip* OutlinedStrip(const char* text, WPixel colour);

    WCanvas* m_textCanvas = nullptr;
    CEngineTextTarget m_engineTarget;
    std::unique_ptr<OutlinedStrips> m_outlinedStrips;
};

// Draws the glyph of `code` from workFont after overwriting its coverage with font's coverage
// scaled by alpha / 256; returns the advance in *widthOut.
void DrawScaledGlyph(CTextTarget& target, int x, int y, WFont* font, WFont* workFont, unsigned code,
                     WPixel colour, int alpha, int* widthOut);
void DrawScaledGlyph(WCanvas* canvas, WFont* font, WFont* workFont, unsigned code, WPixel colour, int alpha,
                     int* widthOut);

// Draws the outline ring of one glyph, built once into outlineFont and found again after.
void DrawOutlinedGlyph(CTextTarget& target, int x, int y, WFont* font, WFont* outlineFont, unsigned code,
                       WPixel colour);
void DrawOutlinedGlyph(WCanvas* canvas, WFont* font, WFont* outlineFont, unsigned code, WPixel colour);

