/*
 * Turns mouse events into button states and draws each state as a picture frame with a caption, or
 * as a line of coloured text. Loading a picture sets the button's size, and the caption is centred
 * afterwards to fit it. Each draw through a window stores the origin it was given, and the leave
 * test later uses that origin to find the button again. Three globals, one per button class,
 * remember the lit button; taking the hover returns the others to normal.
 */
#include "client/ui/button.h"

#include <cstdio>
#include <cstring>

#include "client/ui/coloured_text.h"
#include "client/ui/draw_guard.h"
#include "client/ui/font_cache.h"
#include "client/ui/text_target.h"
#include "platform/engine/canvas.h"
#include "platform/engine/gdi_font.h"

// These pointers own nothing. Each class's destructor sets its own one to null when it points at
// the dying button; without that, the next mouse move would call a deleted object.
CImageButton* g_hoveredImageButton = nullptr;
CMultiImageButton* g_hoveredMultiImageButton = nullptr;
CTextButton* g_hoveredTextButton = nullptr;

namespace {

constexpr const char* kMissingStrip = "menu/share/close.tca";
constexpr const char* kMissingPicture = "menu/pic/01.tcb";

// The next character of a caption or text: a byte of 0x80 or more with a byte after it makes
// a double-byte code, anything else is one byte (as a signed value, as the glyph maker takes it).
int NextCode(const char* text, int length, int* pos) {
    const uint8_t b = uint8_t(text[*pos]);
    if (b >= 0x80 && *pos + 1 < length) {
        // The first byte is the high one: 0xB0 followed by 0xA1 gives 0xB0A1 and moves the
        // position by two. A byte of 0x80 or more at the very end has no partner and takes the
        // one-byte path.
        const int code = b << 8 | uint8_t(text[*pos + 1]);
        *pos += 2;
        return code;
    }
    *pos += 1;
    return int(int8_t(b));
}

void PrepareSpacing(WFont* font) {
    if (font) font->m_drawCounter = font->m_spacing + 1;
}

}  // namespace

int ButtonFrameFor(int state, int count) {
    // The sum runs from 4 to 10, so it is never negative: state 1 gives 8 and frame 0, state 0
    // gives 7 and frame 3, state -1 gives 6 and frame 2.
    int frame = ((state % 4) + 7) % 4;  // (state + 3) mod 4, also for out-of-range states
    // With three frames, the disabled state's frame 3 becomes 2, the pressed picture. A count of 0
    // leaves the frame as it is, so the draw methods still have to compare it with their count.
    if (count > 0 && frame > count - 1) frame = count - 1;
    return frame;
}

// ---- CButtonBase ------------------------------------------------------------------------------

CButtonBase::CButtonBase(void* parent, int x, int y, int width, int height, const char* caption, const char* face,
                         int weight, int fontHeight, int fontWidth, int vertical, int engineParam)
    : CControl(parent, x, y, width, height) {
    if (!caption) return;
    m_vertical = vertical;
    // strnlen stops at 30, so a caption without a zero in its first 30 bytes is dropped whole, not
    // shortened. One of 29 bytes still leaves the array's last zero in place as its end.
    const size_t length = strnlen(caption, kCaptionSize);
    if (length >= 1 && length < size_t(kCaptionSize)) {
        std::memcpy(m_caption, caption, length);
        m_captionLength = int(length);
    }
    CFontDesc desc;
    desc.m_height = fontHeight;
    desc.m_width = fontWidth;
    desc.m_weight = weight;
    desc.m_engineParam = engineParam;
    if (face) desc.SetFace(face);
    SetFont(desc);
}

// Changes the font pointer alone. The caption offsets and glyph height still belong to the earlier
// font until LayoutCaption runs again.
bool CButtonBase::SetFont(const CFontDesc& desc) {
    m_font = g_fontCache.GetFont(desc);
    return m_font != nullptr;
}

