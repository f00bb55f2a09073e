/*
 * Checks a multi-line edit box by setting, typing, pasting and clicking, then reading its text and
 * line fields. The text is one run of bytes; a line table cuts it into rows at line feeds and at
 * the box's pixel width, and the caret, the current line and the first visible row have to agree
 * with that table. Each test makes its own Box, whose position (10, 20) and three visible rows the
 * click and scroll numbers build on.
 */
#include "client/ui/multi_line_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/chat_edit.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/win32/clipboard.h"

namespace {

// A box 200 pixels wide with three visible rows, focused.
struct Box {
    Box(int width = 200) : edit(nullptr, 10, 20, width, 60) {
        edit.m_focused = 1;
        edit.m_visibleLines = 3;
    }
    void Type(const std::string& s) {
        for (unsigned char c : s) edit.OnChar(c, 0);
    }
    std::string Text() const { return edit.m_text; }
    CMultiLineEdit edit;
};

int LineWidth(const CMultiLineEdit& e, int line) {
    const int start = e.LineStart(line);
    int end = e.LineStart(line + 1);
    // LineStart gives a negative value past the last line, so that line ends with the text.
    if (end < 0) end = e.Length();
    int w = 0;
    for (int p = start; p < end; ++p) {
        const unsigned char b = e.m_text[p];
        if (b == '\n') continue;
        if (b >= 0x80) {
            // A double-byte character counts as wide as the font is high, and its second byte is
            // skipped.
            w += e.GlyphHeight();
            ++p;
        } else {
            w += WChar(e.m_font, b, 0).GetWidth();
        }
    }
    return w;
}

TEST(MultiLineEdit, WrapsByPixelWidthAndAtLineFeeds) {
    Box box(120);
    ASSERT_NE(box.edit.m_font, nullptr);
    // ^N becomes a line feed, while the lone ^ at the end stays as text. "and then^" is 9 bytes,
    // hence the 9 and 10 below.
    box.edit.SetText("the quick brown fox jumps over the lazy dog^Nand then^");
    EXPECT_EQ(box.Text().substr(box.Text().size() - 10), "\nand then^");
    const int last = box.edit.LastLine();
    ASSERT_GE(last, 3);
    EXPECT_EQ(box.edit.m_lineCount, last + 1);
    for (int line = 0; line <= last; ++line) EXPECT_LT(LineWidth(box.edit, line), 120) << line;
    // The forced break starts the last line right after the line feed.
    EXPECT_EQ(box.edit.LineStart(last), int(box.Text().size()) - 9);
    // Caret at the end, its line the last one shown.
    EXPECT_EQ(box.edit.m_caret, box.edit.Length());
    EXPECT_EQ(box.edit.m_currentLine, last);
    EXPECT_EQ(box.edit.m_firstVisible, last - box.edit.m_visibleLines + 1);
}

TEST(MultiLineEdit, TypingStopsAtTheByteLimitAndPasteFillsUpToIt) {
    Box box(400);
    box.edit.SetText(std::string(CMultiLineEdit::kMaxTyped, 'a').c_str());
    box.Type("b");
    EXPECT_EQ(box.edit.Length(), CMultiLineEdit::kMaxTyped);
    EXPECT_EQ(box.Text().find('b'), std::string::npos);

    Box pasted(400);
    const std::string big(2000, 'x');
    ASSERT_TRUE(SetClipboardTextGbk(big.data(), big.size()));
    // Character 22 is Ctrl+V. The 2000 bytes exceed the limit, and the paste keeps what fits
    // instead of being refused.
    pasted.edit.OnChar(22, 0);
    EXPECT_EQ(pasted.edit.Length(), CMultiLineEdit::kMaxTyped);
    EXPECT_LE(pasted.edit.m_lineCount, CMultiLineEdit::kMaxLines);
}

TEST(MultiLineEdit, DoubleByteCharactersGoWhole) {
    Box box;
    box.Type("a\xD6\xD0");
    box.edit.OnKeyDown(8, 0);
    EXPECT_EQ(box.Text(), "a");
    // Split because b is a hex digit and would otherwise join the escape.
    box.Type("\xD6\xD0" "b");
    box.edit.OnKeyDown(36, 0);  // Home
    box.edit.OnKeyDown(39, 0);  // Right over 'a'
    box.edit.OnKeyDown(46, 0);  // Delete the double-byte character
    EXPECT_EQ(box.Text(), "ab");
}

TEST(MultiLineEdit, ClickPlacesTheCaretAndBelowTheTextGoesToTheEnd) {
    Box box;
    box.edit.m_focused = 0;
    box.edit.SetText("first^Nsecond");
    box.edit.m_firstVisible = 0;
    const int gh = box.edit.GlyphHeight();
    box.edit.OnLButtonDown(10 + 1, 20 + 2 * (gh + 2) + 1);  // third row: no line there
    EXPECT_EQ(box.edit.m_focused, 1);
    EXPECT_EQ(box.edit.m_caret, box.edit.Length());
    EXPECT_EQ(box.edit.m_currentLine, 1);
    box.edit.OnLButtonDown(10 + gh, 20 + 3);  // first row, two half-glyphs in
    EXPECT_EQ(box.edit.m_caret, 2);
    EXPECT_EQ(box.edit.m_currentLine, 0);
    box.edit.OnLButtonDown(10 + 190, 20 + 3);  // past the end of the first line
    EXPECT_EQ(box.edit.m_caret, 5);  // before its line feed
}

TEST(MultiLineEdit, UpAndDownScrollOneRowPerPress) {
    Box box;
    box.edit.SetText("0^N1^N2^N3^N4^N5^N6");
    ASSERT_EQ(box.edit.m_currentLine, 6);
    ASSERT_EQ(box.edit.m_firstVisible, 4);
    box.edit.OnKeyDown(38, 0);
    EXPECT_EQ(box.edit.m_currentLine, 5);
    EXPECT_EQ(box.edit.m_firstVisible, 3);  // scrolled although line 5 was in view
    EXPECT_EQ(box.edit.m_caret, box.edit.LineStart(5) + 1);
    box.edit.OnKeyDown(38, 0);
    box.edit.OnKeyDown(38, 0);
    box.edit.OnKeyDown(38, 0);
    box.edit.OnKeyDown(38, 0);
    EXPECT_EQ(box.edit.m_currentLine, 1);
    EXPECT_EQ(box.edit.m_firstVisible, 0);
    box.edit.OnKeyDown(40, 0);
    EXPECT_EQ(box.edit.m_currentLine, 2);
    EXPECT_EQ(box.edit.m_firstVisible, 1);
    // A page is three rows: the top goes from 1 to 4 and back. The current line moves to the
    // nearest row in view, from 2 to 4 in rows 4 to 6, then from 4 to 3 in rows 1 to 3.
    box.edit.OnKeyDown(34, 0);  // PageDown
    EXPECT_EQ(box.edit.m_firstVisible, 4);
    EXPECT_EQ(box.edit.m_currentLine, 4);
    box.edit.OnKeyDown(33, 0);  // PageUp
    EXPECT_EQ(box.edit.m_firstVisible, 1);
    EXPECT_EQ(box.edit.m_currentLine, 3);
}

TEST(MultiLineEdit, ReadOnlyBoxIgnoresClicksTypingAndDeletion) {
    Box box;
    box.edit.m_focused = 0;
    box.edit.m_readOnly = 1;
    box.edit.SetText("fixed");
    box.edit.OnLButtonDown(12, 22);
    EXPECT_EQ(box.edit.m_focused, 0);
    // Focus is forced on so that the refusals below come from m_readOnly and not from a missing
    // focus.
    box.edit.m_focused = 1;
    box.Type("x");
    box.edit.OnKeyDown(8, 0);
    box.edit.OnKeyDown(36, 0);
    box.edit.OnKeyDown(46, 0);
    EXPECT_EQ(box.Text(), "fixed");
}

TEST(MultiLineEdit, FullLineTableRefusesInputUntilCleared) {
    Box box;
    std::string lines;
    for (int i = 0; i < 140; ++i) lines += "x^N";
    box.edit.SetText(lines.c_str());
    EXPECT_EQ(box.edit.m_lineCount, CMultiLineEdit::kMaxLines);
    const int length = box.edit.Length();
    box.Type("y");
    box.edit.OnChar(13, 0);
    EXPECT_EQ(box.edit.Length(), length);
    box.edit.Clear();
    box.Type("ok");
    // Enter stores a line feed, but only while the line table has a free entry.
    box.edit.OnChar(13, 0);
    box.Type("go");
    EXPECT_EQ(box.Text(), "ok\ngo");
    EXPECT_EQ(box.edit.m_currentLine, 1);
}

// Whether any pixel of the box's area has exactly this colour.
bool HasPixel(const WCanvas& canvas, int colour) {
    // Only covered pixels count, so an untouched one cannot match by chance. Colours are compared
    // after conversion to 16 bits.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.GetCover(x, y) && canvas.GetPixel(x, y) == RgbTo565(uint32_t(colour))) return true;
    return false;
}

TEST(MultiLineEdit, ShadowColourFollowsTheTextColour) {
    struct Case {
        int text, shadow;
    };
    for (const Case c : {Case{0xFF0000, 0xAFAFAF}, Case{0x7F7F7F, 0xFFFFFF}, Case{0x00FF00, 0x404040}}) {
        Box box;
        box.edit.m_focused = 0;
        box.edit.m_textColour = c.text;
        box.edit.SetText("HIM");
        WCanvas canvas(220, 80);
        // Drawn at (0, 0) and not at the box's own (10, 20), since HasPixel searches from the
        // canvas corner.
        box.edit.DrawAt(canvas, 0, 0);
        EXPECT_TRUE(HasPixel(canvas, c.shadow)) << std::hex << c.text;
    }
}

}  // namespace
