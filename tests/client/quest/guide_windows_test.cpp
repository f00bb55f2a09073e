// The tutorial guide and its tip files, the tutorial history window, the GM help window and the
// sect hall, over the art and language lines of a generated game folder. The guide's files are
// written below the folder and removed before each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/quest/gm_help_wnd.h"
#include "client/quest/toff_hall_wnd.h"
#include "client/quest/tutorial_guide.h"
#include "client/quest/tutorial_history_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/ui/dialog_services.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "platform/engine/application.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/profile.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"

namespace {

using Lines = std::vector<std::string>;

// The hooks set in SetUp capture nothing, so they write to these file-scope lists. SetUp empties
// both, so no test sees what an earlier one sent or was told.
std::vector<std::string> g_sent;
std::vector<std::string> g_notices;

// Each test gets a new world and a manual clock that moves only on Advance. The game folder is
// made once for the suite and is the current directory during a test, so relative paths such as
// "menu/tutorial" and ".\\kv.ini" land in it. Files written by one test would reach the next if
// SetUp did not reset them.
class GuideWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dir.Make(); }
    static void TearDownTestSuite() { s_dir.Free(); }
    void SetUp() override {
        // With an error code the removal reports a failure there instead of throwing, and the
        // result is not looked at.
        std::error_code ec;
        std::filesystem::remove_all(s_dir->Path() + "/menu/tutorial", ec);
        // Emptied, so that a key found later was written by the test itself.
        s_dir->Write("kv.ini", "");
        m_clock = std::make_unique<clock_facade::ManualClock>(100000);
        // The directory has to be set first: the language file below is opened by its bare name.
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(s_dir->Path());
        LoadLanguageText("LanguageData.dat");
        test_support::MakeDispatchWorld();
        g_sent.clear();
        g_notices.clear();
        g_sendCommandHook = [](char* line, int length) { g_sent.emplace_back(line, size_t(length)); };
        g_dialogServices.showNotice = [](const char* text) { g_notices.emplace_back(text); };
    }
    void TearDown() override {
        // The hooks go before the world is released, so nothing sent or shown during the release
        // is recorded.
        g_sendCommandHook = nullptr;
        g_dialogServices.showNotice = nullptr;
        test_support::ReleaseDispatchWorld();
        FreeLanguageText();
        WFile::CloseAllDataFiles();
        m_cd.reset();
        m_clock.reset();
    }
    // Swapping empties the list, so each call returns just the lines sent since the call before.
    // The lines keep their closing "\r\n".
    static Lines TakeSent() {
        Lines out;
        out.swap(g_sent);
        return out;
    }
    // A tip record as record 99 carries it after its type: 16-bit id, 20-byte title, text.
    static std::vector<uint8_t> TipRecord(int id, const std::string& title, const std::string& text) {
        // Low byte first: id 1000 (0x3E8) becomes E8 03.
        std::vector<uint8_t> r = {uint8_t(id), uint8_t(id >> 8)};
        // The title field is filled up with zeros; a title of 20 bytes or more is cut at 20 and
        // has no closing zero.
        for (size_t i = 0; i < 20; ++i) r.push_back(i < title.size() ? uint8_t(title[i]) : 0);
        r.insert(r.end(), text.begin(), text.end());
        r.push_back(0);
        return r;
    }
    // Hands the record straight to the guide, past the dispatcher. The reader works on a local
    // buffer that lives only until the call returns.
    static void AddTip(CTutorialGuide& g, int id, const std::string& title, const std::string& text) {
        const std::vector<uint8_t> r = TipRecord(id, title, text);
        g.AddTip(CRecordReader(r.data(), r.size()));
    }
    // The default "missing" tells a key that was never written from one written as "0".
    static std::string Kv(const char* key) {
        char out[32];
        GetPrivateProfileString("TUTORIAL", key, "missing", out, sizeof out, ".\\kv.ini");
        return out;
    }
    static TutorialTip Tip(int id, const char* title, const char* text) {
        TutorialTip t;
        t.id = id;
        // A title or text longer than its field is cut here and still ends in a zero.
        std::snprintf(t.title, sizeof t.title, "%s", title);
        std::snprintf(t.text, sizeof t.text, "%s", text);
        return t;
    }

    static test_support::SuiteGameFolder s_dir;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
};
test_support::SuiteGameFolder GuideWindows::s_dir;

