#pragma once
// The element tree's own text drawing: a painter that draws a double-byte text glyph by glyph
// through engine characters, left, right or centred, optionally cut to a width, with an alpha;
// a variant that adds a shadow; the label elements that draw a text or a picture inside their
// rectangle; and a colour pulse that makes a colour glow.
//
// Texts follow the double-byte rule of coloured text: a byte of 0x80 or more starts a two-byte
// character. Indexes into a text count bytes. Colours are 0xRRGGBB; kDefaultColor stands for the
// colour source's colour.
#include <cstdint>

#include "client/ui/ui_element.h"
#include "platform/engine/gdi_font.h"

class CPicture;
class WChar;
class WFont;

constexpr int kDefaultColor = 0x1ABCDEF;

class CColorSource {
public:
    virtual ~CColorSource() = default;
    virtual int GetColor() const { return m_defaultColor; }
    virtual void SetColor(int colour) { m_defaultColor = colour; }

    int32_t m_defaultColor = 0;
};

// Results of the painter: 0 drawn (or nothing to draw), 3 a null text or a start past its end.
class CTextPainter : public virtual CColorSource {
public:
    explicit CTextPainter(WFont* font = nullptr) : m_font(font) {}

    // Draws the characters starting at byte indexes from..min(to, length - 1).
    virtual int DrawRange(WCanvas& canvas, WFont* font, const char* text, int x, int y, int from, int to, int alpha,
                          int colour);
    // From byte index start, as many characters as fit in width (with 3 pixels to spare).
    virtual int DrawFitting(WCanvas& canvas, WFont* font, const char* text, int x, int y, int width, int mode,
                            int alpha, int start, int colour);
    virtual int DrawLeft(WCanvas& canvas, WFont* font, const char* text, int x, int y, int mode, int alpha,
                         int colour);
    // The last characters that fit, ending at x.
    virtual int DrawRightFitting(WCanvas& canvas, WFont* font, const char* text, int x, int y, int width, int mode,
                                 int alpha, int colour);
    virtual int DrawRight(WCanvas& canvas, WFont* font, const char* text, int x, int y, int mode, int alpha,
                          int colour);
    // The middle characters that fit, centred on x.
    virtual int DrawCentredFitting(WCanvas& canvas, WFont* font, const char* text, int x, int y, int width, int mode,
                                   int alpha, int colour);
    virtual int DrawCentred(WCanvas& canvas, WFont* font, const char* text, int x, int y, int mode, int alpha,
                            int colour);
    // Draws one made glyph at (x, y): mode 0 at alpha 255, else blended by the alpha.
    virtual int DrawGlyph(WCanvas& canvas, WChar& glyph, int x, int y, int alpha, WFont* font, int code, int colour);

    WFont* GetFont() const { return m_font; }
    void SetFont(WFont* font) { m_font = font; }
    // Sum of the characters' widths.
    static int MeasureText(WFont* font, const char* text);

    WFont* m_font;  // not owned

protected:
    int Resolve(int colour) const { return colour == kDefaultColor ? GetColor() : colour; }
};

class CShadowTextPainter : public CTextPainter {
public:
    explicit CShadowTextPainter(WFont* font = nullptr, WFont* shadowFont = nullptr)
        : CTextPainter(font), m_shadowFont(shadowFont) {}

    // The characters, then the shadow passes behind them.
    int DrawRange(WCanvas& canvas, WFont* font, const char* text, int x, int y, int from, int to, int alpha,
                  int colour) override;
    int DrawShadowGlyph(WCanvas& canvas, WChar& glyph, int x, int y, int alpha, WFont* font, int code, int colour);

    int GetShadowColor() const { return m_shadowColor; }
    void SetShadowColor(int colour) { m_shadowColor = colour; }
    int GetStepX() const { return m_stepX; }
    void SetStepX(int step) { m_stepX = step; }
    int GetStepY() const { return m_stepY; }
    void SetStepY(int step) { m_stepY = step; }
    int GetDepthX() const { return m_depthX; }
    void SetShadowOffset(int depth) { m_depthX = depth; }
    int GetDepthY() const { return m_depthY; }
    void SetDepthY(int depth) { m_depthY = depth; }
    int GetColorStep() const { return m_colorStep; }
    void SetColorStep(int step) { m_colorStep = step; }
    WFont* GetShadowFont() const { return m_shadowFont; }
    void SetShadowFont(WFont* font) { m_shadowFont = font; }

