/*
 * A text box of several wrapped lines over one flat, zero-ended buffer that mixes single-byte and
 * double-byte characters. m_lines is the index shared by editing, caret movement and drawing: each
 * slot holds a line's first byte position plus one, and 0 marks an absent line. Key and character
 * handlers change the bytes around m_caret, then Rewrap rebuilds the index from the edited line
 * down and brings the current line and the view into step. A byte edit without a following Rewrap
 * leaves the index stale.
 */
#include "client/ui/multi_line_edit.h"

#include <cstring>
#include <string>

#include "client/ui/chat_edit.h"
#include "client/ui/coloured_text.h"
#include "client/ui/draw_guard.h"
#include "client/ui/font_cache.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clipboard.h"

namespace {

constexpr int kCaretLine = 8;
constexpr uint8_t kLineFeed = 10;

}  // namespace

CMultiLineEdit::CMultiLineEdit(void* parent, int x, int y, int width, int height)
    : CControl(parent, x, y, width, height) {
    CFontDesc desc;
    desc.m_height = 14;
    desc.m_width = 7;
    m_font = g_fontCache.GetFont(desc);
    // Layouts use the requested height when the font could not be made, so nothing divides by 0.
    if (m_font && m_font->GetHeight() > 0) m_glyphHeight = m_font->GetHeight();
    m_textWidth = width;
    // A cell is half a glyph height wide: 280 pixels at a glyph height of 14 give 40 cells. A row
    // takes the glyph height plus 2, so a box 80 pixels high shows five rows.
    m_cellCount = 2 * width / m_glyphHeight;
    m_visibleLines = height / (m_glyphHeight + 2);
    if (m_visibleLines < 1) m_visibleLines = 1;
    Clear();
}

int CMultiLineEdit::Length() const { return int(strnlen(m_text, kTextSize - 1)); }

void CMultiLineEdit::Clear() {
    std::memset(m_text, 0, sizeof m_text);
    m_caret = 0;
    m_firstVisible = 0;
    m_currentLine = 0;
    m_blink = 0;
    std::memset(m_lines, 0, sizeof m_lines);
    m_lines[0] = 1;
    m_lineCount = 0;
    m_redrawAll = 1;
}

int CMultiLineEdit::LineStart(int line) const {
    if (line < 0 || line >= kMaxLines || m_lines[line] == 0) return -1;
    return m_lines[line] - 1;
}

int CMultiLineEdit::LastLine() const {
    int last = 0;
    while (last + 1 < kMaxLines && m_lines[last + 1] != 0) ++last;
    return last;
}

void CMultiLineEdit::CountLines() {
    int n = 0;
    while (n < kMaxLines && m_lines[n] != 0) ++n;
    m_lineCount = n;
}

// A lead byte at the very end counts as one byte, so a double-byte character that arrives in two
// halves can be wrapped and drawn in between.
int CMultiLineEdit::CharBytes(int pos, int length) const {
    if (pos >= length) return 0;
    return IsLeadByte(uint8_t(m_text[pos])) && pos + 1 < length ? 2 : 1;
}

int CMultiLineEdit::CharWidth(int pos, int length) const {
    const int bytes = CharBytes(pos, length);
    if (bytes == 0) return 0;
    if (bytes == 2) return m_glyphHeight;
    return m_font ? WChar(m_font, uint8_t(m_text[pos]), 0).GetWidth() : m_glyphHeight / 2;
}

// Gives -1 for the second byte of a double-byte character, 0 for its first byte and 1 otherwise.
// The walk starts at the beginning of the text because a second byte can have the value of an
// ordinary letter and does not give itself away.
int CMultiLineEdit::CharKind(int pos) const {
    const int length = Length();
    int i = 0;
    while (i < pos && i < length) i += CharBytes(i, length);
    if (i > pos) return -1;
    return CharBytes(pos, length) == 2 ? 0 : 1;
}

int CMultiLineEdit::LineOf(int pos) const {
    int line = 0;
    while (line + 1 < kMaxLines && m_lines[line + 1] != 0 && m_lines[line + 1] - 1 <= pos) ++line;
    return line;
}

