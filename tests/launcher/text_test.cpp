// Texts of the launcher: the GBK/Big5 tables, byte counts, the message box's line layout and
// the announcement page's reduced HTML.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/gbk_big5.h"
#include "launcher/html_ctrl.h"
#include "launcher/http_download.h"
#include "launcher/msg_box.h"
#include "platform/engine/messages.h"
#include "tests/support/temp_dir.h"

namespace {
std::string Table(uint8_t firstA, uint8_t firstB, size_t cells) {
    std::string bytes(cells * 2, '\0');
    bytes[0] = char(firstA);
    bytes[1] = char(firstB);
    return bytes;
}
}  // namespace

TEST(GbkBig5Tables, ConvertPairsThroughTheLoadedCells) {
    test_support::TempDir dir;
    std::string table = Table(0xA4, 0x40, kCodeTableRows * kCodeTableColumns);
    // The last cell (lead 0xFE, trail 0xFE).
    table[table.size() - 2] = 'Z';
    table[table.size() - 1] = 'Y';
    dir.Write("t_gbktob5.txt", table);
    dir.Write("t_b5togbk.txt", Table(0xB0, 0xA1, 10));  // short: the rest stays zero
    LoadGbkBig5Tables(dir.Path());

    char text[] = "\x81\x40" "a\x80" "b\xFE\xFE" "\x81";
    ConvertGbkToBig5(text);
    EXPECT_EQ(std::string(text), std::string("\xA4\x40" "a\x80" "bZY" "\x81"));  // last lead byte stays

    // A lead byte of 0xFF lies past the table's last row: it and its neighbour pass unchanged.
    char high[] = "\xFF\x40" "c";
    ConvertGbkToBig5(high);
    EXPECT_EQ(std::string(high), std::string("\xFF\x40" "c"));

    char other[] = "\x81\x40\x81\x45";
    ConvertBig5ToGbk(other);
    EXPECT_EQ(uint8_t(other[0]), 0xB0);
    EXPECT_EQ(uint8_t(other[1]), 0xA1);
    EXPECT_EQ(other[2], 0);  // a zero cell
    EXPECT_EQ(Big5ToGbkTable()[20], 0);
}

TEST(GbkBig5Tables, AMissingSecondFileLeavesOnlyItsTableZeroAndALoadClearsTheLastOne) {
    test_support::TempDir full;
    full.Write("t_gbktob5.txt", Table(0xA4, 0x40, 4));
    full.Write("t_b5togbk.txt", Table(0xB0, 0xA1, 4));
    LoadGbkBig5Tables(full.Path());
    ASSERT_EQ(Big5ToGbkTable()[0], 0xB0);
    test_support::TempDir half;
    half.Write("t_gbktob5.txt", Table(0xA5, 0x41, 4));
    LoadGbkBig5Tables(half.Path());
    EXPECT_EQ(GbkToBig5Table()[0], 0xA5);
    EXPECT_EQ(Big5ToGbkTable()[0], 0);  // the earlier load's cell is gone
}

TEST(GbkBig5Tables, MissingFirstFileReadsNeither) {
    test_support::TempDir dir;
    dir.Write("t_b5togbk.txt", Table(0xB0, 0xA1, 10));
    LoadGbkBig5Tables(dir.Path());
    EXPECT_EQ(Big5ToGbkTable()[0], 0);
    char text[] = "\x81\x40";
    ConvertGbkToBig5(text);
    EXPECT_EQ(text[0], 0);  // through an all-zero table
}

TEST(FormatByteCount, GroupsFromTheRight) {
    struct Case {
        long long value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
                 {9876543210LL, "9,876,543,210"}};
    for (const Case& c : cases) {
        char buffer[32];
        EXPECT_STREQ(FormatByteCount(c.value, buffer, sizeof buffer, 3, ','), c.text);
    }
    EXPECT_EQ(FormatByteCount(1, nullptr, 0, 3, ','), nullptr);
}