// The index is the frame number, not the state: 0 normal, 1 hover, 2 pressed, 3 disabled.
// CTextButton::SetColors orders its four by state instead.
void CButtonBase::SetStateColors(int frame0, int frame1, int frame2, int frame3) {
    m_captionColour[0] = frame0;
    m_captionColour[1] = frame1;
    m_captionColour[2] = frame2;
    m_captionColour[3] = frame3;
}

void CButtonBase::SetStateColor(int frame, int colour) {
    if (frame >= 0 && frame < 4) m_captionColour[frame] = colour;
}

// Needs the button's final width and height. Without a font or a caption the old offsets stay.
void CButtonBase::LayoutCaption() {
    if (!m_font || m_caption[0] == 0) return;
    m_glyphHeight = m_font->GetHeight();
    m_halfGlyph = m_glyphHeight / 2;
    const int length = int(strnlen(m_caption, kCaptionSize - 1));
    int textWidth = 0, textHeight = 0;
    if (!m_vertical) {
        textHeight = m_glyphHeight;
        for (int p = 0; p < length;) {
            const int at = p;
            const int code = NextCode(m_caption, length, &p);
            // A two-byte character counts as two half glyphs without being measured. With a glyph
            // height of 12, four of them make 48 pixels, and in a button 60 wide the caption
            // starts at (60 - 48) / 2 = 6.
            textWidth += p - at == 2 ? 2 * m_halfGlyph : WChar(m_font, code, 0).GetWidth();
        }
    } else {
        int n = 0;
        // n counts characters, not bytes. Three characters of height 12 take (12 + 2) * 3 = 42
        // pixels, which includes the gap after the last one.
        for (int p = 0; p < length; ++n) NextCode(m_caption, length, &p);
        textHeight = (m_glyphHeight + 2) * n;
        textWidth = m_halfGlyph;
    }
    if (textWidth > m_width) textWidth = m_width;
    if (textHeight > m_height) textHeight = m_height;
    m_captionX = (m_width - textWidth) / 2;
    m_captionY = (m_height - textHeight) / 2;
    if (m_captionX < 0) m_captionX = 0;
    if (m_captionY < 0) m_captionY = 0;
}

void CButtonBase::DrawCaption(WCanvas& canvas, int x, int y) {
    if (m_imageMissing || m_caption[0] == 0 || !m_font) return;
    PrepareSpacing(m_font);
    const int length = int(strnlen(m_caption, kCaptionSize - 1));
    // m_frame comes from BeginButtonDraw, which has to run first; otherwise the colour and the
    // pressed shift would follow the previous draw.
    const int frame = m_frame >= 0 && m_frame < 4 ? m_frame : 0;
    const WPixel colour = RgbTo565(uint32_t(m_captionColour[frame]));
    const int shift = m_frame == m_pressedFrame ? 1 : 0;
    int penX = x + m_captionX, penY = y + m_captionY;
    // A caption is the same text every frame: its glyphs go down as prepared runs (a vertical
    // caption's glyphs each start a run of their own).
    CEngineTextTarget target(&canvas);
    CGlyphRun run(target, m_font, false);
    for (int p = 0; p < length;) {
        const int code = NextCode(m_caption, length, &p);
        const int advance = run.Draw(unsigned(code), colour, penX + shift, penY + shift);
        if (!m_vertical) {
            penX += advance;
        } else {
            penX = x + m_captionX;
            penY += m_glyphHeight + 2;
        }
    }
}

void CButtonBase::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    m_redrawAll = 1;
}

void CButtonBase::SetTooltip(const char* text) {
    std::memset(m_tooltip, 0, sizeof m_tooltip);
    if (text) std::memcpy(m_tooltip, text, strnlen(text, sizeof m_tooltip - 1));
}

// Enabling also takes a lit or pressed button back to normal; it lights again on the next
// mouse-over. The hover globals are not touched.
void CButtonBase::SetEnabled(bool enabled) {
    m_state = enabled ? kButtonNormal : kButtonDisabled;
    m_redrawAll = 1;
}

