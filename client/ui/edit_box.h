#pragma once
// The one-line entry field of every window other than the chat line: names, numbers,
// passwords, search texts and amounts. It scrolls horizontally and has a password mode (every
// byte shown as '*'), a numeric mode with an optional maximum, select-all (Ctrl+A), clipboard
// copy and paste, and an Enter callback. No virtual operations: the owning window hit-tests it
// and calls it. The text is GBK bytes; markup is drawn byte by byte like any other character.
#include <cstdint>

#include "client/ui/control.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/font.h"
#include "platform/engine/messages.h"

class WCanvas;

// The line handed to the Enter callback, and pasted text on its way in; valid until the next
// submit or paste of any edit box.
extern char g_editBoxLine[256];

class CEditBox : public CControl {
public:
    static constexpr int kTextSize = 256;
    using EnterCallback = void (*)(const char* line);

    // A limit argument above 0 allows 255 bytes; 0 or below limits the text to what fits.
    CEditBox(void* parent, int x, int y, int width, int height, int limit);
    ~CEditBox();
    CEditBox(const CEditBox&) = delete;
    CEditBox& operator=(const CEditBox&) = delete;

    void Clear();      // text, caret, first visible character and blink counter
    void ClearText();  // text, caret and first visible character
    // Replaces the text (cut to 255 bytes); a number above the numeric maximum becomes the
    // maximum. The caret goes to the end.
    void SetText(const char* text);
    void SetNumeric(int flag) { m_numeric = flag; }
    void SetNumericMax(int value) { m_numericMax = value; }
    void SetPosition(int x, int y);

    // 0 lead byte of a double-byte character, -1 its trail byte, 1 otherwise.
    int CharKind(int pos) const;
    int Length() const;

    void Home();
    void End();
    void Left();
    void Right();
    void Backspace();
    void Delete();
    void InsertChar(uint8_t byte);
    void InsertText(const char* text);
    void Submit();
    void Copy();
    void Paste();

    // Only while focused; both return 0.
    int OnKeyDown(int virtualKey, LPARAM keyData);
    int OnChar(int character, LPARAM keyData);
    // Takes the focus and places the caret; the point is in the box's own coordinate space
    // (that of m_x and m_y), the owner having done the hit test.
    int OnLButtonDown(WPARAM wParam, LPARAM point);

    // Draws at the box's own position, with the select-all highlight.
    int Draw(WCanvas& canvas);
    // Draws at origin + position; caretExtra thickens the end-of-text caret (none when < 0).
    int DrawAt(WCanvas& canvas, int ox, int oy, int caretExtra);

    // Scrolling measures (pixels, from the font's glyphs).
    int CharsFitting(int start, int pixels) const;
    int FirstVisibleFor(int pos) const;
    void ScrollToCaret(int pos);

    int GlyphHeight() const { return m_glyphHeight; }

    char m_text[kTextSize] = {};
    int32_t m_fitCount = 0;     // half-width cells that fit; the default length limit
    int32_t m_usableWidth = 0;  // width - glyph height
    uint8_t m_password = 0;
    int32_t m_caret = 0;
    int32_t m_firstVisible = 0;
    int32_t m_blink = 0;  // 0..4; the caret shows while below 3
    uint8_t m_focused = 0;
    int32_t m_textColour = 0xFFFFFF;
    WFont m_font;
    HFONT m_hfont = nullptr;
    int32_t m_limit = 0;
    int32_t m_numeric = 0;
    int32_t m_numericMax = 0;
    WBitmap m_highlight;
    uint8_t m_selectAll = 0;
    EnterCallback m_onEnter = nullptr;

private:
    int CharBytes(int pos, int length) const;
    int CharWidth(int pos, int length) const;
    int PrevCharStart(int pos) const;
    // The earliest first visible character (not before floor) from which the character at pos
    // (at the end: the last one) is still drawn; -1 when everything from floor on fits.
    int WalkBack(int pos, int floor) const;
    void ClampNumeric();
    void DrawText(WCanvas& canvas, int x, int y, bool byWidth, int caretExtra);

    int32_t m_glyphHeight = 15;
};
