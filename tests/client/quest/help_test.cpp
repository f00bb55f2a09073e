// The help book: the topic outline and its rows, the page view's line breaks and links, and the
// window's pages, links and buttons over a generated game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/quest/help_data.h"
#include "client/quest/help_text_view.h"
#include "client/quest/help_wnd.h"
#include "client/shell/language_text.h"
#include "tests/support/call_log.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_target.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/help_files.h"
#include "client/map/world_map_wnd.h"
#include "tests/support/walk_target.h"

namespace {

// Writes a help file in its stored (complemented) form.
void WriteHelp(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::vector<uint8_t> bytes = mkgame::Complemented(text);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

LPARAM Point(int x, int y) { return LPARAM(x | (y << 16)); }

// ---- the topic outline -------------------------------------------------------------------------

class HelpTree : public ::testing::Test {
protected:
    void SetUp() override {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
        WriteHelp("help/help.txt",
                  "Root\r\n"
                  "\tA\r\n"
                  "\t\t#Fight(0012)\r\n"
                  "\t\t#Plain\r\n"
                  "\t#Num(0003)\r\n"
                  "\tFolder3\r\n"
                  "\t\t#Child(0007)\r\n"
                  "\t\t#After\r\n"
                  "\t#Page.txt\r\n"
                  "\t#(12)\r\n"
                  "not a topic: the outline ends here\r\n"
                  "\t#Never\r\n");
        WriteHelp("help/desc.dat", "#Root\r\nRoot text\r\n#A\r\nA text\r\n#Folder3\r\nF3 text\r\n#Last");
        WriteHelp("help/0012.dat", "page twelve");
        WriteHelp("help/0003.dat", "page three");
        WriteHelp("help/0007.dat", "page seven");
        m_data = std::make_unique<CHelpData>("help", 21, 56, 106, 329, nullptr, nullptr);
    }

    // Clicks the n-th row (1-based) from the top of the tree.
    int Click(int row) { return m_data->ClickAt(m_data->m_x + 5, m_data->m_y + (row - 1) * 17 + 3); }
    const CHelpTopic& Child(const CHelpTopic& t, size_t i) { return *t.m_children.at(i); }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<CHelpData> m_data;
};

TEST_F(HelpTree, OutlineTitlesNumbersAndDescriptions) {
    const CHelpTopic& root = m_data->m_root;
    EXPECT_EQ(root.m_title, "Root");
    ASSERT_EQ(root.m_children.size(), 5u);  // the outline ends at the line without a TAB
    EXPECT_EQ(Child(root, 0).m_title, "A");
    EXPECT_EQ(Child(Child(root, 0), 0).m_title, "Fight");
    EXPECT_EQ(Child(Child(root, 0), 0).m_number, 12);
    EXPECT_EQ(Child(Child(root, 0), 1).m_number, 12);  // unnumbered after (0012) on its level
    EXPECT_EQ(Child(root, 1).m_number, 3);
    EXPECT_EQ(Child(root, 2).m_number, 3);  // a folder after (0003) carries 3
    EXPECT_EQ(Child(Child(root, 2), 1).m_number, 7);
    EXPECT_EQ(m_data->RowLabel(Child(root, 3)), "Page");
    EXPECT_EQ(m_data->RowLabel(root), "Help System");
    // A title shorter than six characters keeps its parentheses.
    EXPECT_EQ(Child(root, 4).m_title, "(12)");
    EXPECT_EQ(Child(root, 4).m_number, 3);
    ASSERT_EQ(m_data->m_descriptions.size(), 4u);
    EXPECT_EQ(m_data->m_descriptions[3].name, "Last");
    EXPECT_EQ(m_data->m_descriptions[3].text, "");
}

TEST_F(HelpTree, ClicksOpenFoldersShowDescriptionsAndLoadPages) {
    EXPECT_EQ(m_data->ContentHeight(), 17);
    WCanvas canvas(400, 400);
    ASSERT_EQ(Click(1), 1);
    EXPECT_STREQ(m_data->m_pageText, "Root text");
    EXPECT_EQ(m_data->ContentHeight(), 17 * 6);
    m_data->Draw(canvas);
    EXPECT_STREQ(m_data->m_pageTitle, "Help System");

    Click(2);  // A opens
    EXPECT_STREQ(m_data->m_pageText, "A text");
    Click(3);  // Fight
    EXPECT_STREQ(m_data->m_pageText, "page twelve");
    m_data->Draw(canvas);
    EXPECT_STREQ(m_data->m_pageTitle, "Fight");
    Click(5);  // Num
    EXPECT_STREQ(m_data->m_pageText, "page three");
    Click(6);  // Folder3: its description, then page 3
    EXPECT_STREQ(m_data->m_pageText, "page three");
    Click(2);  // A closes, its description shows again
    EXPECT_STREQ(m_data->m_pageText, "A text");
    EXPECT_FALSE(m_data->m_root.m_children[0]->m_expanded);

    // Below the last row: nothing toggles, the last topic's page loads.
    const int rows = m_data->ContentHeight() / 17;
    m_data->m_pageText[0] = 0;
    ASSERT_EQ(m_data->ClickAt(m_data->m_x, m_data->m_y + m_data->m_contentHeight), 1);
    EXPECT_EQ(m_data->ContentHeight() / 17, rows);
    EXPECT_EQ(m_data->m_topicNumber, 3);
    EXPECT_STREQ(m_data->m_pageText, "page three");
    // Outside the tree nothing happens.
    EXPECT_EQ(m_data->ClickAt(m_data->m_x + 107, m_data->m_y), 0);
    EXPECT_EQ(m_data->HoverAt(m_data->m_x - 1, m_data->m_y), 0);
    EXPECT_EQ(m_data->m_hoveredRow, 0);
}

TEST_F(HelpTree, DamagedOutlinesAreCutAndBounded) {
    // Folders nested 40 deep, an over-long title and an over-long page.
    std::string outline = "R\r\n";
    for (int d = 1; d <= 40; ++d) outline += std::string(size_t(d), '\t') + "F" + std::to_string(d) + "\r\n";
    outline += "\t#" + std::string(150, 'x') + "(0001)\r\n";
    WriteHelp("help/help.txt", outline);
    WriteHelp("help/0001.dat", std::string(20000, 'p'));
    CHelpData data("help", 0, 0, 106, 329, nullptr, nullptr);
    int depth = 0;
    for (const CHelpTopic* t = &data.m_root; !t->m_children.empty(); t = t->m_children.front().get()) ++depth;
    EXPECT_EQ(depth, CHelpData::kMaxDepth);
    const CHelpTopic& last = *data.m_root.m_children.back();
    EXPECT_EQ(last.m_title, std::string(99, 'x'));  // the number read, the title cut
    EXPECT_EQ(last.m_number, 1);
    EXPECT_TRUE(data.LoadPage("help/0001.dat"));
    EXPECT_EQ(std::strlen(data.m_pageText), size_t(CHelpData::kPageSize - 1));
    EXPECT_FALSE(data.LoadPage("help/0404.dat"));
    EXPECT_STREQ(data.m_pageText, "");
}

TEST_F(HelpTree, AtMostTwentyRowsShowAndScrollingSkipsFromTheTop) {
    std::string outline = "R\r\n";
    for (int i = 0; i < 30; ++i) outline += "\t#T" + std::to_string(i) + "\r\n";
    WriteHelp("help/help.txt", outline);
    CHelpData data("help", 0, 0, 106, 329, nullptr, nullptr);
    data.m_root.m_expanded = 1;
    WCanvas canvas(200, 400);
    data.Draw(canvas);
    EXPECT_EQ(data.m_drawY / 17 + 1, 20);
    // Scrolled by 3 rows, the row at the top is the fourth topic.
    data.SetTopRow(3);
    data.HoverAt(1, 1);
    EXPECT_EQ(data.m_hoveredRow, 4);
    data.m_selectedRow = 4;
    data.m_titlePending = 1;
    data.Draw(canvas);
    EXPECT_STREQ(data.m_pageTitle, "T2");
    EXPECT_EQ(data.m_drawY / 17 + 1, 20);
}

// ---- the page view -----------------------------------------------------------------------------

class HelpView : public ::testing::Test {
protected:
    void SetUp() override {
        m_hfont = CreateFontA(15, 7, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                              ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        ASSERT_TRUE(m_hfont);
        m_font.Create(m_hfont, 0, 1024);
    }
    void TearDown() override {
        m_font.Destroy();
        DeleteObject(m_hfont);
    }
    int Width(const std::string& text) {
        CEngineTextTarget measure;
        int w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const unsigned code = c >= 0x80 && i + 1 < text.size() ? c * 256u + static_cast<unsigned char>(text[++i]) : c;
            w += measure.GlyphAdvance(&m_font, code);
        }
        return w;
    }
    std::string LineText(const std::string& text, int i) {
        const size_t start = size_t(m_view.LineAt(i).start);
        const size_t end = i + 1 < m_view.LineCount() ? size_t(m_view.LineAt(i + 1).start) : text.size();
        return text.substr(start, end - start);
    }

    HFONT m_hfont = nullptr;
    WFont m_font;
    CHelpTextView m_view{0, 0, 201, 305};
    CHelpLink m_links[CHelpData::kLinkRecords];
};

TEST_F(HelpView, WordsWrapWholeAndLongWordsAndChineseBreakAtTheWidth) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
    m_view.Layout(words.c_str(), &m_font, m_links, 100);
    ASSERT_GT(m_view.LineCount(), 2);
    for (int i = 0; i < m_view.LineCount(); ++i) {
        const std::string line = LineText(words, i);
        EXPECT_LT(Width(line), 201) << line;
        EXPECT_TRUE(i == 0 || line.rfind("word", 0) == 0) << "line " << i << " starts inside a word: " << line;
    }
    // The next line's first word would have reached the edge.
    const std::string first = LineText(words, 0);
    EXPECT_GE(Width(first + LineText(words, 1).substr(0, LineText(words, 1).find(' '))), 201);

    const std::string longWord(100, 'x');
    m_view.Layout(longWord.c_str(), &m_font, m_links, 100);
    ASSERT_GE(m_view.LineCount(), 3);
    for (int i = 0; i + 1 < m_view.LineCount(); ++i) {
        EXPECT_LT(Width(LineText(longWord, i)), 201);
        EXPECT_GE(Width(LineText(longWord, i) + "x"), 201);
    }

    std::string chinese;
    for (int i = 0; i < 40; ++i) chinese += "\xD6\xD0";  // GBK "zhong"
    m_view.Layout(chinese.c_str(), &m_font, m_links, 100);
    ASSERT_GE(m_view.LineCount(), 2);
    const std::string line0 = LineText(chinese, 0);
    EXPECT_EQ(line0.size() % 2, 0u);
    EXPECT_LT(Width(line0), 201);
    EXPECT_GE(Width(line0 + "\xD6\xD0"), 201);

    // A page of more than 300 lines stops at line 299.
    std::string many;
    for (int i = 0; i < 400; ++i) many += "l\n";
    EXPECT_EQ(m_view.Layout(many.c_str(), &m_font, m_links, 100), 299);
    EXPECT_EQ(m_view.Layout(nullptr, &m_font, m_links, 100), 0);
}

// A page's line that ends where a blank reaches the width: the next line starts with the word
// after it, never with a space (the demo's help read " of them have quests"). Sentences shifted
// by one letter at a time put a blank at the edge more than once.
TEST_F(HelpView, AWrappedLineStartsWithAWordNotABlank) {
    int blanksAtTheEdge = 0;
    for (int shift = 0; shift < 24; ++shift) {
        const std::string page = std::string(size_t(shift), 'i') + " Talk to the people near you: some of them have "
                                 "quests for you, others sell goods at a fair price in the town.";
        m_view.Layout(page.c_str(), &m_font, m_links, 100);
        for (int i = 1; i < m_view.LineCount(); ++i) {
            const std::string line = LineText(page, i);
            EXPECT_NE(line[0], ' ') << "shift " << shift << ", line " << i << ": \"" << line << "\"";
            blanksAtTheEdge += page[size_t(m_view.LineAt(i).start) - 1] == ' ' &&
                               Width(LineText(page, i - 1)) + Width(" ") >= 201;
        }
    }
    EXPECT_GT(blanksAtTheEdge, 0);
}

TEST_F(HelpView, LinksAreDrawnWhereTheyStandAndAWrappedLabelIsClickableOnBothLines) {
    const std::string label = "a long link label that wraps onto the next line";
    const std::string page = "Intro text <#ff0000,[help\\0013]" + label + "#> after\n<#00ff00,[]no target#>\nend";
    m_view.Layout(page.c_str(), &m_font, m_links, 100);
    EXPECT_EQ(m_links[0].colour, 0xFF0000u);
    EXPECT_STREQ(m_links[0].target, "help\\0013");
    WCanvas canvas(400, 400);
    m_view.Draw(canvas, page.c_str(), m_links, 100, 10, 20, &m_font, 0xFFFFFF);
    // Two records for the wrapped label, both with the target, on two lines.
    EXPECT_GT(m_links[0].width, 0);
    EXPECT_GT(m_links[1].width, 0);
    EXPECT_STREQ(m_links[1].target, "help\\0013");
    EXPECT_EQ(m_links[1].x, 0);
    EXPECT_EQ(m_links[1].y, m_links[0].y + 17);
    EXPECT_EQ(m_links[0].height, 17);
    EXPECT_TRUE(m_links[0].Contains(m_links[0].x + 1, m_links[0].y + 1));
    EXPECT_TRUE(m_links[1].Contains(1, m_links[1].y + 1));
    // The link without target: drawn (its colour is on the canvas) but no rectangle.
    EXPECT_EQ(m_links[2].width, 0);
    EXPECT_FALSE(m_links[2].Contains(0, 0));
    bool green = false;
    for (int y = 20; y < 120 && !green; ++y)
        for (int x = 10; x < 211 && !green; ++x) green = canvas.GetCover(x, y) && canvas.GetPixel(x, y) == RgbTo565(0x00FF00u);
    EXPECT_TRUE(green);

    // From the line that continues the label, drawing starts with the rest of the label.
    m_view.SetFirstLine(1);
    ASSERT_TRUE(m_view.LineAt(1).continues);
    WCanvas second(400, 400);
    m_view.Draw(second, page.c_str(), m_links, 100, 10, 20, &m_font, 0xFFFFFF);
    EXPECT_EQ(m_links[0].width, 0);  // not drawn this frame: takes no clicks
    EXPECT_EQ(m_links[1].x, 0);
    EXPECT_EQ(m_links[1].y, 0);
    EXPECT_GT(m_links[1].width, 0);
}

TEST_F(HelpView, UnfinishedLinksEndAtTheEndOfThePage) {
    for (const std::string page : {"<#ff0000", "<#ff0000,[abc", "<#ff0000,[abc]label", "x <#"}) {
        m_view.Layout(page.c_str(), &m_font, m_links, 100);
        WCanvas canvas(300, 100);
        m_view.Draw(canvas, page.c_str(), m_links, 100, 0, 0, &m_font, 0xFFFFFF);
    }
    const std::string longTarget = "<#1,[" + std::string(400, 't') + "]" + std::string(400, 'l') + "#>";
    m_view.Layout(longTarget.c_str(), &m_font, m_links, 100);
    EXPECT_EQ(std::strlen(m_links[0].target), CHelpLink::kTextMax);
    EXPECT_EQ(std::strlen(m_links[0].label), CHelpLink::kTextMax);
}

// ---- the window --------------------------------------------------------------------------------

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(m_dir.Path(), options, &error)) << error;
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
        LoadLanguageText("LanguageData.dat");
        test_support::MakeDispatchWorld();
        g_winGame->ToggleHelpWnd();
        m_wnd = g_winGame->m_helpWnd;
        ASSERT_TRUE(m_wnd);
    }
    void TearDown() override {
        test_support::ReleaseDispatchWorld();
        FreeLanguageText();
        WFile::CloseAllDataFiles();
        m_cd.reset();
        call_log::Clear();
    }
    // Draws the window (filling the link rectangles) and returns the first record for `target`.
    const CHelpLink* DrawnLink(const char* target) {
        WCanvas canvas(800, 600);
        m_wnd->Draw(canvas);
        for (const CHelpLink& l : m_wnd->m_data->m_links)
            if (std::strcmp(l.target, target) == 0 && l.width > 0) return &l;
        return nullptr;
    }
    void ClickLink(const CHelpLink& l) {
        m_wnd->OnLButtonDown(0, Point(m_wnd->m_x + CHelpWnd::kTextX + l.x + 2, m_wnd->m_y + CHelpWnd::kTextY + l.y + 2));
    }
    bool Logged(const std::string& call) {
        for (const std::string& c : call_log::Calls())
            if (c == call) return true;
        return false;
    }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    CHelpWnd* m_wnd = nullptr;
};

