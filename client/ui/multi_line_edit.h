#pragma once
// The client's text area: up to 1,022 bytes of GBK text wrapped by pixel width into at most
// 128 lines, with a caret, line and page movement, a read-only mode, a one-pixel shadow under
// the glyphs and clipboard copy and paste. Windows use it to edit messages and, read-only, to
// show server text. In the focus scheme it is the input-box kind (1): the main window sends
// keys and characters to the focused one. No virtual operations: the owner hit-tests it and
// calls it. Apart from the line feed no markup is interpreted.
#include <cstdint>

#include "client/ui/control.h"
#include "platform/engine/messages.h"

class WCanvas;
class WFont;

class CMultiLineEdit : public CControl {
public:
    static constexpr int kTextSize = 1280;
    static constexpr int kMaxTyped = 1022;  // bytes that typing and pasting may fill
    static constexpr int kMaxLines = 128;
    static constexpr int kPasteMax = 1275;

    CMultiLineEdit(void* parent, int x, int y, int width, int height);
    ~CMultiLineEdit() = default;
    CMultiLineEdit(const CMultiLineEdit&) = delete;
    CMultiLineEdit& operator=(const CMultiLineEdit&) = delete;

    // Empties the text and the line table; caret, view and blink back to the start.
    void Clear();
    // Replaces the text ("^N" becomes a line break), wraps it, and puts the caret at the end
    // with the last line in view. A text longer than the buffer is cut; lines past the 128th
    // stay in the last line.
    void SetText(const char* text);
    // Recomputes the line table from `line` on; the current line follows the caret and the
    // view follows the current line.
    void Rewrap(int line);

    // 0 lead byte of a double-byte character, -1 its trail byte, 1 otherwise.
    int CharKind(int pos) const;
    int Length() const;
    // Start byte of a line, or -1 when the line does not exist.
    int LineStart(int line) const;
    int LastLine() const;

    void Home();
    void End();
    void Left();
    void Right();
    void Up();
    void Down();
    void PageUp();
    void PageDown();
    void Backspace();
    void Delete();
    // False when the byte was refused (the text or the line table is full).
    bool InsertChar(uint8_t byte);
    void InsertText(const char* text);
    void NewLine();
    void Copy();
    void Paste();

    // Only while focused; both return 0.
    int OnKeyDown(int virtualKey, LPARAM keyData);
    int OnChar(int character, LPARAM keyData);
    // The point in the owner's coordinates (those of m_x and m_y). Returns 0.
    int OnLButtonDown(int x, int y);

    // Draws the visible lines at origin + position. Returns 0.
    int DrawAt(WCanvas& canvas, int ox, int oy);
    // The same at the box's own position, with a grey shadow for ordinary colours.
    int Draw(WCanvas& canvas);

    int GlyphHeight() const { return m_glyphHeight; }

    char m_text[kTextSize] = {};
    int32_t m_textWidth = 0;     // the wrap width
    int32_t m_cellCount = 0;     // half-width cells in a line, for the owner
    int32_t m_visibleLines = 1;
    int32_t m_lineCount = 0;
    int32_t m_caret = 0;
    int32_t m_currentLine = 0;
    int32_t m_firstVisible = 0;
    int32_t m_lines[kMaxLines] = {};  // start byte + 1; 0 = no such line
    int32_t m_blink = 0;              // 0..4; the caret shows while below 3
    uint8_t m_readOnly = 0;
    uint8_t m_focused = 0;
    int32_t m_textColour = 0xFFFFFF;
    WFont* m_font = nullptr;  // owned by the font cache
    uint8_t m_shadow = 1;

private:
    int CharBytes(int pos, int length) const;
    int CharWidth(int pos, int length) const;
    int LineOf(int pos) const;
    // Keeps a caret moved to `line` inside that line and off a trail byte.
    int ClampToLine(int caret, int line) const;
    void CountLines();
    void RemoveBytes(int pos, int count);
    int DrawLines(WCanvas& canvas, int ox, int oy, int otherShadow);

    int32_t m_glyphHeight = 14;
};
