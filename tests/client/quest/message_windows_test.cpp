// The message notice, the system message window, the tips banner, the online message window and
// the first-time tips, fed through the dispatcher with records as the server sends them, over the
// art and language lines of a generated game folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/quest/first_tips.h"
#include "client/quest/tutorial_guide.h"
#include "client/quest/notice_wnd.h"
#include "client/quest/online_msg_wnd.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/quest/tips_wnd.h"
#include "client/shell/language_text.h"
#include "tests/support/call_log.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/profile.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"
#include "tests/support/temp_dir.h"

namespace {

// Calendar seconds of 2008-02-21 10:30:05 and 2008-02-22 12:00:00, UTC (the tests' local time).
constexpr int64_t kNewYearDay = 1203589805;
constexpr int64_t kDayAfter = 1203681600;

class MessageWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dir.Make(); }
    static void TearDownTestSuite() { s_dir.Free(); }
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_clock = std::make_unique<clock_facade::ManualClock>(1000, kNewYearDay);
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(s_dir->Path());
        LoadLanguageText("LanguageData.dat");
        test_support::MakeDispatchWorld();
        COnLineMsgWnd::s_openLink = [](const char* url) { s_opened.emplace_back(url); };
        s_opened.clear();
    }
    void TearDown() override {
        COnLineMsgWnd::s_openLink = nullptr;
        test_support::ReleaseDispatchWorld();
        FreeLanguageText();
        WFile::CloseAllDataFiles();
        m_cd.reset();
        m_clock.reset();
        call_log::Clear();
    }

    static void Feed(std::vector<uint8_t> rec) {
        if (rec[0] != 0xFF) rec[0] = uint8_t(rec.size());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
        HandleServerMessage(nullptr, buffer.data(), buffer.size());
    }
    static std::vector<uint8_t> Text(std::vector<uint8_t> head, const std::string& text) {
        head.insert(head.end(), text.begin(), text.end());
        head.push_back(0);
        return head;
    }
    // The long form of a record: type, then the payload.
    static std::vector<uint8_t> Long(int type, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> rec = {0xFF, 0xFF, 0, 0, uint8_t(type)};
        rec.insert(rec.end(), payload.begin(), payload.end());
        rec[2] = uint8_t(rec.size());
        rec[3] = uint8_t(rec.size() >> 8);
        return rec;
    }
    static void PlayerMessage(const std::string& text) { Feed(Text({0, 77, 255, 31, 0, 0, 0}, text)); }
    static void Tip(const std::string& text) { Feed(Text({0, 59}, text)); }
    static void OnlineMessage(const std::string& text) { Feed(Long(162, Text({15}, text))); }
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    // White pixels in a rectangle of the canvas (the texts are drawn white).
    static int WhiteIn(const WCanvas& canvas, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += canvas.GetPixel(x, y) == 0xFFFF;
        return n;
    }

    static test_support::SuiteGameFolder s_dir;
    static std::vector<std::string> s_opened;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
};

test_support::SuiteGameFolder MessageWindows::s_dir;
std::vector<std::string> MessageWindows::s_opened;

// ---- the message notice ------------------------------------------------------------------------

TEST_F(MessageWindows, TheNoticeShows720FramesFadingOverTheLast30AndANewTextRestartsTheCount) {
    PlayerMessage("hello");
    CNoticeWnd& w = *g_winGame->m_noticeWnd;
    ASSERT_TRUE(w.IsOpen());
    // Near the lower right corner: the back picture is 380 x 56.
    EXPECT_EQ(w.m_x, 760 - 380);
    EXPECT_EQ(w.m_y, 540 - 56);
    EXPECT_EQ(g_winGame->m_openWindows[0], &w);
    WCanvas canvas(800, 600);
    for (int frame = 1; frame <= 300; ++frame) w.Draw(canvas);
    // A new text restarts the count.
    PlayerMessage("again");
    std::vector<int> alphas;
    for (int frame = 1; frame <= 720; ++frame) {
        ASSERT_TRUE(w.IsOpen()) << frame;
        alphas.push_back(w.FrameAlpha());
        w.Draw(canvas);
    }
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(g_winGame->m_openWindowCount, 0);
    for (int i = 0; i < 690; ++i) ASSERT_EQ(alphas[size_t(i)], 178) << i;
    EXPECT_EQ(alphas[690], 30 * 70 / 30 * 255 / 100);
    EXPECT_EQ(alphas[700], 20 * 70 / 30 * 255 / 100);
    EXPECT_EQ(alphas[719], 1 * 70 / 30 * 255 / 100);
    for (int i = 691; i < 720; ++i) EXPECT_LT(alphas[size_t(i)], alphas[size_t(i) - 1]) << i;
}