// Only a normal button lights up: a pressed one stays pressed while the mouse moves on it, and a
// disabled one stays disabled. The hover is taken in each case.
int CButtonBase::OnMouseOver(WPARAM, LPARAM) {
    if (m_state == kButtonNormal) m_state = kButtonHover;
    MarkChanged();
    TakeHoverOfKind();
    return 0;
}

int CButtonBase::OnMouseLeave(WPARAM, LPARAM) {
    // Disabled is 0 and so below normal, which keeps a leave from enabling the button.
    if (m_state > kButtonNormal) m_state = kButtonNormal;
    MarkChanged();
    return 0;
}

int CButtonBase::OnPress(WPARAM, LPARAM) {
    if (m_state > kButtonDisabled) {
        m_state = kButtonPressed;
        // Remembered before the click runs: the click may open a page whose buttons lie here.
        TakeHoverOfKind();
        // The button is written to after the callback returns, so a callback must not delete the
        // button it belongs to.
        if (m_onClick) m_onClick();
    }
    MarkChanged();
    return 0;
}

int CButtonBase::OnRelease(WPARAM, LPARAM) {
    if (m_state > kButtonDisabled) {
        m_state = kButtonHover;
        TakeHoverOfKind();
    }
    MarkChanged();
    return 0;
}

void CButtonBase::TakeHoverOfKind() {
    if (m_kind == Kind::Image) TakeHover(static_cast<CImageButton*>(this));
    if (m_kind == Kind::MultiImage) TakeHover(static_cast<CMultiImageButton*>(this));
}

int CButtonBase::BeginButtonDraw(WCanvas& canvas, int ox, int oy, int state, int count) {
    canvas.SetChange(m_redrawAll);
    if (ox != m_lastDrawX || oy != m_lastDrawY) {
        canvas.SetChange(1);
        m_redrawAll = 1;
    }
    // StillHolds builds the button's rectangle from these two values, since the button itself
    // knows only its place within the window.
    m_lastDrawX = ox;
    m_lastDrawY = oy;
    const int frame = ButtonFrameFor(state, count);
    if (frame >= 0 && frame <= 3) m_frame = frame;
    return frame;
}

// ---- CImageButton -----------------------------------------------------------------------------

CImageButton::CImageButton(void* parent, int x, int y, int width, int height, const char* caption, const char* face,
                           int weight, int fontHeight, int fontWidth, int vertical, int engineParam)
    : CButtonBase(parent, x, y, width, height, caption, face, weight, fontHeight, fontWidth, vertical, engineParam) {
    m_kind = Kind::Image;
}

CImageButton::~CImageButton() {
    if (g_hoveredImageButton == this) g_hoveredImageButton = nullptr;
}

void CImageButton::SetImage(const char* path) {
    m_strip.LoadTca(path, 0, 0);
    // The same test is repeated below because the substitute strip can fail to load too; the
    // button then keeps the size it had and draws no picture.
    if (!m_strip.m_frames || m_strip.m_frameCount <= 0) {
        m_imageMissing = 1;
        m_strip.LoadTca(kMissingStrip, 0, 0);
    }
    if (m_strip.m_frames && m_strip.m_frameCount > 0) {
        m_width = m_strip.m_frames[0].GetW();
        m_height = m_strip.m_frames[0].GetH();
    }
    LayoutCaption();
}

int CImageButton::Draw(WCanvas& canvas, int ox, int oy, int alpha) {
    CDrawGuard guard(&canvas, &m_drawDepth, &m_redrawAll);
    const int frame = BeginButtonDraw(canvas, ox, oy, m_state, m_strip.m_frameCount);
    DrawCaption(canvas, ox + m_x, oy + m_y);
    if (m_strip.m_frames && frame >= 0 && frame < m_strip.m_frameCount) {
        CPooledSprite& sprite = m_strip.m_frames[frame];
        // The caller's alpha counts only for a button marked translucent. Others get 255 on every
        // draw, which also replaces a value left by an earlier one.
        sprite.SetUserData(m_translucent ? alpha : 255);
        canvas.SetPos(ox + m_x, oy + m_y).Draw(sprite, kDrawBlend);
    }
    m_changed = 0;
    return 0;
}

