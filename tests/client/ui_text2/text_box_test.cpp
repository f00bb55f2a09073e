#include "client/ui/text_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/client/ui_text2/text_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// A box with 7-pixel glyphs of height 14 (rows of 16 pixels), 100 lines of 300 bytes.
struct Box {
    FakeFont font;
    RecordingTarget rec;
    CTextBox box;
    Box(int w = 100, int h = 80, CEmoteIcons* emotes = nullptr, int lines = 100, int bytes = 300)
        : box(nullptr, 0, 0, w, h, emotes, nullptr) {
        box.SetFont(AsFont(font), &rec);
        box.SetCapacity(lines, bytes);
    }
    std::string Line(int i) { return box.LineText(box.Step(box.m_first, i)); }
    RecordingTarget Draw() {
        RecordingTarget r;
        box.DrawTo(r, nullptr);
        return r;
    }
};

TEST(TextBox, EmptyBoxHoldsAndDrawsNothing) {
    Box b;
    EXPECT_EQ(b.box.GetLineCount(), 0);
    EXPECT_EQ(b.box.GetViewLine(), -1);
    EXPECT_TRUE(b.Draw().Glyphs().empty());
    // Without buffers the draw does nothing and says so.
    CTextBox bare(nullptr, 0, 0, 50, 50, nullptr, nullptr);
    RecordingTarget r;
    bare.SetFont(AsFont(b.font), &r);
    EXPECT_EQ(bare.DrawTo(r, nullptr), 1);
}

TEST(TextBox, FullRingKeepsTheNewestLinesAndTheViewFollowsTheOldest) {
    Box b;
    std::string text;
    for (int i = 0; i < 310; ++i) text += "l" + std::to_string(i) + "\n";
    b.box.AddText(text.c_str());
    EXPECT_EQ(b.box.GetLineCount(), 99);
    EXPECT_EQ(b.Line(0), "l211");
    EXPECT_EQ(b.Line(98), "l309");
    EXPECT_EQ(b.box.m_view, b.box.m_first);
}

TEST(TextBox, BrokenColouredLineStartsWithItsColour) {
    Box b;
    b.box.AddText((Esc("R") + "abc def ghi jkl mno").c_str());  // 19 glyphs of 7 px in 100 px
    ASSERT_EQ(b.box.GetLineCount(), 2);
    EXPECT_EQ(b.Line(0), Esc("R") + "abc def ghi ");
    EXPECT_EQ(b.Line(1), Esc("R") + "jkl mno");
    RecordingTarget r = b.Draw();
    for (const DrawOp& g : r.Glyphs()) EXPECT_EQ(g.pixel, Rgb888ToRgb565(0xFF0000)) << char(g.code);
    EXPECT_EQ(r.Glyphs().back().y, 16);
}

TEST(TextBox, WordsMoveWholeOrAreCutWhenWiderThanALine) {
    Box b;
    b.box.AddText(std::string(40, 'w').c_str());
    ASSERT_GE(b.box.GetLineCount(), 3);
    EXPECT_EQ(b.Line(0), std::string(14, 'w'));  // the 15th letter would reach 100 pixels
    EXPECT_EQ(b.Line(1), std::string(14, 'w'));
    b.box.Clear();
    b.box.AddText("abc defghijklmn");  // the second word does not fit after the first
    ASSERT_EQ(b.box.GetLineCount(), 2);
    EXPECT_EQ(b.Line(0), "abc ");
    EXPECT_EQ(b.Line(1), "defghijklmn");
}

// A line broken at the blank between two words: the next line starts with the second word,
// not with the blank (a help page read " of them have quests"); a blank after a line feed stays.
TEST(TextBox, AWrappedLineStartsWithItsWordNotTheBlankBeforeIt) {
    Box b;
    b.box.AddText("abcdefghijklm nop");   // the first word ends one letter short of the width
    b.box.AddText("wwwwwwwwwwwwww  xy\n indented");
    ASSERT_EQ(b.box.GetLineCount(), 5);
    EXPECT_EQ(b.Line(1), "nop");
    EXPECT_EQ(b.Line(2), std::string(14, 'w'));
    EXPECT_EQ(b.Line(3), "xy");
    EXPECT_EQ(b.Line(4), " indented");
}

