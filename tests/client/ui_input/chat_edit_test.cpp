/*
 * Feeds a chat line characters, key codes and clicks directly, without a message loop, and checks
 * its text, caret and scroll position. A Line wraps the edit box; Enter hands the text to
 * m_onSubmit and, unless it is empty, stores it in the history that Up and Down walk. Links are
 * runs of bytes between tab markers that the caret, deletion and insertion treat as one unit.
 * Submitted lines collect in g_submitted, which each new Line empties.
 */
#include "client/ui/chat_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/font.h"
#include "platform/win32/clipboard.h"

namespace {

std::vector<std::string> g_submitted;

struct Line {
    Line() : edit(nullptr, 99, 570, 254, 16) {
        edit.m_focused = 1;
        edit.m_onSubmit = [](const char* line) { g_submitted.push_back(line); };
        g_submitted.clear();
    }
    void Type(const std::string& s) {
        for (unsigned char c : s) edit.OnChar(c, 0);
    }
    void Key(int k, int times = 1) {
        for (int i = 0; i < times; ++i) edit.OnKeyDown(k, 0);
    }
    void Submit(const std::string& s) {
        Type(s);
        edit.OnChar(13, 0);
    }
    std::string Text() const { return edit.m_text; }
    CChatEdit edit;
};

constexpr int kUp = 38, kDown = 40, kLeft = 37, kBack = 8, kDelete = 46, kHome = 36, kEnd = 35;
// A link of 21 bytes: the part between the comma and the equals sign is the display text, and the
// tabs with + and - mark its ends.
const std::string kLink = "\t+16777215,Ann=1234\t-";

TEST(ChatEdit, LengthLimits) {
    Line limited;
    limited.edit.SetMaxLength(200);
    limited.Type(std::string(201, 'a'));
    EXPECT_EQ(limited.edit.Length(), 200);

    Line open;
    open.Type(std::string(260, 'a'));
    // Without SetMaxLength the line takes 252 bytes, one more than the 251 at which SetMaxLength
    // caps a larger request; a negative one becomes 0.
    EXPECT_EQ(open.edit.Length(), 252);

    limited.edit.SetMaxLength(999);
    EXPECT_EQ(limited.edit.m_limit, 251);
    limited.edit.SetMaxLength(-4);
    EXPECT_EQ(limited.edit.m_limit, 0);
}

TEST(ChatEdit, DoubleByteCharacterGoesWithOneBackspace) {
    Line line;
    line.Type("a\xD6\xD0");
    line.Key(kBack);
    EXPECT_EQ(line.Text(), "a");
    line.Type("\xD6\xD0");
    line.Key(kLeft);
    EXPECT_EQ(line.edit.m_caret, 1);
}

TEST(ChatEdit, LinksAreEditedAsUnits) {
    Line line;
    line.edit.InsertText(("hi " + kLink).c_str());
    line.Type("!");
    ASSERT_EQ(line.Text(), "hi " + kLink + "!");
    line.Key(kLeft);  // before '!'
    line.Key(kLeft);  // over the whole link
    EXPECT_EQ(line.edit.m_caret, 3);
    line.Type("x");  // typed before the link, never inside it
    EXPECT_EQ(line.Text(), "hi x" + kLink + "!");
    line.Key(kDelete);
    EXPECT_EQ(line.Text(), "hi x!");

    // SetText leaves the caret at the end, so Backspace meets the link's last byte and removes all
    // 21.
    line.edit.SetText(("a" + kLink).c_str());
    line.Key(kBack);
    EXPECT_EQ(line.Text(), "a");
    line.edit.SetText(kLink.c_str());
    line.Key(kHome);
    line.edit.OnKeyDown(39, 0);  // Right jumps over the link
    EXPECT_EQ(line.edit.m_caret, int(kLink.size()));
}

TEST(ChatEdit, InsertTextTakesALeadingLinkOnlyWhole) {
    Line line;
    line.edit.InsertText("\t+123,broken\t-");  // no '=': malformed
    EXPECT_EQ(line.Text(), "");
    line.edit.SetMaxLength(20);
    line.Type("0123456");
    line.edit.InsertText(kLink.c_str());  // 7 + 21 bytes do not fit 20
    EXPECT_EQ(line.Text(), "0123456");
}

TEST(ChatEdit, HistoryRecallsOlderThenNewerAndStopsAtBothEnds) {
    Line line;
    line.Submit("a");
    line.Submit("b");
    line.Submit("c");
    EXPECT_EQ(g_submitted, (std::vector<std::string>{"a", "b", "c"}));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        line.Key(kUp);
        seen.push_back(line.Text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "b", "a", "a"}));
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        line.Key(kDown);
        seen.push_back(line.Text());
    }
    // The last Up found nothing older, and the first Down gives a once more before b. At the new
    // end c stays; the line does not go back to empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "c"}));
}