void CMultiLineEdit::SetText(const char* text) {
    std::memset(m_text, 0, sizeof m_text);
    int n = 0;
    if (text) {
        for (const char* p = text; *p && n < kTextSize - 1; ++p) {
            if (p[0] == '^' && p[1] == 'N') {
                m_text[n++] = char(kLineFeed);
                ++p;
            } else {
                m_text[n++] = *p;
            }
        }
    }
    CutHalfCharacter(m_text);
    std::memset(m_lines, 0, sizeof m_lines);
    m_lines[0] = 1;
    m_currentLine = 0;
    m_firstVisible = 0;
    m_caret = Length();
    Rewrap(0);
    m_currentLine = LastLine();
    // The caret's line is the last one shown.
    m_firstVisible = m_currentLine - m_visibleLines + 1;
    if (m_firstVisible < 0) m_firstVisible = 0;
    m_redrawAll = 1;
}

// Starts up to `line` are kept, so pass a line no later than the first changed one; an absent line
// leaves everything as it was. The caret's byte stays put, its line is derived from it, and the
// view moves just far enough to show that line.
void CMultiLineEdit::Rewrap(int line) {
    if (line < 0 || line >= kMaxLines || m_lines[line] == 0) return;
    for (int i = line + 1; i < kMaxLines; ++i) m_lines[i] = 0;

    const int length = Length();
    int pos = m_lines[line] - 1, run = 0, lineStart = pos;
    while (pos < length) {
        // The line feed stays at the end of the line it closes: in "ab", feed, "cd" the feed is
        // byte 2 and the next line starts at 3, stored as 4.
        if (uint8_t(m_text[pos]) == kLineFeed) {
            ++pos;
            if (line + 1 >= kMaxLines) break;  // the rest stays in the last line
            m_lines[++line] = pos + 1;
            lineStart = pos;
            run = 0;
            continue;
        }
        const int w = CharWidth(pos, length);
        run += w;
        // A character that brings the run up to the width opens the next line: in 70 pixels nine
        // letters of 7 fit and the tenth wraps. The lineStart test keeps a character wider than
        // the box from leaving an empty line before it.
        if (run >= m_textWidth && pos > lineStart) {
            if (line + 1 >= kMaxLines) break;
            m_lines[++line] = pos + 1;
            lineStart = pos;
            run = w;
        }
        pos += CharBytes(pos, length);
    }

    m_currentLine = m_caret >= length ? LastLine() : LineOf(m_caret);
    if (m_firstVisible > m_currentLine) m_firstVisible = m_currentLine;
    if (m_currentLine >= m_firstVisible + m_visibleLines) m_firstVisible = m_currentLine - m_visibleLines + 1;
    CountLines();
}

int CMultiLineEdit::ClampToLine(int caret, int line) const {
    const int length = Length();
    const int next = LineStart(line + 1);
    if (next >= 0 && caret > next - 1) caret = next - 1;
    if (caret > length) caret = length;
    const int start = LineStart(line);
    if (caret < start) caret = start;
    if (caret > 0 && CharKind(caret) == -1) --caret;
    return caret;
}

void CMultiLineEdit::Home() {
    const int start = LineStart(m_currentLine);
    if (start >= 0) m_caret = start;
    m_redrawAll = 1;
}

void CMultiLineEdit::End() {
    m_redrawAll = 1;
    if (m_currentLine >= kMaxLines - 1) return;
    const int next = LineStart(m_currentLine + 1);
    m_caret = next >= 0 ? next - 1 : Length();
}

void CMultiLineEdit::Left() {
    m_redrawAll = 1;
    if (m_caret > 0) --m_caret;
    if (m_caret > 0 && CharKind(m_caret) == -1) --m_caret;
    if (m_caret < LineStart(m_currentLine) && m_currentLine > 0) {
        --m_currentLine;
        if (m_firstVisible > m_currentLine) m_firstVisible = m_currentLine;
    }
}