int CImageButton::DrawPlain(WCanvas& canvas) {
    const int frame = ButtonFrameFor(m_state, m_strip.m_frameCount);
    if (m_strip.m_frames && frame >= 0 && frame < m_strip.m_frameCount)
        canvas.SetPos(m_x, m_y).Draw(m_strip.m_frames[frame], kDrawBlend);
    return 0;
}

// ---- CMultiImageButton ------------------------------------------------------------------------

CMultiImageButton::CMultiImageButton(void* parent, int x, int y, int width, int height, int count,
                                     const char* caption, const char* face, int weight, int fontHeight,
                                     int fontWidth, int vertical, int engineParam)
    : CButtonBase(parent, x, y, width, height, caption, face, weight, fontHeight, fontWidth, vertical, engineParam) {
    m_kind = Kind::MultiImage;
    if (count <= 0) return;
    m_count = count;
    m_images = new CPicture[size_t(count)];
}

CMultiImageButton::~CMultiImageButton() {
    if (g_hoveredMultiImageButton == this) g_hoveredMultiImageButton = nullptr;
    delete[] m_images;
}

void CMultiImageButton::SetImages(const char* basePath) {
    if (!m_images || !basePath) return;
    for (int i = 0; i < m_count; ++i) {
        char path[260];
        // File numbers start at 1 and frames at 0, so 1.tcb is the normal picture, 2.tcb hover,
        // 3.tcb pressed and 4.tcb disabled.
        std::snprintf(path, sizeof path, "%s/%d.tcb", basePath, i + 1);
        CPicture& picture = m_images[i];
        picture.LoadTcb(path, 0, 0);
        if (!picture.m_data || !picture.m_sprite.IsValid()) {
            m_imageMissing = 1;
            picture.LoadTcb(kMissingPicture, 0, 0);
        }
    }
    if (m_images[0].m_sprite.IsValid()) {
        m_width = m_images[0].m_width;
        m_height = m_images[0].m_height;
    }
    LayoutCaption();
}

int CMultiImageButton::Draw(WCanvas& canvas, int ox, int oy, int alpha) {
    CDrawGuard guard(&canvas, &m_drawDepth, &m_redrawAll);
    const int frame = BeginButtonDraw(canvas, ox, oy, m_state, m_count);
    DrawCaption(canvas, ox + m_x, oy + m_y);
    if (m_images && frame >= 0 && frame < m_count) {
        WSprite& sprite = m_images[frame].m_sprite;
        sprite.SetUserData(m_translucent ? alpha : 255);
        canvas.SetPos(ox + m_x, oy + m_y).Draw(sprite, kDrawBlend);
    }
    m_changed = 0;
    return 0;
}

int CMultiImageButton::DrawPlain(WCanvas& canvas) {
    const int frame = ButtonFrameFor(m_state, m_count);
    if (m_images && frame >= 0 && frame < m_count) canvas.SetPos(m_x, m_y).Draw(m_images[frame].m_sprite, kDrawBlend);
    return 0;
}

// ---- CTextButton ------------------------------------------------------------------------------

bool TextButtonLetterColour(char letter, int* colour) {
    static const struct {
        char letter;
        int colour;
    } kLetters[] = {{'B', 0x0000FF}, {'C', 0x00FFFF}, {'G', 0x00FF00}, {'K', 0x7F7F7F}, {'M', 0xFF00FF},
                    {'R', 0xFF0000}, {'W', 0xFFFFFF}, {'Y', 0xFFFF00}, {'b', 0x00007F}, {'c', 0x007F7F},
                    {'g', 0x007F00}, {'k', 0x000000}, {'m', 0x7F007F}, {'p', 0xF076FC}, {'r', 0x7F0000},
                    {'w', 0xBFBFBF}, {'y', 0x7F7F00}};
    for (const auto& l : kLetters)
        if (l.letter == letter) {
            *colour = l.colour;
            return true;
        }
    // The colour is left alone here. SetText relies on that: an unknown letter after ESC is
    // dropped with it, and the colour stays as it was.
    return false;
}

