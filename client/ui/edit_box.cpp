/*
 * Edits one line of GBK bytes in a fixed, zero-terminated buffer and draws the part from
 * m_firstVisible on. OnKeyDown and OnChar pass keys to the editing methods and do nothing while
 * m_focused is 0; typed and pasted bytes both go through InsertChar, where the limits apply. The
 * caret and the first visible character are byte offsets, so moves step by whole characters to
 * keep them off trail bytes. Edits set m_redrawAll, and drawing also advances the blink.
 */
#include "client/ui/edit_box.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/ui/coloured_text.h"
#include "client/ui/line_scroll.h"
#include "client/ui/line_selection.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clipboard.h"

char g_editBoxLine[256] = {};

namespace {

constexpr int kFontHeight = 15;
constexpr int kPasteMax = 251;
constexpr int kBlockAlpha = 130;
constexpr int kCaretLine = 8;

}  // namespace

CEditBox::CEditBox(void* parent, int x, int y, int width, int height, int limit)
    : CControl(parent, x, y, width, height) {
    m_hfont = CreateFontA(kFontHeight, 7, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);
    // Layouts use the requested height when the font could not be made, so nothing divides by 0.
    if (m_font.IsValid() && m_font.GetHeight() > 0) m_glyphHeight = m_font.GetHeight();
    // A cell is half a glyph height wide: width 120 with height 15 gives 2 * 120 / 15 = 16 cells,
    // and 105 usable pixels.
    m_fitCount = 2 * width / m_glyphHeight;
    m_usableWidth = width - m_glyphHeight;
    // Any positive argument is stored as 256, whatever its size; InsertChar lowers that to 255 to
    // keep room for the closing zero.
    m_limit = limit > 0 ? kTextSize : limit;
    m_highlight.Create(8, 16);
    m_highlight.Clear(0);
}

CEditBox::~CEditBox() {
    m_font.Destroy();
    m_highlight.Destroy();
    DeleteObject(m_hfont);
}

int CEditBox::Length() const { return int(strnlen(m_text, kTextSize - 1)); }

void CEditBox::Clear() {
    ClearText();
    m_blink = 0;
}

void CEditBox::ClearText() {
    std::memset(m_text, 0, sizeof m_text);
    m_caret = 0;
    m_firstVisible = 0;
    m_redrawAll = 1;
}

// A maximum of 0 or less means no maximum. With 500 as the maximum, "730" becomes "500". The caret
// is not touched, so the caller must place it afterwards.
void CEditBox::ClampNumeric() {
    if (m_numeric != 1 || m_numericMax <= 0) return;
    const int length = Length();
    int value = 0;
    if (ReadDecimal(m_text, m_text + length, &value) && value > m_numericMax)
        std::snprintf(m_text, sizeof m_text, "%d", m_numericMax);
}

void CEditBox::SetText(const char* text) {
    std::memset(m_text, 0, sizeof m_text);
    if (text) CopyTextCut(m_text, sizeof m_text, text);
    m_firstVisible = 0;
    ClampNumeric();
    m_caret = Length();
    m_redrawAll = 1;
}

void CEditBox::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    m_redrawAll = 1;
}

// A lead byte with nothing after it counts as one byte, and the end of the text as 0, so a walk by
// CharBytes never steps past the length.
int CEditBox::CharBytes(int pos, int length) const {
    if (pos >= length) return 0;
    return IsLeadByte(uint8_t(m_text[pos])) && pos + 1 < length ? 2 : 1;
}

// Walks from the start because in GBK a trail byte can have the same value as a lead byte, so a
// byte alone does not tell which it is. A walk that jumps over pos means pos is a trail byte.
int CEditBox::CharKind(int pos) const {
    const int length = Length();
    int i = 0;
    while (i < pos && i < length) i += CharBytes(i, length);
    if (i > pos) return -1;
    return CharBytes(pos, length) == 2 ? 0 : 1;
}

// Also walks from the start. For "a" followed by a double-byte character, position 3 gives 1 and
// position 1 gives 0; position 0 stays 0.
int CEditBox::PrevCharStart(int pos) const {
    const int length = Length();
    int i = 0, prev = 0;
    while (i < pos && i < length) {
        prev = i;
        i += CharBytes(i, length);
    }
    return prev;
}