// ---- tip files ----------------------------------------------------------------------------------

TEST_F(GuideWindows, TipsAreWrittenAsOneLineOfThreeFieldsAndReadBack) {
    // SetUp removed this folder, so it is made again before the file is written.
    std::filesystem::create_directories("menu/tutorial");
    // "$" parts the fields and LF ends a tip, so neither may stay inside one. Each "$", CR and LF
    // turns into one blank: "\r\n" gives two blanks, and " $ " gives three.
    const std::vector<TutorialTip> tips = {Tip(7, "Walk", "Click the ground."), Tip(8, "A$b", "one\r\ntwo $ three")};
    ASSERT_TRUE(WriteTutorialTips(kTutorialInfoPath, tips, "wb"));
    EXPECT_EQ(s_dir->Read("menu/tutorial/info.dat"), "7$Walk$Click the ground.$\n8$A b$one  two   three$\n");
    const std::vector<TutorialTip> back = ReadTutorialTips(kTutorialInfoPath);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].id, 8);
    EXPECT_STREQ(back[1].title, "A b");
    EXPECT_STREQ(back[1].text, "one  two   three");
    // The line has no field for the shown mark, so a tip read back counts as unread.
    EXPECT_EQ(back[0].shown, 0);
}

TEST_F(GuideWindows, MalformedTipLinesAreSkipped) {
    // The longest title and text that are accepted; the cases add one character to each to cross
    // the limit.
    const std::string title20(20, 't'), text499(499, 'x');
    const struct {
        std::string line;
        bool kept;
    } cases[] = {
        {"123456789$t$x$\n", true},
        {"1234567890$t$x$\n", false},  // ten digits
        {"5$" + title20 + "$x$\n", true},
        {"5$" + title20 + "t$x$\n", false},
        {"5$t$" + text499 + "$\n", true},
        {"5$t$" + text499 + "x$\n", false},
        {"5$t$x\n", false},       // two fields
        {"5$t$x$y\n", false},     // something after the third "$"
        {"a5$t$x$\n", false},
        {"$t$x$\n", false},
        {"5$t$x$", false},        // no LF
    };
    for (const auto& c : cases) {
        // The line under test stands between two good ones: three tips mean it was kept, two that
        // it alone was skipped. Without its LF it runs into the next line, "5$t$x$2$ok$fine$",
        // which has text after the third "$", so both are lost and one tip remains.
        const std::string bytes = "1$ok$fine$\n" + c.line + "2$ok$fine$\n";
        const std::vector<TutorialTip> tips = ParseTutorialTips(bytes.data(), bytes.size());
        ASSERT_GE(tips.size(), 1u);
        EXPECT_EQ(tips.size(), c.kept ? 3u : c.line.back() == '\n' ? 2u : 1u) << c.line.substr(0, 30);
    }
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(ReadTutorialTips("menu\\tutorial\\none.dat").empty());
}

// ---- the guide ----------------------------------------------------------------------------------