TEST_F(HelpWindow, ToggleShowTopicAndPageNames) {
    EXPECT_TRUE(m_wnd->IsOpen());
    g_winGame->ToggleHelpWnd();
    EXPECT_FALSE(m_wnd->IsOpen());
    EXPECT_EQ(m_wnd->m_width, 390);

    EXPECT_EQ(m_wnd->ShowTopic("help\\0023.dat", "Quest help"), 1);
    EXPECT_STREQ(m_wnd->m_data->m_pageTitle, "Quest help");
    EXPECT_EQ(std::string(m_wnd->m_data->m_pageText).rfind("Quests", 0), 0u);
    EXPECT_EQ(m_wnd->ShowTopic("help\\0024", "Tasks"), 1);
    EXPECT_EQ(std::string(m_wnd->m_data->m_pageText).rfind("Tasks", 0), 0u);
    EXPECT_EQ(m_wnd->ShowTopic(nullptr, "x"), 0);
    EXPECT_STREQ(m_wnd->m_data->m_pageTitle, "Help");
    EXPECT_STREQ(m_wnd->m_data->m_pageText, "");
    EXPECT_FALSE(m_wnd->IsOpen());  // showing a page does not open the window
    // The long page sets the text scroll bar's count from its last line.
    EXPECT_EQ(m_wnd->ShowTopic("help\\0013.dat", "Skills"), 1);
    EXPECT_GT(m_wnd->m_textBar->GetCount(), 0);
    EXPECT_STREQ(m_wnd->FindHyperlink("Quests"), "help\\0023.dat");
    EXPECT_EQ(m_wnd->FindHyperlink("Nothing"), nullptr);

    std::string file;
    EXPECT_TRUE(HelpPageFile("help\\0023.dat", &file));
    EXPECT_EQ(file, "help\\0023.dat");
    EXPECT_TRUE(HelpPageFile("help/0012", &file));
    EXPECT_EQ(file, "help/0012.dat");
    for (const char* unsafe : {"/etc/passwd", "\\secret", "..\\..\\kv.ini", "help/../../x", "C:\\x.dat", ".."})
        EXPECT_FALSE(HelpPageFile(unsafe, &file)) << unsafe;
}