TEST_F(MessageWindows, TheNoticeLaysOutUpToThreeLinesOf42ColumnsAndCutsWithDots) {
    const std::string gbk = "\xd6\xd0";   // one double-byte character
    struct Case { std::string text; std::string shown; int lines, columns; };
    const Case cases[] = {
        // 150 characters on one line: lines of 42, 42 and 12 columns, the third ending in dots.
        {std::string(150, 'a'), std::string(94, 'a') + "..", 2, 42},
        {"ab\ncd", "ab\ncd", 1, 3},
        // Three lines full: the text is cut after the third line feed, whose byte takes a dot.
        {"one\ntwo\nthree\nfour", "one\ntwo\nthre..", 3, 6},
        // A cut that would split a double-byte character comes one byte earlier.
        {std::string(95, 'a') + gbk + "zz", std::string(93, 'a') + "..", 2, 42},
        // Dots that would split a double-byte character take it whole.
        {std::string(93, 'a') + gbk + "zzz", std::string(93, 'a') + "...", 2, 42},
    };
    for (const Case& c : cases) {
        PlayerMessage(c.text);
        CNoticeWnd& w = *g_winGame->m_noticeWnd;
        EXPECT_EQ(std::string(w.m_text), c.shown) << c.text;
        EXPECT_EQ(w.m_lines, c.lines) << c.text;
        EXPECT_EQ(w.m_columns, c.columns) << c.text;
        EXPECT_EQ(w.m_closeButton->m_x, 7 * c.columns + 39) << c.text;
    }
    // Two short lines: a top row, two rows of text and a bottom row of 14-pixel pieces.
    PlayerMessage("ab\ncd");
    CNoticeWnd& w = *g_winGame->m_noticeWnd;
    WCanvas canvas(800, 600);
    w.Draw(canvas);
    const int right = w.m_x + 9 + 7 * (w.m_columns + 6) + 9;
    EXPECT_GT(canvas.GetCover(w.m_x + 1, w.m_y + 4 * 14 - 1), 0);
    EXPECT_EQ(canvas.GetCover(w.m_x + 1, w.m_y + 4 * 14), 0);
    EXPECT_GT(canvas.GetCover(right - 1, w.m_y + 1), 0);
    EXPECT_EQ(canvas.GetCover(right, w.m_y + 1), 0);
}

// ---- the system message window -------------------------------------------------------------------

TEST_F(MessageWindows, AnnouncementsAreStampedOnPageZeroAndLongOnesDropped) {
    Feed(Text({0, 34}, "Server restart"));
    CSysMsnWnd& w = *g_winGame->m_sysMsnWnd;
    EXPECT_EQ(ChatLines(w.m_pages[0]), std::vector<std::string>{"2008-02-21 10:30:05 Server restart"});
    EXPECT_FALSE(w.IsOpen());
    // 1,599 characters are kept (broken into lines of the page), 1,600 dropped.
    w.m_pages[0]->Clear();
    w.AddLine(std::string(1599, 'x').c_str());
    std::string kept;
    for (const std::string& line : ChatLines(w.m_pages[0])) kept += line;
    EXPECT_EQ(kept, "2008-02-21 10:30:05 " + std::string(1599, 'x'));
    const int lines = w.m_pages[0]->GetLineCount();
    EXPECT_EQ(w.m_scrollBars[0]->GetCount(), lines);
    w.AddLine(std::string(1600, 'y').c_str());
    EXPECT_EQ(w.m_pages[0]->GetLineCount(), lines);
    // Record 93 in its long form comes to the same page.
    Feed(Long(93, Text({}, "Welcome")));
    EXPECT_EQ(ChatLines(w.m_pages[0]).back(), "2008-02-21 10:30:05 Welcome");
}

