/*
 * Draws double-byte text glyph by glyph and places it inside labels. Split cuts a text into
 * characters with byte index and width; the fitting draws use those widths to choose a byte range
 * and hand it on to DrawRange, which makes and draws the glyphs. DrawRange is virtual, so in the
 * shadow painter the same calls also draw the shadow passes. A text label turns its style bits and
 * rectangle into a position and calls its painter. The colour pulse stands apart and moves the
 * colour of a colour source up and down.
 */
#include "client/ui/text_painter.h"

#include <cstring>
#include <vector>

#include "client/ui/coloured_text.h"
#include "client/ui/font_cache.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"

namespace {

struct Glyph {
    int index;  // byte index of the character's first byte
    int code;   // single byte (sign-extended) or lead * 256 + trail
    int width;
};

// The characters of a text with their widths in a font.
std::vector<Glyph> Split(WFont* font, const char* text) {
    std::vector<Glyph> glyphs;
    const size_t length = strlen(text);
    for (size_t i = 0; i < length;) {
        const int n = GbkCharBytes(text + i, length - i);
        // A length of zero would leave i in place and loop forever, so it ends the walk; the
        // characters found so far are kept.
        if (n == 0) break;
        // Bytes 0xB0 0xA1 give 0xB0A1. The unsigned casts keep bytes of 0x80 or more from
        // spreading their sign into the higher bits.
        const int code = n == 2 ? (static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]))
                                : static_cast<signed char>(text[i]);
        WChar ch(font, code, 0);
        glyphs.push_back({int(i), code, ch.GetWidth()});
        i += size_t(n);
    }
    return glyphs;
}

// The range is half open: the glyph at to is not counted, and from == to gives 0.
int Sum(const std::vector<Glyph>& glyphs, size_t from, size_t to) {
    int w = 0;
    for (size_t i = from; i < to; ++i) w += glyphs[i].width;
    return w;
}

// Each colour byte is added on its own and held at 255, so none carries into its neighbour: 0xFE +
// 0x03 gives 0xFF. Bits above the low 24 are dropped, so a result can never equal kDefaultColor.
int AddSaturating(int colour, int step) {
    int out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int c = ((colour >> shift) & 0xFF) + ((step >> shift) & 0xFF);
        if (c > 255) c = 255;
        out |= c << shift;
    }
    return out;
}

}  // namespace

int CTextPainter::MeasureText(WFont* font, const char* text) {
    if (!font || !text) return 0;
    const std::vector<Glyph> glyphs = Split(font, text);
    return Sum(glyphs, 0, glyphs.size());
}

int CTextPainter::DrawGlyph(WCanvas& canvas, WChar& glyph, int x, int y, int alpha, WFont*, int, int) {
    // The alpha travels in the glyph's user data, so it has to be set before the draw.
    glyph.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(glyph, alpha == 255 ? kDrawOpaque : kDrawBlend);
    return 0;
}

int CTextPainter::DrawRange(WCanvas& canvas, WFont* font, const char* text, int x, int y, int from, int to,
                            int alpha, int colour) {
    if (!text || from < 0 || size_t(from) > strlen(text)) return 3;
    if (!font) return 0;
    // kDefaultColor has a bit above the 24 of a real colour, so it must be replaced before the
    // conversion to a pixel.
    colour = Resolve(colour);
    for (const Glyph& g : Split(font, text)) {
        // Only a character's first byte is compared: a from on a trail byte skips that character,
        // while a to on a lead byte still draws the whole character.
        if (g.index < from) continue;
        if (g.index > to) break;
        WChar ch(font, g.code, RgbTo565(uint32_t(colour)));
        DrawGlyph(canvas, ch, x, y, alpha, font, g.code, colour);
        x += g.width;
    }
    return 0;
}

int CTextPainter::DrawFitting(WCanvas& canvas, WFont* font, const char* text, int x, int y, int width, int,
                              int alpha, int start, int colour) {
    if (!text || start < 0 || size_t(start) > strlen(text)) return 3;
    if (!font) return 0;
    // With width 40 and characters 12 wide, the tests see 15, 27 and 39, then 51, so three
    // characters (36 pixels) are drawn.
    int used = 0;
    int stop = int(strlen(text));
    for (const Glyph& g : Split(font, text)) {
        if (g.index < start) continue;
        // A character that does not fit is left out whole, double-byte ones included.
        if (used + g.width + 3 >= width) {
            stop = g.index;
            break;
        }
        used += g.width;
    }
    if (stop <= start) return 0;
    // stop is the first byte left out, while DrawRange includes its last index, hence the minus
    // one.
    return DrawRange(canvas, font, text, x, y, start, stop - 1, alpha, colour);
}