TEST_F(HelpWindow, TreeClicksScrollAndPageLinksWalkOrOpen) {
    // The root, then every folder, opened through clicks on the window.
    auto clickRow = [&](int row) {
        m_wnd->OnLButtonDown(0, Point(m_wnd->m_x + CHelpWnd::kTreeX + 20, m_wnd->m_y + CHelpWnd::kTreeY + (row - 1) * 17 + 4));
    };
    clickRow(1);
    EXPECT_EQ(std::string(m_wnd->m_data->m_pageText).rfind("Welcome", 0), 0u);
    EXPECT_EQ(m_wnd->m_treeBar->GetCount(), 0);
    for (int row : {7, 6, 5, 2}) clickRow(row);  // from the bottom, so the rows above stay put
    clickRow(1 + 1 + 3 + 1);                    // Fighting, below Getting started's three pages
    EXPECT_GT(m_wnd->m_data->m_contentHeight, 329);
    EXPECT_EQ(m_wnd->m_treeBar->GetCount(), (m_wnd->m_data->m_contentHeight - 329) / 17 + 1);
    // A click leaves the rows where they stand, at the top and scrolled: the next click on the
    // same place finds the same row.
    EXPECT_EQ(m_wnd->m_data->m_topRow, 0);
    for (int k = 0; k < 2; ++k) {
        clickRow(4);
        EXPECT_EQ(m_wnd->m_data->m_topRow, 0);
        EXPECT_EQ(m_wnd->m_treeBar->GetPosition(), 0);
        EXPECT_EQ(m_wnd->m_data->m_selectedRow, 4);
    }
    // Back at the top, the root folds: the bar empties and the tree shows from its first row.
    m_wnd->m_treeBar->SetPosition(0);
    clickRow(1);
    EXPECT_EQ(m_wnd->m_data->m_contentHeight, 17);
    EXPECT_EQ(m_wnd->m_treeBar->GetCount(), 0);
    EXPECT_EQ(m_wnd->m_data->m_topRow, 0);

    // Page 12 and its links.
    m_wnd->ShowTopic("help\\0012.dat", "Fight");
    const CHelpLink* walk = DrawnLink("(80, 35, 40)");
    ASSERT_TRUE(walk);
    ASSERT_FALSE(g_winGame->m_worldMapWnd);
    ClickLink(*walk);
    ASSERT_TRUE(g_winGame->m_worldMapWnd);
    EXPECT_EQ(WalkTarget(), std::make_tuple(80, 35, 40));
    const std::vector<std::string> chat = ChatLines(g_winGame->m_chatLists[0]);
    ASSERT_FALSE(chat.empty());
    EXPECT_EQ(chat.back(), "\x1bGWalking to the marked place.");

    const CHelpLink* next = DrawnLink("help\\0013");
    ASSERT_TRUE(next);
    ClickLink(*next);
    EXPECT_STREQ(m_wnd->m_data->m_pageTitle, "Skills");
    EXPECT_EQ(std::string(m_wnd->m_data->m_pageText).rfind("Skills", 0), 0u);
    // The links of the earlier page take no clicks now: a click where "Skills" was is text.
    const CHelpLink old = *next;
    DrawnLink("nothing");
    ClickLink(old);
    EXPECT_STREQ(m_wnd->m_data->m_pageTitle, "Skills");
    // Nor does a click on the text move it, at its top or scrolled.
    const auto clickText = [&] {
        m_wnd->OnLButtonDown(0, Point(m_wnd->m_x + CHelpWnd::kTextX + 198, m_wnd->m_y + CHelpWnd::kTextY + 302));
    };
    ASSERT_GT(m_wnd->m_textBar->GetCount(), 3);
    m_wnd->m_textBar->SetPosition(0);
    clickText();
    EXPECT_EQ(m_wnd->m_view->FirstLine(), 0);
    m_wnd->m_textBar->SetPosition(3);
    clickText();
    clickText();
    EXPECT_EQ(m_wnd->m_view->FirstLine(), 3);
    EXPECT_EQ(m_wnd->m_textBar->GetPosition(), 3);
}