TEST_F(MessageWindows, CategoriesGoToTheirPagesWhileClosedAndShowWhenTheWindowOpens) {
    ToggleSysMsnWnd();
    CSysMsnWnd& w = *g_winGame->m_sysMsnWnd;
    ToggleSysMsnWnd();
    EXPECT_FALSE(w.IsOpen());
    const int pages[] = {1, 2, 7, -1, 5, 4, 8, 6, 3, -1};
    for (int type = 0; type <= 9; ++type) w.AddTypedLine(type, ("type " + std::to_string(type)).c_str());
    for (int type = 0; type <= 9; ++type)
        if (pages[type] >= 0) { EXPECT_EQ(ChatLines(w.m_pages[pages[type]]).back(), "type " + std::to_string(type)); }
    int filed = 0;
    for (int page = 0; page < CSysMsnWnd::kPages; ++page) filed += w.m_pages[page]->GetLineCount();
    EXPECT_EQ(filed, 8);   // types 3 and 9 went nowhere
    EXPECT_EQ(w.m_scrollBars[3]->GetCount(), 1);

    // A system message (record 77 from sender 0) waits: the toggle opens on its page, though a
    // chat line went to another page after it.
    std::vector<uint8_t> rec = {0, 77, 1, 0, 0, 0, 0};
    rec.insert(rec.end(), 31, 'n');
    Feed(Text(rec, "Guild news"));
    EXPECT_EQ(g_winGame->m_noticeFlag, 1);
    w.AddTypedLine(6, "a local line");
    ToggleSysMsnWnd();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_page, 1);
    EXPECT_EQ(g_winGame->m_noticeFlag, 0);
    EXPECT_EQ(g_winGame->m_openWindows[0], &w);
    // Without a waiting message it opens on the page it showed.
    ToggleSysMsnWnd();
    w.m_page = 6;
    ToggleSysMsnWnd();
    EXPECT_EQ(w.m_page, 6);

    // The tabs: a click up to x 367 still selects page 8; outside the window's frame it drags.
    w.OnLButtonDown(0, At(w, 36, 60));
    EXPECT_EQ(w.m_page, 0);
    w.OnLButtonDown(0, At(w, 35 + 37 * 3 + 5, 51));
    EXPECT_EQ(w.m_page, 3);
    w.OnLButtonDown(0, At(w, 367, 64));
    EXPECT_EQ(w.m_page, 8);
    w.OnLButtonDown(0, At(w, 368, 60));
    EXPECT_EQ(w.m_page, 8);
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 3, 100)), 0);
    // A right click closes it.
    EXPECT_EQ(w.OnRButtonDown(0, At(w, 100, 100)), 0);
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(MessageWindows, AMapChangeEmptiesTheHistory) {
    Feed(Text({0, 34}, "one"));
    g_winGame->m_sysMsnWnd->AddTypedLine(2, "two");
    ToggleSysMsnWnd();
    g_winGame->ResetScreen();
    CSysMsnWnd& w = *g_winGame->m_sysMsnWnd;
    EXPECT_FALSE(w.IsOpen());
    for (int page = 0; page < CSysMsnWnd::kPages; ++page) EXPECT_EQ(w.m_pages[page]->GetLineCount(), 0) << page;
    EXPECT_EQ(w.m_scrollBars[7]->GetCount(), 0);
    EXPECT_EQ(w.m_page, 0);
}

// ---- the tips banner -------------------------------------------------------------------------------