TEST_F(GuideWindows, TipsComeFromRecord99AndTheyReplaceTipsOfTheSameId) {
    // The guide must hang on g_winGame, because that is where the dispatched record finds it.
    g_winGame->m_tutorialGuide = new CTutorialGuide(13);
    CTutorialGuide& g = *g_winGame->m_tutorialGuide;
    std::vector<uint8_t> record = {0, 99};
    const std::vector<uint8_t> tip = TipRecord(12, "Fight", "Click a\r\n monster.");
    record.insert(record.end(), tip.begin(), tip.end());
    // The length byte counts itself and the type, so it is set last: 2 + 2 for the id + 20 for the
    // title + 18 for the text + 1 for the zero = 43.
    record[0] = uint8_t(record.size());
    std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
    DispatchServerMessage(buffer.data(), buffer.size());
    ASSERT_EQ(g.m_tips.size(), 1u);
    EXPECT_EQ(g.m_tips[0].id, 12);
    EXPECT_STREQ(g.m_tips[0].title, "Fight");
    // On arrival CR and LF are dropped, while the tip file's writer replaces them with blanks.
    EXPECT_STREQ(g.m_tips[0].text, "Click a monster.");
    AddTip(g, 13, "Trade", "Talk to a merchant.");
    // Marked as read by hand, to see that a new tip with the same id clears the mark.
    g.m_tips[0].shown = 1;
    AddTip(g, 12, "Fight again", "Right-click a monster.");
    ASSERT_EQ(g.m_tips.size(), 2u);
    EXPECT_STREQ(g.m_tips[0].title, "Fight again");  // in place, unread again
    EXPECT_EQ(g.m_tips[0].shown, 0);
    // The unread tips outlive the guide in info.dat.
    g.m_tips[1].shown = 1;
    // The destructor writes info.dat. Tip 13 was marked as shown just above, so only tip 12 is
    // saved. The pointer is cleared next, so that nothing reaches the deleted guide through
    // g_winGame.
    delete g_winGame->m_tutorialGuide;
    g_winGame->m_tutorialGuide = nullptr;
    EXPECT_EQ(s_dir->Read("menu/tutorial/info.dat"), "12$Fight again$Right-click a monster.$\n");
    // The constructor reads info.dat, which is how the unread tip comes back.
    CTutorialGuide again(13);
    ASSERT_EQ(again.m_tips.size(), 1u);
    EXPECT_EQ(again.m_tips[0].id, 12);
}

TEST_F(GuideWindows, NoTipIsTakenInTheFirstFiveSecondsAfterSwitchingOn) {
    CTutorialGuide g(13);
    g.SetActive(true);
    EXPECT_EQ(g.m_x, 792);
    AddTip(g, 1000, "Welcome", "First words.");
    // Update is given its time as an argument and the clock stands still, so this is also the
    // moment of switching on. The wait ends at exactly 5000 ms; at 4999 there is still no current
    // tip (-1).
    const uint32_t on = timeGetTime();
    g.Update(on + 4999);
    EXPECT_EQ(g.m_current, -1);
    EXPECT_EQ(g.m_state, CTutorialGuide::kIdle);
    g.Update(on + 5000);
    EXPECT_EQ(g.m_current, 0);
    EXPECT_EQ(g.m_state, CTutorialGuide::kTalking);
    EXPECT_EQ(g.m_balloonOpen, 1);  // tip 1000 opens at once
    // Switching on again restarts the wait.
    g.SetActive(true);
    AddTip(g, 5, "Later", "A later tip.");
    // Only 100 ms after the second switch-on the wait is running again, and the tip that was
    // current before is no longer so.
    g.Update(timeGetTime() + 100);
    EXPECT_EQ(g.m_current, -1);
}

TEST_F(GuideWindows, AClosedBalloonFilesItsTipIntoTheHistoryUnlessItIsAWelcome) {
    g_winGame->m_tutorialGuide = new CTutorialGuide(13);
    CTutorialGuide& g = *g_winGame->m_tutorialGuide;
    g.SetActive(true);
    AddTip(g, 1001, "Hello", "Welcome words.");
    // The length forces several pages, so the test can turn one and still check that the whole
    // text is filed.
    AddTip(g, 7, "Walk", std::string(300, 'w'));  // more than one page
    g.Update(timeGetTime() + 5000);
    ASSERT_EQ(g.m_current, 0);
    g.CloseBalloon();
    EXPECT_EQ(s_dir->Read("menu/tutorial/history/history.dat"), "");
    ASSERT_NE(g_winGame->m_tutorialHistoryWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_tutorialHistoryWnd->m_entries.empty());
    // The clock has not moved, so this is the same time as in the first Update: the next tip
    // follows a closed one without another five-second wait.
    g.Update(timeGetTime() + 5000);
    ASSERT_EQ(g.m_current, 1);
    EXPECT_EQ(g.m_balloonOpen, 0);  // waits for a click on the figure
    EXPECT_GT(g.m_pageCount, 1);
    // Mouse positions are packed with x in the low 16 bits and y in the high 16; this one lies 10
    // pixels inside the guide's corner.
    const LPARAM figure = LPARAM((g.m_x + 10) | ((g.m_y + 10) << 16));
    EXPECT_EQ(g.OnLButtonDown(0, figure), 1);
    EXPECT_EQ(g.m_balloonOpen, 1);
    g.NextPage();
    EXPECT_EQ(g.m_page, 1);
    g.CloseBalloon();
    EXPECT_EQ(s_dir->Read("menu/tutorial/history/history.dat"), "7$Walk$" + std::string(300, 'w') + "$\n");
    ASSERT_EQ(g_winGame->m_tutorialHistoryWnd->m_entries.size(), 1u);
    EXPECT_EQ(g.m_tips[1].shown, 1);
}