void CMultiLineEdit::Right() {
    m_redrawAll = 1;
    if (m_currentLine >= kMaxLines - 1) return;
    const int length = Length();
    if (m_caret < kTextSize) ++m_caret;
    if (m_caret < length && CharKind(m_caret) == -1) ++m_caret;
    if (m_caret > length) m_caret = length;
    const int next = LineStart(m_currentLine + 1);
    if (next >= 0 && m_caret > next) {
        ++m_currentLine;
        if (m_currentLine >= m_firstVisible + m_visibleLines) ++m_firstVisible;
    }
}

void CMultiLineEdit::Up() {
    m_redrawAll = 1;
    if (m_currentLine <= 0) return;
    const int oldStart = LineStart(m_currentLine);
    --m_currentLine;
    if (m_firstVisible > 0) --m_firstVisible;
    if (m_firstVisible > m_currentLine) m_firstVisible = m_currentLine;
    // The caret keeps its byte distance from the line start: 20 in a line starting at 15 moves to
    // 9 in one starting at 4, unless that line is too short.
    m_caret = ClampToLine(m_caret + LineStart(m_currentLine) - oldStart, m_currentLine);
}

void CMultiLineEdit::Down() {
    m_redrawAll = 1;
    if (m_currentLine >= kMaxLines - 1 || LineStart(m_currentLine + 1) < 0) return;
    const int oldStart = LineStart(m_currentLine);
    ++m_currentLine;
    if (m_firstVisible + 1 < kMaxLines && m_lines[m_firstVisible + 1] != 0) ++m_firstVisible;
    m_caret = ClampToLine(m_caret + LineStart(m_currentLine) - oldStart, m_currentLine);
    if (m_currentLine >= m_firstVisible + m_visibleLines) ++m_firstVisible;
}

void CMultiLineEdit::PageUp() {
    m_redrawAll = 1;
    m_firstVisible -= m_visibleLines;
    if (m_firstVisible < 0) m_firstVisible = 0;
    if (m_currentLine >= m_firstVisible + m_visibleLines) {
        m_currentLine = m_firstVisible + m_visibleLines - 1;
        m_caret = LineStart(m_currentLine);
    }
}

void CMultiLineEdit::PageDown() {
    m_redrawAll = 1;
    if (m_firstVisible >= kMaxLines - 2 || LineStart(m_firstVisible + 1) < 0) return;
    m_firstVisible += m_visibleLines;
    // Stays within the table; the walk back then finds the last line that exists, so the view may
    // end with that line alone at the top.
    if (m_firstVisible > kMaxLines - 2) m_firstVisible = kMaxLines - 2;
    while (m_firstVisible > 0 && m_lines[m_firstVisible] == 0) --m_firstVisible;
    if (m_currentLine < m_firstVisible) {
        m_currentLine = m_firstVisible;
        m_caret = LineStart(m_currentLine);
    }
}

void CMultiLineEdit::RemoveBytes(int pos, int count) {
    const int length = Length();
    if (pos < 0 || count <= 0 || pos >= length) return;
    if (pos + count > length) count = length - pos;
    // The extra byte moved is the ending zero. Line starts are not adjusted here, so the caller
    // has to rewrap.
    std::memmove(m_text + pos, m_text + pos + count, size_t(length - pos - count) + 1);
}

void CMultiLineEdit::Backspace() {
    m_redrawAll = 1;
    if (m_readOnly || m_caret <= 0) return;
    // The whole character before the caret goes, both bytes of a double-byte one.
    int start = m_caret - 1;
    if (start > 0 && CharKind(start) == -1) --start;
    RemoveBytes(start, m_caret - start);
    m_caret = start;
    while (m_currentLine > 0 && m_caret < LineStart(m_currentLine)) --m_currentLine;
}

void CMultiLineEdit::Delete() {
    m_redrawAll = 1;
    const int length = Length();
    if (m_readOnly || m_caret >= length) return;
    RemoveBytes(m_caret, CharBytes(m_caret, length));
    const int newLength = Length();
    for (int i = 1; i < kMaxLines; ++i)
        if (m_lines[i] != 0 && m_lines[i] - 1 > newLength) m_lines[i] = 0;
}