TEST_F(MessageWindows, TheBannerFadesInHoldsAndFadesOutThenCloses) {
    Tip("Mind the wolves");
    CTipsWnd& w = *g_winGame->m_tipsWnd;
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(g_winGame->m_openWindowCount, 0);   // never on the stack of open windows
    EXPECT_EQ(w.m_x, 405);
    EXPECT_EQ(w.m_y, 438);
    struct Seen { int alpha; int white; };
    std::vector<Seen> frames(1);
    for (int n = 1; n <= 289; ++n) {
        WCanvas canvas(800, 600);
        w.Draw(canvas);
        frames.push_back({w.m_alpha, WhiteIn(canvas, w.m_x, w.m_y, w.m_x + w.m_width, w.m_y + w.m_height)});
    }
    EXPECT_EQ(frames[1].alpha, 7);
    EXPECT_EQ(frames[32].alpha, 255);
    EXPECT_EQ(frames[256].alpha, 255);
    EXPECT_EQ(frames[257].alpha, 247);
    EXPECT_EQ(frames[278].alpha, 79);
    EXPECT_EQ(frames[288].alpha, 0);
    // The text shows at full strength from the first frame and vanishes at frame 278.
    EXPECT_GT(frames[1].white, 0);
    EXPECT_GT(frames[277].white, 0);
    EXPECT_EQ(frames[278].white, 0);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(frames[289].white, 0);
}

TEST_F(MessageWindows, ANewTipKeepsTheBannerOpaqueOrLetsTheFadeInGoOn) {
    Tip("first");
    CTipsWnd& w = *g_winGame->m_tipsWnd;
    WCanvas canvas(800, 600);
    for (int n = 1; n <= 200; ++n) w.Draw(canvas);
    Tip("second");
    EXPECT_STREQ(w.m_text, "second");
    for (int n = 1; n <= 224; ++n) {
        w.Draw(canvas);
        ASSERT_EQ(w.m_alpha, 255) << n;
    }
    w.Draw(canvas);
    EXPECT_LT(w.m_alpha, 255);

    // At frame 10 the text changes and the fade-in goes on from frame 11.
    w.Show(false);
    Tip("third");
    for (int n = 1; n <= 10; ++n) w.Draw(canvas);
    Tip("fourth");
    EXPECT_STREQ(w.m_text, "fourth");
    w.Draw(canvas);
    EXPECT_EQ(w.m_fadeFrame, 11);
    EXPECT_EQ(w.m_alpha, 11 * 255 / 32);

    // An empty tip closes the banner and keeps its text; the next one fades in from the start.
    Tip("");
    EXPECT_FALSE(w.IsOpen());
    EXPECT_STREQ(w.m_text, "fourth");
    Tip("fifth");
    EXPECT_TRUE(w.IsOpen());
    w.Draw(canvas);
    EXPECT_EQ(w.m_fadeFrame, 1);

    // A second line that begins with ESC is left out, with all after it.
    Tip("line one\n\x1bNline two\nline three");
    EXPECT_STREQ(w.m_text, "line one\n");
    Tip("keep \x1bRred\x1bN");
    EXPECT_STREQ(w.m_text, "keep \x1bRred\x1bN");
}

TEST_F(MessageWindows, TheGameScreenDrawsTheBannerAndItsResetClosesIt) {
    Feed({0, 162, 23});   // only makes the banner
    CTipsWnd& w = *g_winGame->m_tipsWnd;
    EXPECT_FALSE(w.IsOpen());
    Tip("shown");
    WCanvas canvas(800, 600);
    g_winGame->Draw(canvas);
    g_winGame->Draw(canvas);
    EXPECT_EQ(w.m_fadeFrame, 2);
    g_winGame->ResetScreen();
    EXPECT_FALSE(w.IsOpen());
}

// ---- the online message window ---------------------------------------------------------------------