TEST_F(GuideWindows, ThePopupAsksForTipsResetsTheTutorialAndSendsTheGuideAway) {
    g_winGame->m_tutorialGuide = new CTutorialGuide(13);
    CTutorialGuide& g = *g_winGame->m_tutorialGuide;
    g.SetActive(true);
    // The menu opens over the resting figure; its first item asks for a tip.
    const LPARAM figure = LPARAM((g.m_x + 10) | ((g.m_y + 10) << 16));
    // Moving onto the figure brings the guide to rest in kWaiting, the state in which the right
    // click is tried.
    g.OnMouseMove(0, figure);
    ASSERT_EQ(g.m_state, CTutorialGuide::kWaiting);
    ASSERT_EQ(g.OnRButtonDown(0, figure), 1);
    ASSERT_TRUE(g.m_popup->IsOpen());
    EXPECT_LE(g.m_popup->m_x + g.m_popup->m_width, 800);  // kept inside the game area
    // An item of no width could not be hit by the move below, which points 5 pixels into the menu.
    if (g.m_popup->m_width == 0) g.m_popup->m_width = 100;  // no fonts here to measure the items
    // The move picks the item under the mouse. Click is given no position of its own, so it acts
    // on that item and has to come second.
    g.m_popup->OnMouseMove(nullptr, (g.m_popup->m_x + 5) | ((g.m_popup->m_y + 5) << 16));
    g.m_popup->Click(nullptr, 0);
    EXPECT_EQ(TakeSent(), Lines{"tip ?\r\n"});

    // Reset: the six flags, history.dat and the history window start over.
    WriteTutorialTips(kTutorialHistoryPath, {Tip(3, "Old", "Read before.")}, "wb");
    g.RunItem(CTutorialGuide::kOpenHistory);
    ASSERT_NE(g_winGame->m_tutorialHistoryWnd, nullptr);
    EXPECT_EQ(g_winGame->m_tutorialHistoryWnd->m_entries.size(), 1u);
    EXPECT_TRUE(g_winGame->m_tutorialHistoryWnd->IsOpen());
    // Set to 1 so that the reset to 0 can be seen; in kv.ini the same keys would read "missing" if
    // the reset had not written them.
    g_winGame->m_tutorialFirstMove = 1;
    g.RunItem(CTutorialGuide::kResetTutorial);
    EXPECT_EQ(TakeSent(), Lines{"tip reset\r\n"});
    for (const char* key : {"FirstMove", "FirstLock", "FirstClickPlayer", "FirstSeeBugbear", "PersonWindow", "SkillWindow"})
        EXPECT_EQ(Kv(key), "0") << key;
    EXPECT_EQ(g_winGame->m_tutorialFirstMove, 0);
    EXPECT_EQ(s_dir->Read("menu/tutorial/history/history.dat"), "");
    EXPECT_TRUE(g_winGame->m_tutorialHistoryWnd->m_entries.empty());

    // Sent away: Show=0, and the guide switches itself off when its leaving has played.
    g.RunItem(CTutorialGuide::kSendAway);
    EXPECT_EQ(Kv("Show"), "0");
    EXPECT_EQ(g.m_state, CTutorialGuide::kLeaving);
    // Allows up to 40 steps of 50 ms, two seconds in all, and stops as soon as the guide is
    // inactive. A longer leaving would fail the check below.
    for (int i = 0; i < 40 && g.m_active; ++i) {
        m_clock->Advance(50);
        g.Update(timeGetTime());
    }
    EXPECT_EQ(g.m_active, 0);
}