// The demo's help book, every row opened in turn with all folders open: a folder shows its own
// description, a page topic the page that begins with its title; no two rows show the same text;
// every row's label reads whole in its row of the tree at its depth (the width it is drawn in
// unless the pointer rests on it); every link of the pages leads to a page or to a place on the
// demo's map.
TEST_F(HelpWindow, EveryTopicOfTheDemoShowsItsOwnPageUnderItsWholeTitle) {
    CHelpData& data = *m_wnd->m_data;
    std::vector<std::pair<CHelpTopic*, int>> rows;  // display order, with each row's depth
    std::function<void(CHelpTopic&, int)> open = [&](CHelpTopic& t, int depth) {
        rows.emplace_back(&t, depth);
        t.m_expanded = t.m_children.empty() ? 0 : 1;
        for (auto& child : t.m_children) open(*child, depth + 1);
    };
    open(data.m_root, 0);
    ASSERT_GT(rows.size(), 20u);
    data.ContentHeight();
    ASSERT_GT(m_wnd->m_icons.m_frameCount, 2);
    const int iconW = m_wnd->m_icons.m_frames[2].GetW();
    CMainWindowText measure;
    measure.m_fonts.Create();
    WCanvas canvas(992, 728);
    measure.SetTextCanvas(&canvas);
    std::vector<std::string> shown, targets;
    for (size_t r = 0; r < rows.size(); ++r) {
        CHelpTopic& topic = *rows[r].first;
        const std::string label = data.RowLabel(topic);
        SCOPED_TRACE(label);
        ASSERT_EQ(data.ClickAt(data.m_x + 5, data.m_y + int(r) * CHelpData::kRowHeight + 3), 1);
        topic.m_expanded = topic.m_children.empty() ? 0 : 1;  // the click folded it
        const std::string text = data.m_pageText;
        if (topic.m_children.empty()) {
            EXPECT_EQ(text.rfind(label + "\r\n", 0), 0u) << text;
        } else {
            const std::string& name = &topic == &data.m_root ? topic.m_title : label;
            const auto d = std::find_if(data.m_descriptions.begin(), data.m_descriptions.end(),
                                        [&](const CHelpDescription& e) { return e.name == name; });
            ASSERT_NE(d, data.m_descriptions.end());
            EXPECT_EQ(text, d->text);
        }
        EXPECT_EQ(std::count(shown.begin(), shown.end(), text), 0) << text;
        shown.push_back(text);
        // Its links: each leads to a page of the book or to a place on the demo's map (80).
        m_wnd->LayoutPage(-1);
        size_t links = 0;
        for (size_t at = text.find("<#"); at != std::string::npos; at = text.find("<#", at + 2)) ++links;
        for (size_t k = 0; k < links && k < CHelpData::kLinkRecords; ++k) {
            const std::string target = data.m_links[k].target;
            int map = 0, x = 0, y = 0;
            if (target.rfind("(", 0) == 0) {
                EXPECT_EQ(std::sscanf(target.c_str(), "(%d, %d, %d)", &map, &x, &y), 3) << target;
                EXPECT_EQ(map, 80) << target;
            } else {
                targets.push_back(target);
            }
        }
        // Drawn in its row's width, the label stops early when it does not fit: the width drawn
        // then falls short of the whole label's.
        int whole = 0, drawn = 0;
        measure.DrawTextWrapped(0, 0, label.c_str(), 0xFFFFFF, 0, false, false, false, &whole);
        measure.DrawTextWrapped(0, 0, label.c_str(), 0xFFFFFF, CHelpWnd::kTreeW - CHelpData::kIndent * rows[r].second - iconW,
                                false, false, false, &drawn);
        EXPECT_TRUE(drawn == 0 || drawn == whole) << drawn << " of " << whole;
    }
    measure.m_fonts.Destroy();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) EXPECT_EQ(m_wnd->ShowTopic(target.c_str(), "Linked"), 1) << target;
}