int CTextPainter::DrawLeft(WCanvas& canvas, WFont* font, const char* text, int x, int y, int mode, int alpha,
                           int colour) {
    if (!text) return 3;
    if (!font) return 0;
    colour = Resolve(colour);
    // At full alpha the font draws the text itself and mode applies; at any other alpha the text
    // goes through DrawRange, which has no mode.
    if (alpha == 255) {
        canvas.SetPos(x, y);
        font->Draw(canvas, text, RgbTo565(uint32_t(colour)), mode);
        return 0;
    }
    return DrawRange(canvas, font, text, x, y, 0, int(strlen(text)), alpha, colour);
}

int CTextPainter::DrawRight(WCanvas& canvas, WFont* font, const char* text, int x, int y, int mode, int alpha,
                            int colour) {
    if (!text) return 3;
    return DrawLeft(canvas, font, text, x - MeasureText(font, text), y, mode, alpha, colour);
}

int CTextPainter::DrawCentred(WCanvas& canvas, WFont* font, const char* text, int x, int y, int mode, int alpha,
                              int colour) {
    if (!text) return 3;
    // The half is rounded down: a text 31 wide starts at x - 15.
    return DrawLeft(canvas, font, text, x - MeasureText(font, text) / 2, y, mode, alpha, colour);
}

int CTextPainter::DrawRightFitting(WCanvas& canvas, WFont* font, const char* text, int x, int y, int width, int mode,
                                   int alpha, int colour) {
    if (!text) return 3;
    if (!font) return 0;
    const std::vector<Glyph> glyphs = Split(font, text);
    // Characters are dropped from the front until the tail passes the same test as in DrawFitting,
    // so that call then keeps the whole tail and it ends at x.
    size_t first = 0;
    while (first < glyphs.size() && Sum(glyphs, first, glyphs.size()) + 3 >= width) ++first;
    if (first >= glyphs.size()) return 0;
    const int rest = Sum(glyphs, first, glyphs.size());
    return DrawFitting(canvas, font, text, x - rest, y, width, mode, alpha, glyphs[first].index, colour);
}

int CTextPainter::DrawCentredFitting(WCanvas& canvas, WFont* font, const char* text, int x, int y, int width,
                                     int mode, int alpha, int colour) {
    if (!text) return 3;
    if (!font) return 0;
    const std::vector<Glyph> glyphs = Split(font, text);
    // With five characters 10 wide and width 40, 53 drops the first and 43 the last; 33 fits, so
    // the middle three start at x - 15.
    size_t first = 0, last = glyphs.size();
    // Characters leave from both ends in turn until the middle fits.
    bool left = true;
    while (first < last && Sum(glyphs, first, last) + 3 >= width) {
        if (left)
            ++first;
        else
            --last;
        left = !left;
    }
    if (first >= last) return 0;
    const int rest = Sum(glyphs, first, last);
    // The last character's first byte is enough as the end, because DrawRange draws a character
    // whole.
    return DrawRange(canvas, font, text, x - rest / 2, y, glyphs[first].index, glyphs[last - 1].index, alpha, colour);
}

// ---- shadow ---------------------------------------------------------------------------------

template <class Visit>
void CShadowTextPainter::ForEachPass(Visit visit) const {
    // The step is added before each visit, so the first pass is already one step away from
    // m_shadowColor.
    int colour = m_shadowColor;
    for (int n = 1; n < 64; ++n) {
        const int dx = n * m_stepX / 256, dy = n * m_stepY / 256;
        // Passes go on while either axis is short of its depth. With steps of 255 and depths of 2
        // the offsets are 0 and 1, and the third pass, at 2, ends the loop. The limit on n ends it
        // when a step is 0 and the depth is never reached.
        if (!(dx < m_depthX || dy < m_depthY)) break;
        colour = AddSaturating(colour, m_colorStep);
        visit(dx, dy, colour);
    }
}

int CShadowTextPainter::DrawRange(WCanvas& canvas, WFont* font, const char* text, int x, int y, int from, int to,
                                  int alpha, int colour) {
    const int r = CTextPainter::DrawRange(canvas, font, text, x, y, from, to, alpha, colour);
    // The base returns 0 for a null font too; without this check a set shadow font would draw a
    // shadow with no text.
    if (r != 0 || !font) return r;
    WFont* shadow = m_shadowFont ? m_shadowFont : font;
    // The base version is called by name, since a virtual call would come back here without end.
    // It splits the text again, so the shadow advances by its own font's widths; from and to count
    // bytes and suit both fonts.
    ForEachPass([&](int dx, int dy, int shade) {
        CTextPainter::DrawRange(canvas, shadow, text, x + dx, y + dy, from, to, alpha, shade);
    });
    return 0;
}

