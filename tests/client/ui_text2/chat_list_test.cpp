#include "client/ui/chat_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tests/client/ui_text2/text_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// A list like the game screen's: 7-pixel glyphs of height 15 (rows of 19 pixels), 8 rows, 300 x 300.
struct Chat {
    FakeFont font{15, 7};
    RecordingTarget rec;
    CChatList list;
    explicit Chat(CEmoteIcons* emotes = nullptr, int w = 322, int h = 152)
        : list(nullptr, 0, 0, w, h, emotes) {
        list.SetFont(AsFont(font), &rec);
        list.SetCapacity(300, 300);
        list.SetVisibleLines(8);
    }
    const char* Line(int i) { return list.m_lines[list.Step(list.m_first, i)]; }
    RecordingTarget Draw() {
        RecordingTarget r;
        list.DrawTo(r);
        return r;
    }
};

TEST(ChatList, ChannelMarkAndTallEmotes) {
    TestEmotes emotes;
    Chat c(&emotes.icons);
    c.list.AddLine("#89hello", 7);
    EXPECT_EQ(c.Line(0)[0], 1);  // the marker
    EXPECT_STREQ(c.Line(0) + 1, "#89hello");
    EXPECT_EQ(c.list.m_lineTag[c.list.m_first], 7);
    EXPECT_EQ(c.list.m_lineTall[c.list.m_first], 0);
    c.list.AddLine("#89hi #05", 0);
    EXPECT_EQ(c.list.m_lineTall[c.list.Step(c.list.m_first, 1)], 1);
    // The same emote in a message that does not begin with '#' keeps the line one row high.
    c.list.AddLine("hi #05", 0);
    EXPECT_EQ(c.Line(2)[0], 0);
    EXPECT_EQ(c.list.m_lineTall[c.list.Step(c.list.m_first, 2)], 0);

    c.list.SetVisibleLines(8);
    RecordingTarget r = c.Draw();
    std::vector<DrawOp> objects;
    for (const DrawOp& op : r.ops)
        if (op.kind == DrawOp::Object) objects.push_back(op);
    ASSERT_EQ(objects.size(), 4u);
    // The live page ends on the bottom row; the messages are its last four rows (one tall).
    const int top = 5 + 19 * 4;
    EXPECT_EQ(objects[0].y, top);           // icon 89 on its row
    EXPECT_EQ(objects[0].x, 7 + 14);
    EXPECT_EQ(objects[2].y, top + 19);      // icon 5 one row above the tall line's row
}

// A tall line that would fill the top of the page only partly stays above it: the newest line
// is always drawn.
TEST(ChatList, TheNewestLineStaysOnThePageBelowATallLine) {
    TestEmotes emotes;
    Chat c(&emotes.icons);
    c.list.AddLine("#89t #05", 0);
    for (int i = 0; i < 6; ++i) c.list.AddLine("#89row", 0);
    c.list.AddLine("#89z", 0);
    ASSERT_EQ(c.list.m_lineTall[c.list.m_first], 1);
    int newest = 0;
    for (const DrawOp& op : c.Draw().ops) newest += op.kind == DrawOp::Glyph && op.code == 'z';
    EXPECT_EQ(newest, 2);   // the glyph and its shadow
    EXPECT_EQ(c.list.m_view, c.list.Step(c.list.m_first, 1));
}