TEST_F(MessageWindows, AnOnlineMessageScrollsFromItsFirstLineAndASecondReplacesIt) {
    m_clock.reset();
    m_clock = std::make_unique<clock_facade::ManualClock>(1000, kDayAfter);
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + "\n";
    text.pop_back();
    OnlineMessage(text);
    COnLineMsgWnd& w = *g_winGame->m_onLineMsgWnd;
    EXPECT_TRUE(w.IsOpen());
    EXPECT_FALSE(w.m_newYear);
    EXPECT_EQ(w.m_buttons.size(), 2u);
    EXPECT_EQ(w.m_textBox->GetLineCount(), 20);
    EXPECT_EQ(w.m_scrollBar->GetCount(), 6);
    EXPECT_EQ(w.m_textBox->GetViewLine(), 0);
    // Clicks on the bar's track below the thumb, on the game screen, step the view down until
    // the last line shows in the window's fifteen.
    for (int i = 0; i < 10; ++i) {
        const LPARAM track = At(w, 406 + 5, 56 + 271 - 4);
        g_winGame->OnLButtonDown(MK_LBUTTON, track);
        g_winGame->OnLButtonUp(0, track);
    }
    EXPECT_EQ(w.m_scrollBar->GetPosition(), 5);
    EXPECT_EQ(w.m_textBox->GetViewLine() + 15, w.m_textBox->GetLineCount());
    Feed(Text({0, 162, 15}, "short"));
    EXPECT_EQ(ChatLines(w.m_textBox), std::vector<std::string>{"short"});
    EXPECT_EQ(w.m_textBox->GetViewLine(), 0);
    EXPECT_EQ(w.m_scrollBar->GetPosition(), 0);
    EXPECT_EQ(w.m_scrollBar->GetCount(), 0);
    // Enter (through the game screen's keys) and a right click close it.
    g_winGame->OnKeyDown(13, 0);
    EXPECT_FALSE(w.IsOpen());
    OnlineMessage("again");
    EXPECT_EQ(w.OnRButtonDown(0, At(w, 5, 5)), 1);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(g_winGame->m_openWindowCount, 0);
}

TEST_F(MessageWindows, TheNewYearLookIsChosenWhenTheWindowIsMade) {
    struct Case { int64_t when; bool newYear; };
    const Case cases[] = {{kNewYearDay, true}, {kNewYearDay - 14 * 86400, true}, {kDayAfter, false},
                          {kNewYearDay - 15 * 86400, false}, {kNewYearDay + 365 * 86400, false}};
    for (const Case& c : cases) {
        m_clock.reset();
        m_clock = std::make_unique<clock_facade::ManualClock>(1000, c.when);
        COnLineMsgWnd w(nullptr, 0, 0, 0, 0);
        EXPECT_EQ(w.m_newYear, c.newYear) << c.when;
        EXPECT_EQ(g_onLineMsgNewYear, c.newYear ? 1 : 0);
        // The New Year look is wider and has no cancel button.
        EXPECT_EQ(w.m_width, c.newYear ? 570 : 430) << c.when;
        EXPECT_EQ(w.m_buttons.size(), c.newYear ? 1u : 2u) << c.when;
        // Centred on the game area.
        EXPECT_EQ(w.m_x, (800 - w.m_width) / 2);
    }
}

TEST_F(MessageWindows, OnlyWebAddressesOfLinksReachTheBrowser) {
    // A kind-4 link: its display text (up to the '=') is the address.
    const std::string link = "\t<16777215,http://127.0.0.1:8000/news.html=0\tH";
    OnlineMessage(link + " news");
    COnLineMsgWnd& w = *g_winGame->m_onLineMsgWnd;
    const int x = w.m_textBox->m_x + 10, y = w.m_textBox->m_y + 5;
    ASSERT_TRUE(w.m_textBox->IsKind4LinkAt(x, y));
    g_winGame->OnLButtonDown(0, At(w, x, y));
    EXPECT_EQ(s_opened, std::vector<std::string>{"http://127.0.0.1:8000/news.html"});
    EXPECT_TRUE(w.IsOpen());

    s_opened.clear();
    for (const char* text : {"HTTPS://example.org/a", "http://example.org/x?y"}) COnLineMsgWnd::OpenLink(text);
    for (const char* text : {"calc", "/etc/passwd", "file:///etc/passwd", "ftp://host/x", "http://", "http://a b",
                             "http://a\tb", "https://x\x7f", "javascript:alert(1)", ""})
        COnLineMsgWnd::OpenLink(text);
    EXPECT_EQ(s_opened, (std::vector<std::string>{"HTTPS://example.org/a", "http://example.org/x?y"}));
    EXPECT_NE(s_dir->Read("kverror.txt").find("online message link not opened"), std::string::npos);
}