int CEditBox::CharWidth(int pos, int length) const {
    const int bytes = CharBytes(pos, length);
    if (bytes == 0) return 0;
    WFont* font = const_cast<WFont*>(&m_font);
    // A double-byte character takes two stars, matching what DrawText draws in password mode.
    if (m_password) return bytes * WChar(font, '*', 0).GetWidth();
    if (bytes == 2) return m_glyphHeight;
    return WChar(font, uint8_t(m_text[pos]), 0).GetWidth();
}

int CEditBox::WalkBack(int pos, int floor) const {
    const int length = Length();
    // The character at pos shows; at the end the last one, with the caret after it.
    const int last = pos < length ? pos : PrevCharStart(length);
    return FirstShownFor(last, 0, floor, m_usableWidth, [&](int i) {
        const int prev = PrevCharStart(i);
        return LineUnit{prev, CharWidth(prev, length)};
    });
}

int CEditBox::FirstVisibleFor(int pos) const {
    if (pos < 0 || pos > Length()) return 0;
    const int first = WalkBack(pos, 0);
    // When all the text up to pos fits, the view goes back to the start.
    return first < 0 ? 0 : first;
}

// Only moves the view forward, since the current first character is the floor. A caret left of the
// view is ignored here; Left and Backspace pull the view back themselves.
void CEditBox::ScrollToCaret(int pos) {
    if (pos < 0 || pos > Length() || pos < m_firstVisible) return;
    const int first = WalkBack(pos, m_firstVisible);
    if (first >= 0) m_firstVisible = first;
}

// Counts bytes, not characters, before the one whose right edge reaches `pixels`. With 7-pixel
// glyphs and 20 pixels the sums run 7, 14, 21, so the result is 2. If the text ends first the
// whole length comes back, which OnLButtonDown cuts to the end of the text.
int CEditBox::CharsFitting(int start, int pixels) const {
    const int length = Length();
    if (start < 0 || start > length || pixels < 0 || pixels > m_usableWidth) return 0;
    int sum = 0;
    for (int p = start; p < length;) {
        sum += CharWidth(p, length);
        if (sum >= pixels) return p - start;
        p += CharBytes(p, length);
    }
    return length;
}

void CEditBox::Home() {
    m_caret = 0;
    m_firstVisible = 0;
    m_redrawAll = 1;
}

void CEditBox::End() {
    m_caret = Length();
    m_firstVisible = FirstVisibleFor(m_caret);
    m_redrawAll = 1;
}

void CEditBox::Left() {
    m_selectAll = 0;
    if (m_caret > 0) m_caret = PrevCharStart(m_caret);
    if (m_caret < m_firstVisible) m_firstVisible = m_caret;
    m_redrawAll = 1;
}

void CEditBox::Right() {
    m_selectAll = 0;
    const int length = Length();
    if (m_caret < length) m_caret += CharBytes(m_caret, length);
    if (m_caret > length) m_caret = length;
    ScrollToCaret(m_caret);
    m_redrawAll = 1;
}

void CEditBox::Backspace() {
    m_selectAll = 0;
    const int length = Length();
    if (m_caret <= 0 || m_caret > length) return;
    // A double-byte character before the caret goes whole.
    const int start = PrevCharStart(m_caret);
    // The extra byte carries the closing zero along. For "abc" with the caret at 2, two bytes move
    // to offset 1 and leave "ac".
    std::memmove(m_text + start, m_text + m_caret, size_t(length - m_caret) + 1);
    m_caret = start;
    if (m_caret < m_firstVisible) m_firstVisible = m_caret;
    m_redrawAll = 1;
}

void CEditBox::Delete() {
    m_selectAll = 0;
    const int length = Length();
    if (m_caret < 0 || m_caret >= length) return;
    const int bytes = CharBytes(m_caret, length);
    std::memmove(m_text + m_caret, m_text + m_caret + bytes, size_t(length - m_caret - bytes) + 1);
    m_redrawAll = 1;
}