// The chat codes 12 and 16 make the icon codes #100 and #104: read as emote 10 and a digit, two
// rows each. Whatever the page holds, every line added shows on its bottom row at once, also
// once the page is put at its end again (the side panel does after each line), and a line
// counts the rows it is drawn in: an emote in a line that is not a chat message (no extra row)
// stays on its own row.
TEST(ChatList, EveryNewLineShowsOnTheBottomRowWhateverThePageHolds) {
    TestEmotes emotes;
    auto* ten = new CAnimation;
    ten->LoadTca("e.tca");
    emotes.icons.m_anims[10] = ten;
    const std::vector<std::vector<std::string>> pages = {
        {"#104code16", "#100code12"},
        {"#100code12", "#89a", "#104code16"},
        {"system #05 line", "#89a"},
    };
    for (const std::vector<std::string>& held : pages) {
        Chat c(&emotes.icons, 322, 144);   // the game's list: 7 rows of 19 pixels
        ASSERT_EQ(c.list.m_visibleLines, 7);
        for (const std::string& line : held) c.list.AddLine(line.c_str(), 0);
        for (int typed = 0; typed < 6; ++typed) {
            const std::string line = "#89" + std::string(size_t(typed + 1), char('K' + typed));
            c.list.AddLine(line.c_str(), 0);
            for (bool toEnd : {false, true}) {
                if (toEnd) c.list.ScrollToEnd();
                int bottom = 0, newest = 0, rows = 0;
                for (const DrawOp& op : c.Draw().ops) {
                    if (op.kind == DrawOp::Glyph) bottom = std::max(bottom, op.y);
                    if (op.kind == DrawOp::Glyph && op.code == unsigned('K' + typed)) ++newest;
                    if (op.kind == DrawOp::Object) rows = std::max(rows, op.y);
                }
                const std::string trace = held[0] + " + " + std::to_string(typed + 1) + (toEnd ? " at the end" : "");
                EXPECT_EQ(newest, 2 * (typed + 1)) << trace;   // each glyph with its shadow
                EXPECT_EQ(bottom, 5 + 19 * 6 + 1) << trace;   // the shadow one pixel down
                EXPECT_LE(rows, 5 + 19 * 6) << trace;
            }
        }
    }
    // The emote of the plain line is drawn on the line's own row, not over the line above.
    Chat c(&emotes.icons, 322, 144);
    c.list.AddLine("#89a", 0);
    c.list.AddLine("x #05", 0);
    int glyph = -1, icon = -1;
    for (const DrawOp& op : c.Draw().ops) {
        if (op.kind == DrawOp::Glyph && op.code == 'x' && glyph < 0) glyph = op.y;
        if (op.kind == DrawOp::Object) icon = op.y;
    }
    EXPECT_EQ(glyph, 5 + 19 * 6);
    EXPECT_EQ(icon, glyph);
}

TEST(ChatList, UnderlinedSenderAndHeaderWidth) {
    Chat c;
    c.list.AddLine(("to " + Esc("[") + "Ann" + Esc("]") + ": hi" + Esc("[2;37;0m")).c_str(), 0);
    RecordingTarget r = c.Draw();
    EXPECT_EQ(r.GlyphText(), "ttoo  AAnnnn::  hhii");  // every glyph with its shadow
    std::vector<DrawOp> lines;
    for (const DrawOp& op : r.ops)
        if (op.kind == DrawOp::Line) lines.push_back(op);
    ASSERT_EQ(lines.size(), 6u);  // "Ann" and its shadow
    EXPECT_EQ(lines[0].length, 8);
    EXPECT_EQ(lines[0].x, 7 + 21);
    EXPECT_EQ(lines[1].pixel, 0);
    EXPECT_EQ(c.list.GetHeaderWidth(c.list.m_first), 7 * 6);
    EXPECT_EQ(c.list.GetHeaderWidth(c.list.m_write), 0);
    c.list.AddLine("a very long header of more than nineteen characters", 0);
    EXPECT_EQ(c.list.GetHeaderWidth(c.list.Step(c.list.m_first, 1)), 133);
}

// A sender whose name starts with a digit 1-3: ESC '[' before it still turns underlining on
// (the chat list's own rule), draws no '[' and agrees with the header width.
TEST(ChatList, ASenderNameStartingWithADigitIsUnderlinedToo) {
    Chat c;
    c.list.AddLine(("to " + Esc("[") + "2Ann" + Esc("]") + ": hi").c_str(), 0);
    RecordingTarget r = c.Draw();
    EXPECT_EQ(r.GlyphText(), "ttoo  22AAnnnn::  hhii");
    std::vector<DrawOp> lines;
    for (const DrawOp& op : r.ops)
        if (op.kind == DrawOp::Line) lines.push_back(op);
    ASSERT_EQ(lines.size(), 8u);  // "2Ann" and its shadow
    EXPECT_EQ(lines[0].x, 7 + 21);
    EXPECT_EQ(c.list.GetHeaderWidth(c.list.m_first), 7 * 7);
}