// Puts in one byte and leaves wrapping to the caller; a double-byte character takes two calls. It
// returns false with the text unchanged once kMaxTyped bytes are stored or the last line slot is
// in use.
bool CMultiLineEdit::InsertChar(uint8_t byte) {
    m_redrawAll = 1;
    const int length = Length();
    if (length >= kMaxTyped || m_lineCount >= kMaxLines || m_lines[kMaxLines - 1] != 0) return false;
    if (m_caret > length) m_caret = length;
    std::memmove(m_text + m_caret + 1, m_text + m_caret, size_t(length - m_caret) + 1);
    m_text[m_caret] = char(byte);
    if (m_caret < kTextSize) ++m_caret;
    if (m_caret > length + 1) m_caret = length + 1;
    return true;
}

void CMultiLineEdit::NewLine() {
    m_redrawAll = 1;
    if (m_lines[kMaxLines - 2] != 0) return;
    // Rewrap has to begin at the line that receives the feed, because the new line has no
    // dependable start in the table until then.
    const int line = m_currentLine;
    if (!InsertChar(kLineFeed)) return;
    ++m_currentLine;
    Rewrap(line);
}

void CMultiLineEdit::InsertText(const char* text) {
    if (!text) return;
    // Each byte is wrapped in as it goes, so that the line limits hold for long pastes too.
    for (const char* p = text; *p; ++p) {
        if (uint8_t(*p) == kLineFeed) {
            NewLine();
        } else if (InsertChar(uint8_t(*p))) {
            Rewrap(m_currentLine);
        } else {
            break;
        }
    }
    Rewrap(m_currentLine);
}

void CMultiLineEdit::Copy() { SetClipboardTextGbk(m_text, size_t(Length())); }

// Goes through the global g_editLineBuffer, whose former contents are lost. At most kPasteMax
// bytes are taken, and that limit may split a double-byte character, hence CutHalfCharacter.
void CMultiLineEdit::Paste() {
    std::string text;
    if (!GetClipboardTextGbk(&text)) return;
    std::memset(g_editLineBuffer, 0, sizeof g_editLineBuffer);
    std::memcpy(g_editLineBuffer, text.data(), text.size() < size_t(kPasteMax) ? text.size() : size_t(kPasteMax));
    CutHalfCharacter(g_editLineBuffer);
    if (g_editLineBuffer[0]) InsertText(g_editLineBuffer);
}

int CMultiLineEdit::OnKeyDown(int virtualKey, LPARAM) {
    if (!m_focused) return 0;
    m_redrawAll = 1;
    switch (virtualKey) {
        case 8:
            Backspace();
            Rewrap(m_currentLine);
            break;
        case 33: PageUp(); break;
        case 34: PageDown(); break;
        case 35: End(); break;
        case 36: Home(); break;
        case 37: Left(); break;
        case 38: Up(); break;
        case 39: Right(); break;
        case 40: Down(); break;
        case 46:
            Delete();
            Rewrap(m_currentLine);
            break;
        default: break;
    }
    return 0;
}

int CMultiLineEdit::OnChar(int character, LPARAM) {
    if (!m_focused || m_readOnly) return 0;
    // Windows sends Ctrl+C, Enter and Ctrl+V as characters 3, 13 and 22. There is no selection, so
    // Copy takes the whole text.
    if (character == 3) {
        Copy();
    } else if (character == 13) {
        NewLine();
    } else if (character == 22) {
        Paste();
    } else if (character >= 32 && character <= 0xFF) {
        if (InsertChar(uint8_t(character))) Rewrap(m_currentLine);
    }
    return 0;
}