TEST(TextBox, TwoByteCharacterStaysWholeAtTheEdge) {
    Box b(50);
    // Two-byte characters are one font height (14) wide: three fit before 50 pixels, and the
    // trail bytes below 0x80 must not be taken for letters.
    b.box.AddText("\xb0\x41\xb0\x42\xb0\x43\xb0\x44\xb0\x45");
    ASSERT_EQ(b.box.GetLineCount(), 2);
    EXPECT_EQ(b.Line(0), "\xb0\x41\xb0\x42\xb0\x43");
    EXPECT_EQ(b.Line(1), "\xb0\x44\xb0\x45");
    // A line buffer that would end between the two bytes ends before the character.
    Box small(400, 80, nullptr, 10, 6);
    small.box.AddText("ab\xb0\x41\xb0\x42");
    EXPECT_EQ(small.Line(0), "ab\xb0\x41");
    EXPECT_EQ(small.Line(1), "\xb0\x42");
}

TEST(TextBox, EmoteIconsTakeCellsAndTallRows) {
    TestEmotes emotes;
    Box b(400, 80, &emotes.icons);
    b.box.AddText("#05ab\n#95c\n#5x");  // icon 5, icon 95, icon 5 again
    ASSERT_EQ(b.box.GetLineCount(), 3);
    EXPECT_EQ(b.box.m_lineTall[b.box.m_first], 1);
    EXPECT_EQ(b.box.m_lineTall[b.box.Step(b.box.m_first, 1)], 0);
    RecordingTarget r = b.Draw();
    std::vector<DrawOp> objects;
    for (const DrawOp& op : r.ops)
        if (op.kind == DrawOp::Object) objects.push_back(op);
    ASSERT_EQ(objects.size(), 3u);
    // Icon 5 (20 wide) centred in its 48-pixel cell, 16 above its row, which is pushed down.
    EXPECT_EQ(objects[0].x, 14);
    EXPECT_EQ(objects[0].y, 0);
    EXPECT_EQ(objects[0].mode, kDrawBlend);
    // Icon 95 on its own row (the tall line took two).
    EXPECT_EQ(objects[1].y, 32);
    std::vector<DrawOp> g = r.Glyphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].x, 48);  // 'a' after the icon's cell
    EXPECT_EQ(g[0].y, 16);

    // Without an icon the '#' is drawn after a 48-pixel gap and the digits follow as text.
    Box plain(400);
    plain.box.AddText("#7x");
    RecordingTarget pr = plain.Draw();
    EXPECT_EQ(pr.GlyphText(), "#7x");
    EXPECT_EQ(pr.Glyphs()[0].x, 48);
}

TEST(TextBox, ExpiringLinesVanishAfterEightSeconds) {
    clock_facade::ManualClock clock(0, 1000);
    Box b(400);
    b.box.m_expire = 1;
    b.box.AddText("hi");
    clock.Advance(8000);
    RecordingTarget r = b.Draw();
    EXPECT_EQ(r.GlyphText(), "hi");
    EXPECT_EQ(r.ops.size(), 4u);  // each glyph with its backing tile
    clock.Advance(1000);
    EXPECT_TRUE(b.Draw().Glyphs().empty());
    EXPECT_EQ(b.box.GetLineCount(), 0);
}

TEST(TextBox, FollowingViewScrollsOneLinePerDrawUntilTheNewestShows) {
    Box b(400, 90);  // 5 rows
    ASSERT_EQ(b.box.m_visibleLines, 5);
    b.box.AddText("1\n2\n3\n4\n5\n6\n7\n8");
    b.Draw();
    EXPECT_EQ(b.box.GetViewLine(), 1);
    for (int i = 0; i < 5; ++i) b.Draw();
    EXPECT_EQ(b.box.GetViewLine(), 4);  // four lines shown, the bottom row free
    EXPECT_EQ(b.Draw().GlyphText(), "5678");

    b.box.ScrollToTop();
    b.Draw();
    EXPECT_EQ(b.box.GetViewLine(), 0);  // scrolled back: stays
    EXPECT_EQ(b.box.ScrollToLine(8), -1);
    EXPECT_EQ(b.box.GetViewLine(), 0);
    EXPECT_EQ(b.box.ScrollToLine(7), 7);
}

TEST(TextBox, ScrollingStaysBetweenTheOldestAndTheNewest) {
    Box b(400, 48);  // 2 rows
    b.box.AddText("a\nb\nc\nd");
    b.box.ScrollToTop();
    b.box.ScrollUp();
    EXPECT_EQ(b.box.GetViewLine(), 0);
    for (int i = 0; i < 10; ++i) b.box.ScrollDown();
    EXPECT_EQ(b.box.GetViewLine(), 3);
    b.box.PageUp();
    EXPECT_EQ(b.box.GetViewLine(), 1);
    b.box.ScrollToEnd();
    EXPECT_EQ(b.box.GetViewLine(), 3);
}