TEST(ChatList, ColourTagsBecomeLetterEscapes) {
    Chat c;
    c.list.AddLine("a ^piv*Rred ^piv*Ax", 0);
    EXPECT_STREQ(c.Line(0) + 1, ("a" + Esc("R") + "red" + Esc("A") + "x").c_str());
    RecordingTarget r = c.Draw();
    std::vector<DrawOp> g = r.Glyphs();
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0].pixel, Rgb888ToRgb565(0xFFFFFF));
    EXPECT_EQ(g[2].pixel, Rgb888ToRgb565(0xFF0000));
    EXPECT_EQ(g[8].pixel, Rgb888ToRgb565(0xFF0000));  // 'A' has no chat-list colour
}

TEST(ChatList, RingDropsTheOldestAndCountsHiddenLines) {
    Chat c;
    for (int i = 0; i < 310; ++i) c.list.AddLine(("m" + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(c.list.GetLineCount(), 299);
    EXPECT_STREQ(c.Line(0) + 1, "m11");
    EXPECT_EQ(c.list.GetHiddenLineCount(), 291);
    EXPECT_EQ(c.Draw().GlyphText().substr(0, 8), "mm330022");  // m302 .. m309 shown
}

TEST(ChatList, BrowsedPageFollowsOnlyWhenAsked) {
    Chat c;
    for (int i = 0; i < 20; ++i) c.list.AddLine("x", 0);
    const int live = c.list.m_view;
    EXPECT_EQ(c.list.m_browseView, live);
    c.list.m_follow = 0;
    c.list.AddLine("y", 0);
    EXPECT_EQ(c.list.m_view, live + 1);
    EXPECT_EQ(c.list.m_browseView, live);

    // Browsing up and back down stops at the page that ends with the newest line.
    c.list.m_browseView = c.list.EndViewFor(8);
    c.list.ScrollUp();
    c.list.ScrollUp();
    EXPECT_EQ(c.list.m_browseView, c.list.m_write - 9);
    for (int i = 0; i < 5; ++i) c.list.ScrollDown();
    EXPECT_EQ(c.list.m_browseView, c.list.EndViewFor(8));
}

// The player's scroll moves the page that is drawn: a line a step, held while lines arrive,
// up to the oldest line and no further (not into the empty buffers above a short list), and
// back down at the newest lines the live page shows and follows again.
TEST(ChatList, ThePlayersScrollShowsThePageItMoves) {
    Chat c;
    for (int i = 0; i < 20; ++i) c.list.AddLine(("n" + std::to_string(i + 10)).c_str(), 0);
    // The number drawn on the top row (every glyph comes with its shadow).
    const auto top = [&c]() {
        const std::string text = c.Draw().GlyphText();
        return text.size() < 6 ? -1 : std::stoi(std::string{text[2], text[4]});
    };
    EXPECT_EQ(top(), 22);
    EXPECT_FALSE(c.list.BrowseUp());   // takes the browsed page at the newest lines
    EXPECT_EQ(top(), 22);
    EXPECT_TRUE(c.list.BrowseUp());
    EXPECT_EQ(top(), 21);
    c.list.AddLine("n30", 0);
    EXPECT_EQ(top(), 21);
    EXPECT_TRUE(c.list.BrowseDown());
    EXPECT_EQ(c.list.m_browsing, 1);
    EXPECT_TRUE(c.list.BrowseDown());
    EXPECT_EQ(c.list.m_browsing, 0);
    EXPECT_FALSE(c.list.BrowseDown());
    c.list.AddLine("n31", 0);
    EXPECT_EQ(top(), 24);
    int moved = 0;
    while (c.list.BrowseUp() && moved < 400) ++moved;
    EXPECT_EQ(moved, 14);
    EXPECT_EQ(top(), 10);
    // A list shorter than the page has nothing above it.
    Chat short_;
    for (int i = 0; i < 3; ++i) short_.list.AddLine("s", 0);
    const int live = short_.list.m_view;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(short_.list.BrowseUp()) << i;
    EXPECT_EQ(short_.list.m_browsing, 0);
    EXPECT_EQ(short_.list.m_browseView, live);
}

TEST(ChatList, LinksAndLinesUnderTheMouse) {
    Chat c;
    c.list.AddLine("\t+16777215,Ann=42\t- sold \t*16777215,sword=1,2,3\t/", 0);
    c.list.AddLine("\t(16777215,cat=9\t)", 0);
    // The live page puts the two lines on the bottom rows 6 and 7 (19 pixels each from y 5).
    const int y0 = 5 + 19 * 6 + 3, y1 = y0 + 19;
    int id = 0;
    char name[3] = "zz";
    EXPECT_TRUE(c.list.GetPlayerLinkAt(10, y0, &id, name, sizeof name));
    EXPECT_EQ(id, 42);
    EXPECT_STREQ(name, "An");
    int v[3] = {};
    // "Ann" and " sold " take 9 bytes of 7 pixels after the text's left edge at 7.
    EXPECT_TRUE(c.list.GetItemLinkAt(7 + 63 + 5, y0, &v[0], &v[1], &v[2]));
    EXPECT_EQ(v[2], 3);
    EXPECT_FALSE(c.list.GetItemLinkAt(10, y0, &v[0], &v[1], &v[2]));
    EXPECT_TRUE(c.list.GetPetLinkAt(10, y1, &id));
    EXPECT_EQ(id, 9);
    EXPECT_FALSE(c.list.GetPetLinkAt(10, y1 + 19, &id));
}

// A click on a name answers with the name drawn under it, whichever page is drawn and whatever
// moved the page not drawn: the live page paged up (Shift+PgUp, a line at a time on a page as
// short as the game screen's), the browsed page moved while the live one shows (the wheel), and
// the browsed page shown.
TEST(ChatList, AClickFindsTheLineOfThePageDrawn) {
    Chat c;
    for (int i = 0; i < 20; ++i)
        c.list.AddLine(("\t+16777215,P" + std::to_string(i) + "=" + std::to_string(i) + "\t- hi").c_str(), 0);
    // The number of the name drawn on the top row, and the id a click on it finds.
    const auto top = [&c]() {
        const std::string text = c.Draw().GlyphText();  // every glyph with its shadow
        std::string drawn;
        for (size_t k = 2; k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); k += 2)
            drawn += text[k];
        int id = -1;
        c.list.GetPlayerLinkAt(12, 5 + 3, &id, nullptr, 0);
        return std::make_pair(std::stoi(drawn), id);
    };
    EXPECT_EQ(top(), std::make_pair(12, 12));
    c.list.PageUp();
    EXPECT_EQ(top(), std::make_pair(11, 11));
    c.list.PageDown();
    EXPECT_EQ(top(), std::make_pair(12, 12));
    c.list.ScrollUp();
    c.list.ScrollUp();
    EXPECT_EQ(top(), std::make_pair(12, 12));
    c.list.m_browsing = 1;
    EXPECT_EQ(top(), std::make_pair(10, 10));
    c.list.PageUp();
    EXPECT_EQ(top(), std::make_pair(10, 10));
}

TEST(ChatList, AppendToFileWritesEveryLine) {
    test_support::TempDir dir;
    const std::string path = dir.Path() + "/test.txt";
    Chat c;
    c.list.AddLine("a", 0);
    c.list.AddLine("b", 0);
    c.list.AppendToFile(path.c_str());
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "a\nb\n");
    c.list.AppendToFile((dir.Path() + "/no/such/dir/f").c_str());  // nothing happens
}

TEST(ChatList, NewLineBlanksThePage) {
    Chat c;
    c.list.AddLine("old", 0);
    c.list.NewLine();
    EXPECT_EQ(c.Draw().GlyphText(), "");
    c.list.Clear();
    EXPECT_EQ(c.list.GetLineCount(), 0);
    EXPECT_EQ(c.list.m_view, 0);
}

}  // namespace

namespace {

TEST(ChatList, TinyLineBuffersNeitherOverflowNorLoop) {
    for (int bytes : {0, 1, 2, 5}) {
        Chat c;
        c.list.SetCapacity(3, bytes);
        c.list.AddLine("#89 hello \x1bR\xb0\xa1 world \t+16777215,Ann=42\t-", 1);
        c.list.AddLine("", 2);
        c.Draw();
        EXPECT_LE(c.list.GetLineCount(), 2) << bytes;
        EXPECT_EQ(c.list.GetHeaderWidth(c.list.m_first) >= 0, true);
    }
}

}  // namespace