CTextButton::CTextButton(void* parent, int x, int y, int width, int height) : CControl(parent, x, y, width, height) {
    // This font belongs to the button, unlike the cached font of the captioned buttons, so the
    // destructor has to release both the engine font and the GDI handle.
    m_hfont = CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);
}

CTextButton::~CTextButton() {
    if (g_hoveredTextButton == this) g_hoveredTextButton = nullptr;
    m_font.Destroy();
    DeleteObject(m_hfont);
}

void CTextButton::SetText(const char* text) {
    // White comes back with each new text, so a colour letter from the old text does not linger.
    // It also overwrites the normal colour given to SetColors, so a colour set there lasts only
    // when SetColors is called after SetText.
    m_colour[kButtonNormal] = 0xFFFFFF;
    m_redrawAll = 1;
    std::memset(m_text, 0, sizeof m_text);
    if (!text) return;
    const size_t length = strnlen(text, kTextSize - 1);
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        if (uint8_t(c) == kEsc) {
            if (i + 1 >= length) break;  // a lone ESC at the end ends the text
            // ESC, 'R' and "Quit" store "Quit" and make the normal colour 0xFF0000. The button has
            // one colour per state, so a letter in the middle of the text colours the whole line.
            TextButtonLetterColour(text[i + 1], &m_colour[kButtonNormal]);
            ++i;
            continue;
        }
        m_text[out++] = c;
    }
}

void CTextButton::SetColors(int disabled, int normal, int hover, int pressed) {
    m_colour[0] = disabled;
    m_colour[1] = normal;
    m_colour[2] = hover;
    m_colour[3] = pressed;
    m_redrawAll = 1;
}

void CTextButton::SetEnabled(bool enabled) {
    m_state = enabled ? kButtonNormal : kButtonDisabled;
    m_redrawAll = 1;
}

int CTextButton::OnMouseOver(WPARAM, LPARAM) {
    if (m_state == kButtonNormal) m_state = kButtonHover;
    m_redrawAll = 1;
    m_changed = 1;
    TakeHover(this);
    return 0;
}

int CTextButton::OnMouseLeave(WPARAM, LPARAM) {
    if (m_state > kButtonNormal) m_state = kButtonNormal;
    m_redrawAll = 1;
    m_changed = 1;
    return 0;
}

int CTextButton::OnPress(WPARAM, LPARAM) {
    if (m_state > kButtonDisabled) {
        m_state = kButtonPressed;
        TakeHover(this);
    }
    // Stands outside the state test, unlike in CButtonBase::OnPress, so it runs for a disabled
    // button too. The marks below are written after it, so the callback must not delete the
    // button.
    if (m_onClick) m_onClick();
    m_redrawAll = 1;
    m_changed = 1;
    return 0;
}

int CTextButton::OnRelease(WPARAM, LPARAM) {
    if (m_state > kButtonDisabled) {
        m_state = kButtonHover;
        TakeHover(this);
    }
    m_redrawAll = 1;
    m_changed = 1;
    return 0;
}