    int32_t m_shadowColor = 0x808080;
    int32_t m_stepX = 255;  // 1/256 pixel per pass
    int32_t m_stepY = 255;
    int32_t m_depthX = 2;  // pixels
    int32_t m_depthY = 2;
    int32_t m_colorStep = 0x010101;
    WFont* m_shadowFont;

private:
    // Calls visit(n, dx, dy, colour) for each shadow pass.
    template <class Visit>
    void ForEachPass(Visit visit) const;
};

// Label style bits.
enum LabelStyle : uint32_t {
    kLabelLeft = 0x1,
    kLabelRight = 0x2,
    kLabelTop = 0x4,
    kLabelVCentre = 0x20,
    kLabelOpaque = 0x40,
    kLabelWhole = 0x100,
    kLabelFrame = 0x400,
    kLabelTight = 0x800,
};

class CTextLabelBase : public CUiElement {
public:
    static constexpr int kInitialSize = 20;

    CTextLabelBase(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    ~CTextLabelBase() override;

    // With op 2 a bit of one alignment group first clears the others of its group.
    void SetStyle(uint32_t bits, int op) override;
    // 3 for null; else keeps at most size - 1 bytes.
    int SetText(const char* text);
    const char* GetText() const { return m_text; }
    // 3 for a null dst; else copies at most len - 1 bytes and a NUL.
    int CopyText(char* dst, int len) const;
    // Grows the buffer (keeping the text) when it is too small for n bytes.
    void SetTextSize(int n);
    int GetTextSize() const { return m_textSize; }

    char* m_text;  // owned
    int32_t m_textSize = kInitialSize;
    int32_t m_textColor = 0xFFFFFF;

private:
    int32_t m_bufferSize = kInitialSize;
};

class CTextLabel : public CTextLabelBase {
public:
    CTextLabel(CWidget* host, WFont* font, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    ~CTextLabel() override;

    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }
    // Places the text in the rectangle by the style; nothing (3) without a font.
    int Draw(WCanvas& canvas, int param, int alpha) override;
    CTextPainter& Painter() { return *m_painter; }

protected:
    // Takes the painter (owned).
    CTextLabel(CTextPainter* painter, CWidget* host, int x, int y, int width, int height, CUiElement* parent,
               uint32_t style);
    CTextPainter* m_painter;  // owned
};

class CShadowLabel : public CTextLabel {
public:
    CShadowLabel(CWidget* host, WFont* font, WFont* shadowFont, int x, int y, int width, int height,
                 CUiElement* parent, uint32_t style);
    CShadowTextPainter& ShadowPainter() { return *static_cast<CShadowTextPainter*>(m_painter); }
};

class CImageLabel : public CUiElement {
public:
    CImageLabel(CWidget* host, int x, int y, int width, int height, CPicture* picture, uint32_t style,
                CUiElement* parent)
        : CUiElement(host, x, y, width, height, style, parent), m_picture(picture) {}

    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }
    // The picture centred in the rectangle; 3 unless it is loaded.
    int Draw(WCanvas& canvas, int param, int alpha) override;

    CPicture* m_picture;  // not owned
};

class CColorPulse : public virtual CColorSource {
public:
    void Start();
    void Stop();
    // One step of the glow: each component 4 up (or down) per step, turning every period.
    void Step();
    int GetPeriod() const { return m_period; }
    void SetPeriod(int period) { m_period = period > 0 ? period : 1; }

    int32_t m_savedColor = 0;
    int32_t m_counter = 0;
    int32_t m_period = 16;
    uint8_t m_rising = 1;
    uint8_t m_running = 0;
};

// Makes a GDI font from the description and an engine font over it (WFont::Create with the two
// engine parameters) into the two slots; the GDI font the slot held is deleted and replaced.
// Nothing changes when the GDI font cannot be made; both slots are emptied when the engine font
// cannot be made over it.
void CreateEngineFont(WFont** fontSlot, HFONT* hfontSlot, int height, int width, int weight, int engineParam,
                      int engineSize, const char* face, uint32_t charSet, int escapement, int orientation,
                      uint32_t italic, uint32_t underline, uint32_t strikeOut, int outPrecision, int clipPrecision,
                      int quality, int pitchAndFamily);