TEST(ChatEdit, UpWithATypedPrefixFindsTheNewestMatch) {
    Line line;
    for (const char* s : {"bob", "alice", "bill", "carol"}) line.Submit(s);
    line.Type("b");
    line.Key(kUp);
    EXPECT_EQ(line.Text(), "bill");
    // The caret stays behind the typed b, so the next Up still searches for b and not for bill.
    EXPECT_EQ(line.edit.m_caret, 1);
    line.Key(kUp);
    EXPECT_EQ(line.Text(), "bob");
    line.Key(kUp);  // nothing older begins with b
    EXPECT_EQ(line.Text(), "bob");
}

TEST(ChatEdit, FullRingNeverRecallsItsOldestLine) {
    Line line;
    for (int i = 0; i < 130; ++i) line.Submit("l" + std::to_string(i));
    std::vector<std::string> seen;
    for (int i = 0; i < 130; ++i) {
        line.Key(kUp);
        // Ups past the end repeat the last line and are not counted: 127 of the 130 lines come
        // back, l129 down to l3.
        if (seen.empty() || seen.back() != line.Text()) seen.push_back(line.Text());
    }
    ASSERT_EQ(seen.size(), 127u);
    EXPECT_EQ(seen.front(), "l129");
    EXPECT_EQ(seen.back(), "l3");
}

TEST(ChatEdit, EmptyEnterReachesTheCallbackButNotTheHistory) {
    Line line;
    line.Submit("");
    EXPECT_EQ(g_submitted, std::vector<std::string>{""});
    line.Key(kUp);
    EXPECT_EQ(line.Text(), "");
}

TEST(ChatEdit, SelectAllThenALetterReplacesTheText) {
    Line line;
    line.Submit("kept");
    line.Type("old text");
    line.Type("\x01" "z");
    EXPECT_EQ(line.Text(), "z");
    // Up looks for what stands before the caret, so the line is emptied first; "old text" was not
    // submitted and is not recalled.
    line.Key(kBack);
    line.Key(kUp);
    EXPECT_EQ(line.Text(), "kept");
}

TEST(ChatEdit, ClickSetsFocusAndPutsTheCaretWhereItLands) {
    Line line;
    line.Type("hello world");
    line.Key(kHome);
    line.edit.m_focused = 0;
    // Right of the text: the caret goes to its end.
    line.edit.OnLButtonDown(0, 240 | 575 << 16);
    EXPECT_EQ(line.edit.m_focused, 1);
    EXPECT_EQ(line.edit.m_caret, 11);
    // On the first character: before it.
    line.edit.OnLButtonDown(0, 100 | 575 << 16);
    EXPECT_EQ(line.edit.m_caret, 0);
    // Inside the text: the caret lands before the character clicked on.
    int x = 99;
    // x starts at the box's left edge and passes the five letters, so one pixel more is on the
    // space at index 5.
    for (const char* p = "hello"; *p; ++p) x += WChar(line.edit.m_font, *p, 0).GetWidth();
    line.edit.OnLButtonDown(0, (x + 1) | 575 << 16);
    EXPECT_EQ(line.edit.m_caret, 5);
    // Outside the line nothing happens.
    line.edit.m_focused = 0;
    line.edit.OnLButtonDown(0, 50 | 575 << 16);
    EXPECT_EQ(line.edit.m_focused, 0);
}

TEST(ChatEdit, LongTextScrollsSoThatTheCaretStaysInView) {
    Line line;
    line.Type(std::string(120, 'w'));
    const int first = line.edit.FirstVisible();
    ASSERT_GT(first, 0);
    const int ww = WChar(line.edit.m_font, 'w', 0).GetWidth();
    const int usable = 254 - 10;
    // The last character starts left of the usable width; one more before it would not.
    EXPECT_LT((120 - first - 1) * ww, usable);
    // If w were 12 pixels wide, first would be 99: 20 x 12 = 240 lies below 244, while 21 x 12 =
    // 252 does not.
    EXPECT_GE((120 - first) * ww, usable);
    line.Key(kHome);
    EXPECT_EQ(line.edit.FirstVisible(), 0);
    line.Key(kEnd);
    EXPECT_EQ(line.edit.FirstVisible(), first);
}

TEST(ChatEdit, ClipboardCarriesLinksAsTheirDisplayText) {
    Line line;
    line.edit.InsertText(("to " + kLink + " [ok]").c_str());
    line.Type("\x03");
    std::string clip;
    ASSERT_TRUE(GetClipboardTextGbk(&clip));
    EXPECT_EQ(clip, "to Ann [ok]");

    const std::string item = "x\t*255,[Sword]=77,2\t/y";
    ASSERT_TRUE(SetClipboardTextGbk(item.data(), item.size()));
    Line other;
    // Character 22 is Ctrl+V, as 3 above is Ctrl+C. Pasting strips the link's markers and numbers,
    // so only its display text [Sword] arrives.
    other.Type("\x16");
    EXPECT_EQ(other.Text(), "x[Sword]y");
}

}  // namespace