TEST_F(GuideWindows, TheHistoryWindowShowsOneReadTipAtATime) {
    std::filesystem::create_directories("menu/tutorial/history");
    WriteTutorialTips(kTutorialHistoryPath, {Tip(1, "One", "first"), Tip(2, "Two", "second"), Tip(3, "Three", "third")},
                      "wb");
    // The window reads history.dat when it is made, so the file comes first. It must also be
    // stored in g_winGame, since the click handlers are static and have no window passed to them.
    CTutorialHistoryWnd* w = g_winGame->m_tutorialHistoryWnd = new CTutorialHistoryWnd(nullptr, 0, 0, 0, 0);
    char label[32];
    w->FormatLabel(label, sizeof label);
    EXPECT_STREQ(label, "3 \\ 3");  // the last one first
    // From 3 the clicks lead to 2, then 1, and the third changes nothing.
    CTutorialHistoryWnd::OnUpClick();
    CTutorialHistoryWnd::OnUpClick();
    CTutorialHistoryWnd::OnUpClick();  // stays on the first
    w->FormatLabel(label, sizeof label);
    EXPECT_STREQ(label, "1 \\ 3");
    CTutorialHistoryWnd::OnDownClick();
    w->FormatLabel(label, sizeof label);
    EXPECT_STREQ(label, "2 \\ 3");
    // A new entry raises the count but leaves the reader on the tip being read.
    w->AddEntry(Tip(4, "Four", "fourth"));
    w->FormatLabel(label, sizeof label);
    EXPECT_STREQ(label, "2 \\ 4");
    // Clearing also drops the old position, 2, so the next entry is shown as the first of one.
    w->Clear();
    w->AddEntry(Tip(5, "Five", "fifth"));
    w->FormatLabel(label, sizeof label);
    EXPECT_STREQ(label, "1 \\ 1");
}

// ---- GM help --------------------------------------------------------------------------------------

TEST_F(GuideWindows, AGmRequestIsSentAsOneMailLineOfAtMost200Characters) {
    CGMHelpWnd* w = g_winGame->m_gmHelpWnd = new CGMHelpWnd(nullptr, 0, 0, 0, 0);
    w->Show(true);
    // The category strip: 83..342 in steps of 66.
    const struct {
        // The category is (x - 83) / 66 rounded down: 148 gives 65 / 66 = 0, 149 gives 1, and the
        // last pixel, 342, gives 259 / 66 = 3.
        int x, category;
    } strip[] = {{83, 0}, {148, 0}, {149, 1}, {215, 2}, {281, 3}, {342, 3}};
    for (const auto& s : strip) {
        w->OnLButtonDown(0, LPARAM((w->m_x + s.x) | ((w->m_y + 55) << 16)));
        EXPECT_EQ(w->m_category, s.category) << s.x;
    }
    w->SelectCategory(1);
    // One character over the limit: the notice appears, nothing is sent, and the window stays open
    // with the text.
    w->m_edit->SetText(std::string(201, 'a').c_str());
    CGMHelpWnd::OnSendClick();
    EXPECT_EQ(g_notices, Lines{"No more than 200 characters!"});
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_TRUE(w->IsOpen());
    // Written straight into the buffer, so CR and LF are there for certain when Send runs. They
    // must leave as two blanks, since a line break would end the command early, and "%s" must
    // arrive as typed, not be taken as a format.
    std::snprintf(w->m_edit->m_text, sizeof w->m_edit->m_text, "%s", "lost my\r\nsword 100%s");
    CGMHelpWnd::OnSendClick();
    EXPECT_EQ(TakeSent(), Lines{std::string("mail 110 ") + LanguageLine(308) + " lost my  sword 100%s\r\n"});
    EXPECT_FALSE(w->IsOpen());
    // The successful send closed the window. No text is set again, so this also shows that the old
    // request is not sent twice.
    w->Show(true);  // an empty request sends nothing
    CGMHelpWnd::OnSendClick();
    EXPECT_EQ(TakeSent(), Lines{});
}

// ---- sect hall ------------------------------------------------------------------------------------