int CTextButton::DrawAt(WCanvas& canvas, int ox, int oy) {
    canvas.SetChange(1);
    PrepareSpacing(&m_font);
    m_lastDrawX = ox;
    m_lastDrawY = oy;
    const int state = m_state >= 0 && m_state < 4 ? m_state : kButtonNormal;
    const WPixel colour = RgbTo565(uint32_t(m_colour[state]));
    const int shift = state == kButtonPressed ? 1 : 0;
    int penX = ox + m_x + shift;
    const int penY = oy + m_y + (m_height - m_font.GetHeight()) / 2 + shift;
    const int length = int(strnlen(m_text, kTextSize - 1));
    int shown = length;
    // m_visibleLength starts at 0, so a button whose owner never sets it shows its text only while
    // hovered. A negative value counts as 0, and one beyond the end shows the whole text.
    if (state != kButtonHover && m_visibleLength < shown) shown = m_visibleLength < 0 ? 0 : m_visibleLength;
    for (int p = 0; p < shown;) {
        const int code = NextCode(m_text, shown, &p);
        WChar glyph(&m_font, code, colour);
        canvas.SetPos(penX, penY).Draw(glyph, kDrawGlyph);
        penX += glyph.GetWidth();
    }
    m_changed = 0;
    if (!canvas.IsAllChanged()) canvas.SetChange(0);
    return 0;
}

int CTextButton::Draw(WCanvas& canvas) {
    CDrawGuard guard(&canvas, &m_drawDepth, &m_redrawAll);
    return DrawAt(canvas, 0, 0);
}

// ---- hover leave ------------------------------------------------------------------------------

namespace {

// The rectangle where a button was last drawn, edges excluded as in the windows' hit test.
bool StillHolds(const CControl& c, int x, int y) {
    // The tested point is not relative to the window, but m_x and m_y are, hence the stored
    // origin. With the window at (100, 50) and a button of 60 by 20 at (10, 10), x from 111 to 169
    // and y from 61 to 79 are inside.
    const int left = c.m_lastDrawX + c.m_x, top = c.m_lastDrawY + c.m_y;
    return x > left && x < left + c.m_width && y > top && y < top + c.m_height;
}

}  // namespace

namespace {

// Returns every remembered button other than `keep` to normal and forgets it.
void LeaveAllBut(const void* keep) {
    // The button passed as keep is left as it is, so repeated moves over one button do not switch
    // it off and on.
    if (g_hoveredMultiImageButton && g_hoveredMultiImageButton != keep) {
        CMultiImageButton* b = g_hoveredMultiImageButton;
        g_hoveredMultiImageButton = nullptr;
        b->OnMouseLeave(0, 0);
    }
    if (g_hoveredImageButton && g_hoveredImageButton != keep) {
        CImageButton* b = g_hoveredImageButton;
        g_hoveredImageButton = nullptr;
        b->OnMouseLeave(0, 0);
    }
    if (g_hoveredTextButton && g_hoveredTextButton != keep) {
        CTextButton* b = g_hoveredTextButton;
        g_hoveredTextButton = nullptr;
        b->OnMouseLeave(0, 0);
    }
}

}  // namespace

// LeaveAllBut must still see the old pointer, so the global is overwritten only afterwards;
// otherwise the previous button of this class would stay lit.
void TakeHover(CImageButton* button) {
    LeaveAllBut(button);
    g_hoveredImageButton = button;
}

void TakeHover(CMultiImageButton* button) {
    LeaveAllBut(button);
    g_hoveredMultiImageButton = button;
}

void TakeHover(CTextButton* button) {
    LeaveAllBut(button);
    g_hoveredTextButton = button;
}

void LeaveHoveredButtons(int x, int y) {
    const LPARAM point = MAKELPARAM(x, y);
    if (g_hoveredMultiImageButton && !StillHolds(*g_hoveredMultiImageButton, x, y)) {
        g_hoveredMultiImageButton->OnMouseLeave(0, point);
        g_hoveredMultiImageButton = nullptr;
    }
    if (g_hoveredImageButton && !StillHolds(*g_hoveredImageButton, x, y)) {
        g_hoveredImageButton->OnMouseLeave(0, point);
        g_hoveredImageButton = nullptr;
    }
    if (g_hoveredTextButton && !StillHolds(*g_hoveredTextButton, x, y)) {
        g_hoveredTextButton->OnMouseLeave(0, point);
        g_hoveredTextButton = nullptr;
    }
}