int CMultiLineEdit::OnLButtonDown(int x, int y) {
    if (m_readOnly) return 0;
    if (x < m_x || x > m_x + m_width || y < m_y || y > m_y + m_height) return 0;
    m_focused = 1;
    m_redrawAll = 1;
    const int row = m_firstVisible + (y - m_y) / (m_glyphHeight + 2);
    if (row >= kMaxLines) return 0;
    if (m_lines[row] == 0) {
        m_caret = Length();
        m_currentLine = LastLine();
        return 0;
    }
    // Estimates the byte from half-height cells, of which a double-byte character spans two: 50
    // pixels at a glyph height of 14 give byte 7. ClampToLine then corrects a hit inside a
    // character or past the line.
    const int offset = 2 * (x - m_x) / m_glyphHeight;
    m_caret = ClampToLine(LineStart(row) + offset, row);
    m_currentLine = row;
    return 0;
}

int CMultiLineEdit::DrawLines(WCanvas& canvas, int ox, int oy, int otherShadow) {
    CDrawGuard guard(&canvas, &m_drawDepth, &m_redrawAll);
    canvas.SetChange(1);
    if (m_font) m_font->m_drawCounter = m_font->m_spacing + 1;

    const WPixel colour = RgbTo565(uint32_t(m_textColour));
    int shadowColour = otherShadow;
    if (m_textColour == 0x7F7F7F || m_textColour == 0) shadowColour = 0xFFFFFF;
    else if (m_textColour == 0xFF0000) shadowColour = 0xAFAFAF;
    const WPixel shadow = RgbTo565(uint32_t(shadowColour));
    // m_blink runs from 0 to 4, one step per draw, so a focused box shows its caret in three draws
    // out of five.
    const bool caretOn = m_focused && m_blink < 3;
    WLine caretLine(kCaretLine, 0, colour);
    const int caretDrop = 2 * (m_glyphHeight / 2);

    const int length = Length();
    int penX = 0, penY = 0, endPos = -1;
    for (int row = m_firstVisible; row < kMaxLines && row < m_firstVisible + m_visibleLines && m_lines[row]; ++row) {
        penX = ox + m_x;
        penY = oy + m_y + (row - m_firstVisible) * (m_glyphHeight + 2);
        const int next = LineStart(row + 1);
        const int stop = next >= 0 ? next : length;
        int pos = LineStart(row);
        while (pos < stop) {
            // Drawn before the character it stands at, line feeds included, so a caret on a wrap
            // point appears at the start of the lower row.
            if (caretOn && pos == m_caret) canvas.SetPos(penX, penY + caretDrop).Draw(caretLine);
            const int bytes = CharBytes(pos, length);
            if (bytes == 0) break;
            if (uint8_t(m_text[pos]) != kLineFeed && m_font) {
                const int code = bytes == 2 ? (uint8_t(m_text[pos]) << 8 | uint8_t(m_text[pos + 1])) : uint8_t(m_text[pos]);
                WChar glyph(m_font, code, colour);
                canvas.SetPos(penX, penY).Draw(glyph, kDrawGlyph);
                if (m_shadow) {
                    WChar dark(m_font, code, shadow);
                    canvas.SetPos(penX + 1, penY + 1).Draw(dark, kDrawGlyph);
                    canvas.SetPos(penX + 1, penY).Draw(dark, kDrawGlyph);
                }
                penX += glyph.GetWidth();
            }
            pos += bytes;
        }
        // endPos reaches the text's length when the last line is on view. An empty text, or one
        // ending in a line feed, leaves the pen at the row's left edge for the caret.
        endPos = pos;
    }
    // The caret after the last drawn character.
    if (caretOn && endPos >= 0 && m_caret == endPos && endPos == length) canvas.SetPos(penX, penY + caretDrop).Draw(caretLine);

    m_blink = (m_blink + 1) % 5;
    if (m_font) m_font->m_drawCounter = 0;
    return 0;
}

int CMultiLineEdit::DrawAt(WCanvas& canvas, int ox, int oy) { return DrawLines(canvas, ox, oy, 0x404040); }

int CMultiLineEdit::Draw(WCanvas& canvas) { return DrawLines(canvas, 0, 0, 0x7F7F7F); }