// ---- the first-time tips ---------------------------------------------------------------------------

TEST_F(MessageWindows, EachFirstTimeTipWritesItsFlagOnce) {
    test_support::TempDir folder;
    test_support::ScopedCurrentDir inFolder(folder.Path());
    auto key = [&](const char* name) {
        char value[16] = {};
        GetPrivateProfileString("TUTORIAL", name, "missing", value, sizeof value, "kv.ini");
        return std::string(value);
    };
    // A game screen made over this folder's kv.ini (FirstLock is set already).
    auto restart = [] {
        test_support::ReleaseDispatchWorld();
        test_support::MakeDispatchWorld();
    };
    folder.Write("kv.ini", "[TUTORIAL]\nFirstLock=1\n");
    restart();
    struct Case { int (*tip)(); const char* key; };
    const Case cases[] = {{ShowFirstMoveTip, "FirstMove"},         {ShowFirstClickPlayerTip, "FirstClickPlayer"},
                          {ShowFirstSeeBugbearTip, "FirstSeeBugbear"}, {ShowPersonWindowTip, "PersonWindow"},
                          {ShowSkillWindowTip, "SkillWindow"}};
    for (const Case& c : cases) {
        EXPECT_EQ(key(c.key), "missing");
        EXPECT_EQ(c.tip(), 0);
        EXPECT_EQ(key(c.key), "1") << c.key;
        // Later calls write nothing, even when the file lost the key.
        folder.Write("kv.ini", "[TUTORIAL]\nFirstLock=1\n");
        c.tip();
        EXPECT_EQ(key(c.key), "missing") << c.key;
    }
    // A flag already in kv.ini is never written again.
    folder.Write("kv.ini", "[TUTORIAL]\nFirstLock=1\n");
    restart();
    folder.Write("kv.ini", "");
    ShowFirstLockTip();
    EXPECT_EQ(folder.Read("kv.ini"), "");
    SetTutorialShow(1);
    EXPECT_EQ(key("Show"), "1");
    EXPECT_EQ(g_winGame->m_tutorialShow, 1);
    // With a guide, the tip goes to it: its id, the title padded to 20 bytes, the text.
    restart();
    CTutorialGuide* guide = g_winGame->m_tutorialGuide = new CTutorialGuide(0);
    ShowFirstMoveTip();
    ASSERT_EQ(guide->m_tips.size(), 1u);
    EXPECT_EQ(guide->m_tips[0].id, 2);
    EXPECT_EQ(std::strlen(guide->m_tips[0].title), 20u);
    EXPECT_STREQ(guide->m_tips[0].text, LanguageLine(392));
}

TEST_F(MessageWindows, OpeningThePersonWindowAndSeeingAMonsterWriteTheirFlags) {
    test_support::TempDir folder;
    test_support::ScopedCurrentDir inFolder(folder.Path());
    test_support::ReleaseDispatchWorld();
    test_support::MakeDispatchWorld();
    g_winGame->TogglePersonWnd(0, false);
    EXPECT_NE(folder.Read("kv.ini").find("PersonWindow=1"), std::string::npos);
    // A monster (type byte 128 and up, bar value 50) coming into view.
    Feed({0, 105, 0, 0x8B, 0x13, 0, 0, 44, 0, 45, 0, 3, 128, 1, 0xE9, 3, 0, 0, 0, 0, 60, 0, 0, 0, 50, 0, 0, 0, 0, 0,
          'I', 'm', 'p', 0});
    EXPECT_NE(folder.Read("kv.ini").find("FirstSeeBugbear=1"), std::string::npos);
    EXPECT_EQ(g_winGame->m_tutorialFirstSeeBugbear, 1);
}

}  // namespace