TEST(TextBox, LinksUnderTheMouse) {
    Box b(400, 80);
    b.box.m_x = 10;
    b.box.m_y = 20;
    b.box.AddText("go \t#16777215,gate=3,4,5\t$ or \t<16777215,map=1\tH");
    int v1 = 0, v2 = 0, v3 = 0;
    // Bytes count half the font height (7): "go " ends at 31, the link's text at 59.
    EXPECT_TRUE(b.box.GetKind3LinkAt(40, 25, &v1, &v2, &v3));
    EXPECT_EQ(v1 * 100 + v2 * 10 + v3, 345);
    EXPECT_FALSE(b.box.GetKind3LinkAt(20, 25, &v1, &v2, &v3));
    EXPECT_FALSE(b.box.IsKind4LinkAt(40, 25));
    EXPECT_TRUE(b.box.IsKind4LinkAt(90, 25));
    char out[16] = {};
    EXPECT_TRUE(b.box.GetKind4LinkTextAt(90, 25, out));
    EXPECT_STREQ(out, "map");
    // A click just above the box is outside it.
    EXPECT_FALSE(b.box.Contains(40, 19));
    EXPECT_FALSE(b.box.GetKind3LinkAt(40, 19, &v1, &v2, &v3));
}

TEST(TextBox, LinksUnderTheMouseInAFullRing) {
    // A ring of 4 holds the last 3 of 5 lines: "gate=3,4,5" (oldest, ring index 2), "c" and
    // "gate=6,7,8" (newest, ring index 0, the row where the ring wraps round).
    Box b(400, 80, nullptr, 4, 300);
    b.box.AddText("a\nb\n\t#16777215,gate=3,4,5\t$\nc\n\t#16777215,gate=6,7,8\t$");
    ASSERT_EQ(b.box.GetLineCount(), 3);
    int v1 = 0, v2 = 0, v3 = 0;
    b.box.ScrollToTop();
    // The third row shows the newest line, past the ring's last index.
    EXPECT_TRUE(b.box.GetKind3LinkAt(10, 37, &v1, &v2, &v3));
    EXPECT_EQ(v1 * 100 + v2 * 10 + v3, 678);
    EXPECT_TRUE(b.box.GetKind3LinkAt(10, 5, &v1, &v2, &v3));
    EXPECT_EQ(v1 * 100 + v2 * 10 + v3, 345);
    // With the newest line on top, the rows below it are blank: a click there finds no line,
    // not the oldest line that the ring holds after the blank one.
    b.box.ScrollDown();
    b.box.ScrollDown();
    ASSERT_EQ(b.box.GetViewLine(), 2);
    EXPECT_TRUE(b.box.GetKind3LinkAt(10, 5, &v1, &v2, &v3));
    EXPECT_EQ(v1 * 100 + v2 * 10 + v3, 678);
    EXPECT_FALSE(b.box.GetKind3LinkAt(10, 21, &v1, &v2, &v3));
    EXPECT_FALSE(b.box.GetKind3LinkAt(10, 37, &v1, &v2, &v3));
    int line = -1;
    EXPECT_FALSE(b.box.LineAt(10, 37, &line, nullptr));
}

TEST(TextBox, MalformedLinkEndsTheText) {
    Box b(400);
    b.box.AddText("ok \t+123 no closer here\nnext");
    ASSERT_EQ(b.box.GetLineCount(), 1);
    EXPECT_EQ(b.Line(0), "ok ");
}

TEST(TextBox, AppendLogNamesChannelsDropsEscapesAndLogsOnce) {
    test_support::TempDir dir;
    const std::string path = dir.Path() + "/log.txt";
    Box b(400);
    b.box.AddText(("[#89]" + Esc("R") + "hi" + Esc("[1;31m") + "!").c_str());
    b.box.m_noLog = 1;
    b.box.AddText("quiet");
    b.box.m_noLog = 0;
    b.box.AppendLog(path.c_str());
    b.box.AddText("two");
    b.box.AppendLog(path.c_str());
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "\xa1\xbe\xcf\xd0\xc1\xc4\xa1\xbfhi!\ntwo\n");
}

}  // namespace