TEST(SkinMsgBox, WrapsWordsAtTheirStartAndKeepsFiveLines) {
    CSkinMsgBox box("Auto-patching Failed! Please try it again! The patch server could not be reached today.");
    EXPECT_STREQ(box.Title(), "Notice");
    ASSERT_GE(box.LineCount(), 2);
    ASSERT_LE(box.LineCount(), 3);
    // Lines break only before words: no line starts inside one.
    std::string joined;
    for (int i = 0; i < box.LineCount(); ++i) joined += box.Line(i);
    EXPECT_EQ(joined, "Auto-patching Failed! Please try it again! The patch server could not be reached today.");
    for (int i = 1; i < box.LineCount(); ++i) EXPECT_TRUE(std::isalpha(uint8_t(box.Line(i)[0]))) << box.Line(i);

    std::string many;
    for (int i = 0; i < 40; ++i) many += "word ";
    CSkinMsgBox full(many.c_str());
    EXPECT_EQ(full.LineCount(), 5);

    CSkinMsgBox feed("one\ntwo");
    EXPECT_EQ(feed.LineCount(), 1);
    EXPECT_STREQ(feed.Line(0), "one\ntwo");

    // A long run without word starts goes on in the next line instead of overrunning one.
    CSkinMsgBox digits(std::string(120, '7').c_str());
    EXPECT_EQ(digits.LineCount(), 3);
    EXPECT_EQ(std::strlen(digits.Line(0)), 49u);
}

TEST(SkinMsgBox, OkButtonAndKeysClose) {
    CSkinMsgBox box("Hello");
    box.OnInitDialog("/nonexistent");
    EXPECT_EQ(box.Width(), 326);
    // Pressed outside: dragging; released elsewhere: still open.
    EXPECT_FALSE(box.OnLButtonDown(10, 10));
    EXPECT_TRUE(box.Dragging());
    EXPECT_FALSE(box.OnLButtonUp(10, 10));
    // Released over OK (its far corner included) closes.
    EXPECT_TRUE(box.OnLButtonUp(177 + 63, 176 + 20));
    EXPECT_TRUE(box.OnKeyDown(VK_RETURN));
    EXPECT_TRUE(box.OnKeyDown(VK_ESCAPE));
    EXPECT_FALSE(box.OnKeyDown('A'));
}

TEST(HtmlLayout, TextBlocksAndResolvedLinks) {
    HtmlPage page = LayoutHtml(
        "<html><head><title>t</title><script>var x;</script></head><body><h1>News</h1>"
        "<p>Server <a href='/maint.html'>maintenance</a> tonight</p><a href='app:start'>Go</a></body></html>",
        "http://127.0.0.1/news/index.html", 500);
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[0], "http://127.0.0.1/maint.html");
    EXPECT_EQ(page.links[1], "app:start");
    std::string text;
    int lines = 0, lastY = -1;
    for (const HtmlRun& run : page.runs) {
        text += run.text;
        if (run.y != lastY) ++lines, lastY = run.y;
    }
    EXPECT_EQ(text.find("var x"), std::string::npos);
    EXPECT_NE(text.find("maintenance"), std::string::npos);
    EXPECT_EQ(lines, 3);  // heading, paragraph, link
}

TEST(HtmlCtrl, AppLinksNeverNavigate) {
    CHtmlCtrl view;
    ASSERT_TRUE(view.ReplaceStatic(45, 176, 560, 316));
    EXPECT_TRUE(view.OnBeforeNavigate("app:login"));
    EXPECT_TRUE(view.OnBeforeNavigate("APP:login"));
    EXPECT_FALSE(view.OnBeforeNavigate("http://127.0.0.1:1/"));
    view.Navigate("App:x");
    EXPECT_EQ(view.Address(), "");
    EXPECT_TRUE(view.OnRButtonDown(50, 200));
    // An empty page does not scroll; the wheel outside the view is not taken.
    EXPECT_TRUE(view.OnMouseWheel(50, 200, -120));
    EXPECT_EQ(view.ScrollOffset(), 0);
    EXPECT_FALSE(view.OnMouseWheel(10, 10, -120));
    EXPECT_FALSE(view.OnRButtonDown(10, 10));
}