TEST_F(GuideWindows, TheSectHallListsEntriesPerTabWithTheirSectNames) {
    CToffHallWnd* w = g_winGame->m_toffHallWnd = new CToffHallWnd(nullptr, 0, 0, 0, 0);
    // The bytes are passed by value and stay alive while the window reads them. The first byte is
    // the kind of message: 0 opens the window, and 1 to 5 each add an entry.
    auto message = [&](std::vector<uint8_t> p) { w->OnMessage(CRecordReader(p.data(), p.size())); };
    message({0});
    EXPECT_TRUE(w->IsOpen());
    auto name = [](std::vector<uint8_t> p, const char* n) {
        // The name fills exactly 12 bytes, padded with zeros or cut, so a long name arrives
        // without a closing zero.
        for (size_t i = 0; i < 12; ++i) p.push_back(i < std::strlen(n) ? uint8_t(n[i]) : 0);
        return p;
    };
    message(name({1, 1, 2}, "Ash"));
    message(name({2, 2, 9}, "Kit"));
    // Kinds and tabs are not in the same order: 1 and 2 fill lists 0 and 1, but 3 fills list 3, 4
    // fills list 4 and 5 fills list 2.
    message(name({3, 3, 1}, "Moss"));
    // The four bytes are a number, low byte first: 10 27 00 00 is 0x2710, or 10000. In the next
    // message E8 03 00 00 is 1000.
    message(name({4, 4, 7, 0x10, 0x27, 0, 0}, "Fern"));
    message(name({5, 3, 42, 0xE8, 0x03, 0, 0}, "AVeryLongNameIndeed"));
    // Kind 6 is not known to the window and adds nothing to the first list, which still has one
    // entry below.
    message({6, 1, 1});
    const std::string lu = Utf8ToGbk("\xE8\x9C\x80\xE5\xB1\xB1");  // sect 2
    ASSERT_EQ(w->m_lists[0].size(), 1u);
    EXPECT_EQ(w->m_lists[0][0].number, 1);
    EXPECT_EQ(w->m_lists[0][0].sect, lu);
    EXPECT_STREQ(w->m_lists[1][0].sect, LanguageLine(789));  // index 9: entry 0
    EXPECT_STREQ(w->m_lists[3][0].name, "Moss");
    EXPECT_EQ(w->m_lists[4][0].third, 10000);
    EXPECT_EQ(w->m_lists[2][0].first, 42);
    EXPECT_EQ(w->m_lists[2][0].second, 1000);
    EXPECT_STREQ(w->m_lists[2][0].name, "AVeryLongNam");  // 12 characters
    // Every caption has exactly one line break, and all but that of tab 2 have one pair of
    // quotation marks.
    for (int tab = 0; tab < CToffHallWnd::kTabs; ++tab) {
        const std::string caption = CToffHallWnd::Caption(tab);
        EXPECT_EQ(std::count(caption.begin(), caption.end(), '\n'), 1) << tab;
        EXPECT_EQ(std::count(caption.begin(), caption.end(), '"'), tab == 2 ? 0 : 2) << tab;
    }
    EXPECT_NE(std::string(CToffHallWnd::Caption(0)).find("\"" + Utf8ToGbk("\xE5\xA4\xA9\xE4\xB8\x8B\xE7\xAC\xAC\xE4\xB8\x80") + "\""),
              std::string::npos);
    EXPECT_TRUE(w->SetTab(4));
    // An index outside the tabs is refused and the tab chosen before stays.
    EXPECT_FALSE(w->SetTab(5));
    EXPECT_FALSE(w->SetTab(-1));
    EXPECT_EQ(w->m_tab, 4);
    // The tabs start at x = 17 and are 65 pixels wide: 17 + 130 + 3 = 150 lies 3 pixels into tab
    // 2.
    w->OnLButtonDown(0, LPARAM((w->m_x + 17 + 65 * 2 + 3) | ((w->m_y + 30) << 16)));
    EXPECT_EQ(w->m_tab, 2);
    message({0});  // opening again empties the lists
    EXPECT_TRUE(w->m_lists[0].empty());
    // A list that keeps growing keeps the newest entries.
    for (int k = 0; k <= CToffHallWnd::kMaxEntries; ++k) message(name({1, uint8_t(k), 1}, "Ash"));
    ASSERT_EQ(w->m_lists[0].size(), size_t(CToffHallWnd::kMaxEntries));
    EXPECT_EQ(w->m_lists[0].front().number, 1);
    EXPECT_EQ(w->m_lists[0].back().number, CToffHallWnd::kMaxEntries & 0xFF);
}

}  // namespace