int CShadowTextPainter::DrawShadowGlyph(WCanvas& canvas, WChar& glyph, int x, int y, int alpha, WFont* font,
                                        int code, int colour) {
    if (!font) return 3;
    const int shadowColour = colour == kDefaultColor ? m_shadowColor : colour;
    glyph.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(glyph, kDrawOpaque);
    WFont* shadowFont = m_shadowFont ? m_shadowFont : font;
    // The colour of the pass is ignored here: all passes share shadowColour.
    ForEachPass([&](int dx, int dy, int) {
        WChar shade(shadowFont, code, RgbTo565(uint32_t(shadowColour)));
        shade.SetUserData(alpha);
        canvas.SetPos(x + dx, y + dy).Draw(shade, alpha == 255 ? kDrawOpaque : kDrawBlend);
    });
    // Drawn again so that the glyph ends up on top of the passes that overlap it.
    canvas.SetPos(x, y).Draw(glyph, kDrawOpaque);
    return 0;
}

// ---- labels ---------------------------------------------------------------------------------

CTextLabelBase::CTextLabelBase(CWidget* host, int x, int y, int width, int height, CUiElement* parent,
                               uint32_t style)
    : CUiElement(host, x, y, width, height, style, parent), m_text(new char[kInitialSize]()) {}

CTextLabelBase::~CTextLabelBase() { delete[] m_text; }

void CTextLabelBase::SetStyle(uint32_t bits, int op) {
    if (op == kStyleOr) {
        // Each pair holds the bits that touch a group and the bits then cleared. Adding kLabelTop
        // (0x4) to a kLabelVCentre label matches 0x2C and clears 0x24, so the two don't stay set
        // together.
        static const uint32_t kGroups[][2] = {{0x2C, 0x24}, {0x13, 0x13}, {0x300, 0x300}, {0xC0, 0xC0}};
        for (auto& g : kGroups)
            if (bits & g[0]) m_style &= ~g[1];
    }
    CUiElement::SetStyle(bits, op);
}

int CTextLabelBase::SetText(const char* text) {
    if (!text) return 3;
    CopyTextBounded(m_text, text, m_textSize - 1, m_textSize - 1);
    // A size of 1 has room for the NUL alone.
    if (m_textSize - 1 <= 0) m_text[0] = 0;
    return 0;
}

int CTextLabelBase::CopyText(char* dst, int len) const {
    if (!dst) return 3;
    if (len <= 0) return 0;
    return CopyTextBounded(dst, m_text, len - 1 < m_textSize ? len - 1 : m_textSize, len);
}

// The recorded size never passes the buffer: a larger size gets a larger buffer, the text kept.
void CTextLabelBase::SetTextSize(int n) {
    if (n <= 0) return;
    // The buffer never shrinks: going from 20 to 8 and back to 15 allocates nothing, but the text
    // stays cut at 7 bytes.
    if (n > m_bufferSize) {
        char* grown = new char[size_t(n)]();
        memcpy(grown, m_text, size_t(m_bufferSize));
        delete[] m_text;
        m_text = grown;
        m_bufferSize = n;
    }
    m_textSize = n;
    m_text[n - 1] = 0;
}

CTextLabel::CTextLabel(CWidget* host, WFont* font, int x, int y, int width, int height, CUiElement* parent,
                       uint32_t style)
    : CTextLabel(new CTextPainter(font), host, x, y, width, height, parent, style) {}

CTextLabel::CTextLabel(CTextPainter* painter, CWidget* host, int x, int y, int width, int height, CUiElement* parent,
                       uint32_t style)
    : CTextLabelBase(host, x, y, width, height, parent, style), m_painter(painter) {}

// CColorSource's virtual destructor lets this delete a shadow painter correctly as well.
CTextLabel::~CTextLabel() { delete m_painter; }