TEST_F(HelpWindow, BadMapTargetsAndPagesOutsideTheFolderAreNotFollowed) {
    for (const char* target : {"(1, 2)", "(a, b, c)", "../LanguageData", "/etc/hostname"}) {
        SCOPED_TRACE(target);
        std::snprintf(m_wnd->m_data->m_pageText, CHelpData::kPageSize, "<#ff0000,[%s]Go#>", target);
        std::snprintf(m_wnd->m_data->m_pageTitle, CHelpData::kTitleSize, "Before");
        m_wnd->LayoutPage(-1);
        const std::string before = m_wnd->m_data->m_pageText;
        const CHelpLink* link = DrawnLink(target);
        ASSERT_TRUE(link);
        call_log::Clear();
        ClickLink(*link);
        EXPECT_STREQ(m_wnd->m_data->m_pageTitle, "Before");
        EXPECT_EQ(m_wnd->m_data->m_pageText, before);
        EXPECT_FALSE(g_winGame->m_worldMapWnd);
    }
}

TEST_F(HelpWindow, RightClickClosesExceptOnTheCloseButton) {
    const CImageButton* close = m_wnd->m_buttons.at(0);
    m_wnd->OnRButtonDown(0, Point(m_wnd->m_x + close->m_x + 3, m_wnd->m_y + close->m_y + 3));
    EXPECT_TRUE(m_wnd->IsOpen());
    m_wnd->OnRButtonDown(0, Point(m_wnd->m_x + 200, m_wnd->m_y + 200));
    EXPECT_FALSE(m_wnd->IsOpen());
    m_wnd->Show(true);
    m_wnd->OnLButtonDown(0, Point(m_wnd->m_x + close->m_x + 3, m_wnd->m_y + close->m_y + 3));
    EXPECT_FALSE(m_wnd->IsOpen());
}

}  // namespace