// Takes one byte at a time, so a double-byte character arrives in two calls. A refused byte leaves
// the text and caret as they were.
void CEditBox::InsertChar(uint8_t byte) {
    if (m_numeric == 1 && (byte < '0' || byte > '9')) return;
    int limit = m_limit > 0 ? m_limit : m_fitCount;
    if (limit >= kTextSize) limit = kTextSize - 1;
    const int length = Length();
    if (length >= limit) return;
    // A caret outside the text would make the move below run with a bad size, so it goes to the
    // end.
    if (m_caret < 0 || m_caret > length) m_caret = length;
    // The second byte of a double-byte character whose first byte was just taken: refusing it
    // would leave half a character behind.
    const bool trailOfTyped = m_caret > 0 && m_caret == length && IsLeadByte(uint8_t(m_text[m_caret - 1])) &&
                              CharKind(m_caret - 1) == 1;
    if (!trailOfTyped && byte > 0x80) {
        // Near the limit a double-byte character is refused; one always needs room for both.
        const bool beforeSingle = m_caret == length || CharKind(m_caret) == 1;
        // With limit 16 and the caret at the end, a first byte is taken at length 13, making 15
        // with its second, and refused at length 14.
        if ((length >= limit - 2 && beforeSingle) || length >= limit - 1) return;
    }
    std::memmove(m_text + m_caret + 1, m_text + m_caret, size_t(length - m_caret) + 1);
    m_text[m_caret] = char(byte);
    ++m_caret;
    m_firstVisible = FirstVisibleFor(m_caret);
    m_redrawAll = 1;
    if (m_numeric == 1 && m_numericMax > 0) {
        int value = 0;
        if (ReadDecimal(m_text, m_text + Length(), &value) && value > m_numericMax) {
            std::snprintf(m_text, sizeof m_text, "%d", m_numericMax);
            // The maximum can be shorter than what was typed, as when "00501" becomes "500", so
            // the caret must be placed again.
            End();
        }
    }
}

// Every byte passes InsertChar's checks, so the digit filter, the length limit and the numeric
// maximum hold for pasted text too.
void CEditBox::InsertText(const char* text) {
    if (!text) return;
    for (const char* p = text; *p; ++p) InsertChar(uint8_t(*p));
}

void CEditBox::Submit() {
    std::memset(g_editBoxLine, 0, sizeof g_editBoxLine);
    // The callback gets a copy, so it can clear or refill this box without changing the line it is
    // reading.
    std::memcpy(g_editBoxLine, m_text, size_t(Length()));
    if (m_onEnter) m_onEnter(g_editBoxLine);
}

void CEditBox::Copy() {
    // A password never leaves its box.
    if (m_password) return;
    SetClipboardTextGbk(m_text, size_t(Length()));
}

void CEditBox::Paste() {
    std::string text;
    if (!GetClipboardTextGbk(&text)) return;
    std::memset(g_editBoxLine, 0, sizeof g_editBoxLine);
    // Stops at the first zero byte or after 251 bytes; the cleared buffer supplies the closing
    // zero.
    const size_t n = strnlen(text.c_str(), kPasteMax);
    std::memcpy(g_editBoxLine, text.data(), n);
    if (g_editBoxLine[0]) InsertText(g_editBoxLine);
}

int CEditBox::OnKeyDown(int virtualKey, LPARAM) {
    if (!m_focused) return 0;
    switch (virtualKey) {
    case VK_BACK: Backspace(); break;
    case VK_ESCAPE: ClearText(); break;
    case VK_END: End(); break;
    case VK_HOME: Home(); break;
    case VK_LEFT: Left(); break;
    case VK_RIGHT: Right(); break;
    case VK_DELETE: Delete(); break;
    default: break;
    }
    return 0;
}

int CEditBox::OnChar(int character, LPARAM) {
    if (!m_focused) return 0;
    // What is typed over the selected text replaces it; copying it keeps it (selected), and
    // Enter sends it as it is shown.
    if (m_selectAll && ReplacesSelection(character)) {
        Clear();
        m_selectAll = 0;
    }
    // Ctrl+A, Ctrl+C, Enter and Ctrl+V arrive as the codes 1, 3, 13 and 22. Other codes below 32,
    // such as Backspace's 8, are dropped, as OnKeyDown does that work.
    switch (character) {
    case 1: m_selectAll = 1; m_redrawAll = 1; break;
    case 3: Copy(); break;
    case 13: Submit(); break;
    case 22: Paste(); break;
    default:
        if (character >= 32 && character <= 0xFF) InsertChar(uint8_t(character));
        break;
    }
    return 0;
}