int CTextLabel::Draw(WCanvas& canvas, int, int alpha) {
    WFont* font = m_painter->GetFont();
    if (!font) return 3;
    // m_text is open to writers outside the class, so the end is set again before the painter
    // measures it.
    m_text[m_textSize - 1] = 0;
    const int x = GetScreenX(), y0 = GetScreenY();
    const int w = m_rect.m_width, h = m_rect.m_height;
    const int H = font->GetHeight();
    const uint32_t s = m_style;
    // The frame takes the painter's colour, not m_textColor, and comes before the height test, so
    // it shows even when the text doesn't fit.
    if (s & kLabelFrame) {
        const WPixel frame = RgbTo565(uint32_t(m_painter->GetColor()));
        WLine across(w, 0, frame), down(0, h, frame);
        canvas.SetPos(x, y0).Draw(across);
        canvas.SetPos(x, y0 + h).Draw(across);
        canvas.SetPos(x, y0).Draw(down);
        canvas.SetPos(x + w, y0).Draw(down);
    }
    int y;
    if (s & kLabelVCentre)
        y = (s & kLabelTight) ? y0 + h / 2 : y0 + h / 2 - H / 2;
    else if (!(s & kLabelTop))
        y = (s & kLabelTight) ? y0 + h - H : y0 + h - H - H / 4;
    else
        y = (s & kLabelTight) ? y0 : y0 + H / 4;
    // With a font height of 16, text at the top without kLabelTight starts at 4 and ends at 20, so
    // the label must be at least 24 high.
    if (y + H > y0 + h - H / 4) return 0;
    const int mode = (s & kLabelOpaque) ? 0 : 1;
    const bool whole = (s & kLabelWhole) != 0;
    // Left wins when both side bits are set; neither means centred. The 3 pixels of the start are
    // the ones the fitting test spares, so a cut text ends inside the rectangle.
    if (s & kLabelLeft) {
        const int tx = x + 3;
        return whole ? m_painter->DrawLeft(canvas, font, m_text, tx, y, mode, alpha, m_textColor)
                     : m_painter->DrawFitting(canvas, font, m_text, tx, y, w, mode, alpha, 0, m_textColor);
    }
    if (s & kLabelRight) {
        const int tx = (s & kLabelTight) ? x + w : x + w - 3;
        return whole ? m_painter->DrawRight(canvas, font, m_text, tx, y, mode, alpha, m_textColor)
                     : m_painter->DrawRightFitting(canvas, font, m_text, tx, y, w, mode, alpha, m_textColor);
    }
    const int tx = x + w / 2;
    return whole ? m_painter->DrawCentred(canvas, font, m_text, tx, y, mode, alpha, m_textColor)
                 : m_painter->DrawCentredFitting(canvas, font, m_text, tx, y, w, mode, alpha, m_textColor);
}

CShadowLabel::CShadowLabel(CWidget* host, WFont* font, WFont* shadowFont, int x, int y, int width, int height,
                           CUiElement* parent, uint32_t style)
    : CTextLabel(new CShadowTextPainter(font, shadowFont), host, x, y, width, height, parent, style) {}

int CImageLabel::Draw(WCanvas& canvas, int, int alpha) {
    if (!m_picture || !m_picture->m_sprite.IsValid()) return 3;
    // A picture wider than the rectangle gets a negative margin and hangs over both sides: 60 in
    // 40 starts at -10, before its offset.
    const int x = GetScreenX() + (m_rect.m_width - m_picture->m_width) / 2 + m_picture->m_offsetX;
    const int y = GetScreenY() + (m_rect.m_height - m_picture->m_height) / 2 + m_picture->m_offsetY;
    m_picture->m_sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(m_picture->m_sprite, alpha == 255 ? kDrawOpaque : kDrawBlend);
    return 0;
}

// ---- colour pulse ---------------------------------------------------------------------------

void CColorPulse::Start() {
    // A second start must not save a colour that is already part way through the glow.
    if (m_running) return;
    m_savedColor = GetColor();
    m_running = 1;
    m_rising = 1;
    m_counter = 0;
}

void CColorPulse::Stop() {
    if (!m_running) return;
    SetColor(m_savedColor);
    m_running = 0;
}

void CColorPulse::Step() {
    // The turn comes before the change, so with a period of 16 the first rise has 15 steps and the
    // 16th already falls.
    if (++m_counter >= m_period) {
        m_counter = 0;
        m_rising = m_rising ? 0 : 1;
    }
    const int colour = GetColor();
    int out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int c = (colour >> shift) & 0xFF;
        // Clamping loses the exact value (254 rises to 255, then falls to 251), so Stop restores
        // the saved colour instead of relying on the steps to cancel out.
        c = m_rising ? (c + 4 > 255 ? 255 : c + 4) : (c - 4 < 0 ? 0 : c - 4);
        out |= c << shift;
    }
    SetColor(out);
}

void CreateEngineFont(WFont** fontSlot, HFONT* hfontSlot, int height, int width, int weight, int engineParam,
                      int engineSize, const char* face, uint32_t charSet, int escapement, int orientation,
                      uint32_t italic, uint32_t underline, uint32_t strikeOut, int outPrecision, int clipPrecision,
                      int quality, int pitchAndFamily) {
    // The same making as the font cache's entries.
    CreateCachedFont(fontSlot, hfontSlot, height, width, weight, engineParam, engineSize, face, charSet, escapement,
                     orientation, italic, underline, strikeOut, outPrecision, clipPrecision, quality, pitchAndFamily);
}