int CEditBox::OnLButtonDown(WPARAM, LPARAM point) {
    m_selectAll = 0;
    m_focused = 1;
    // The low word is signed: 0xFFFE is -2, not 65534. A point left of the box then gives
    // CharsFitting a negative width, which counts as 0 characters.
    const int px = int(int16_t(uint16_t(point & 0xFFFF)));
    const int n = CharsFitting(m_firstVisible, px - m_x);
    const int length = Length();
    int caret = m_firstVisible + n;
    if (caret > kTextSize) caret = kTextSize;
    if (caret > length) caret = length;
    if (caret > 0 && CharKind(caret) == -1) --caret;
    m_caret = caret;
    ScrollToCaret(m_caret);
    if (m_firstVisible < 0) m_firstVisible = 0;
    m_redrawAll = 1;
    return 0;
}

void CEditBox::DrawText(WCanvas& canvas, int x, int y, bool byWidth, int caretExtra) {
    const int length = Length();
    const int half = m_glyphHeight / 2;
    const WPixel colour = RgbTo565(uint32_t(m_textColour));
    const bool caretShown = m_focused && m_blink < 3;
    const int caretY = y + 2 * half;
    int pen = x;
    int i = m_firstVisible < 0 ? 0 : m_firstVisible;
    while (i < length) {
        // Draw stops by pixels, DrawAt by the number of bytes shown.
        if (byWidth ? pen >= x + m_usableWidth : i - m_firstVisible >= m_fitCount) break;
        const int bytes = CharBytes(i, length);
        const int start = pen;
        if (m_password) {
            for (int k = 0; k < bytes; ++k) {
                WChar star(&m_font, '*', colour);
                canvas.SetPos(pen, y).Draw(star, kDrawGlyph);
                pen += star.GetWidth();
            }
        } else {
            const int code = bytes == 2 ? (uint8_t(m_text[i]) << 8 | uint8_t(m_text[i + 1])) : uint8_t(m_text[i]);
            WChar glyph(&m_font, code, colour);
            canvas.SetPos(pen, y).Draw(glyph, kDrawGlyph);
            pen += glyph.GetWidth();
        }
        // Inside the text the caret is a line under its character, at most two half cells wide.
        if (caretShown && i == m_caret) {
            int w = pen - start;
            if (w > 2 * half) w = 2 * half;
            WLine line(w, 0, colour);
            canvas.SetPos(start, caretY).Draw(line);
        }
        i += bytes;
    }
    // The loop stops at the caret only when it stands right after the last character drawn. A
    // caretExtra of 2 stacks three lines upwards; a negative one draws none.
    if (caretShown && m_caret == i && caretExtra >= 0) {
        WLine line(kCaretLine, 0, colour);
        for (int k = 0; k <= caretExtra; ++k) canvas.SetPos(pen, caretY - k).Draw(line);
    }
    // Counts draws, not time: the caret shows for three draws and hides for two.
    m_blink = (m_blink + 1) % 5;
}

int CEditBox::Draw(WCanvas& canvas) {
    const int before = canvas.GetChange();
    canvas.SetChange(1);
    m_font.m_drawCounter = m_font.m_spacing + 1;
    if (m_selectAll) {
        const int half = m_glyphHeight / 2;
        const int blocks = Length() - m_firstVisible;
        m_highlight.SetUserData(kBlockAlpha);
        // One half-width block per visible byte: length 20 scrolled to 6 gives 14 blocks, if that
        // many fit. They are drawn before the text so the glyphs lie on top.
        for (int k = 0; k < blocks && k < m_fitCount; ++k) canvas.SetPos(m_x + k * half, m_y).Draw(m_highlight, kDrawBlend);
    }
    DrawText(canvas, m_x, m_y, true, 0);
    // Takes back the marking forced above, unless it was already on or the whole canvas counts as
    // changed.
    if (before != 1 && !canvas.IsAllChanged()) canvas.SetChange(0);
    return 0;
}

int CEditBox::DrawAt(WCanvas& canvas, int ox, int oy, int caretExtra) {
    m_font.m_drawCounter = m_font.m_spacing + 1;
    DrawText(canvas, ox + m_x, oy + m_y, false, caretExtra);
    return 0;
}
