// The quest log, fed through the dispatcher with record 81 as the server sends it (short and
// long), opened by the game screen's quest button, over a generated game folder's art, help
// pages and language lines, with the millisecond clock in the test's hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/quest/help_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/ui/button.h"
#include "client/ui/chat_list.h"
#include "client/ui/list_box.h"
#include "client/ui/message_wnd.h"
#include "client/ui/text_box.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tests/client/quest/quest_fixture.h"
#include "tests/support/walk_target.h"

namespace {

class QuestLog : public QuestFolderTest {
protected:
    void SetUp() override {
        m_clock = std::make_unique<clock_facade::ManualClock>(1000000);
        QuestFolderTest::SetUp();
    }
    void TearDown() override {
        QuestFolderTest::TearDown();
        m_clock.reset();
    }

    static std::vector<uint8_t> Bytes16(int v) { return {uint8_t(v), uint8_t(v >> 8)}; }
    // Record 81's payload: tab, operation, quest, [step], [seconds], text.
    static std::vector<uint8_t> Payload(int tab, int op, int quest, int step, const std::string& text, int seconds = -1) {
        std::vector<uint8_t> p = {uint8_t(tab), uint8_t(op)};
        for (uint8_t b : Bytes16(quest)) p.push_back(b);
        if (op != 1)
            for (uint8_t b : Bytes16(step)) p.push_back(b);
        if (op == 4)
            for (int i = 0; i < 4; ++i) p.push_back(uint8_t(seconds >> (8 * i)));
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        return p;
    }
    static void Short(int tab, int op, int quest, int step, const std::string& text, int seconds = -1) {
        std::vector<uint8_t> rec = {0, 81};
        for (uint8_t b : Payload(tab, op, quest, step, text, seconds)) rec.push_back(b);
        Feed(rec);
    }
    static void Long(int tab, int op, int quest, int step, const std::string& text) {
        std::vector<uint8_t> rec = {0xFF, 0xFF, 0, 0, 81};
        for (uint8_t b : Payload(tab, op, quest, step, text)) rec.push_back(b);
        rec[2] = uint8_t(rec.size());
        rec[3] = uint8_t(rec.size() >> 8);
        Feed(rec);
    }
    // Quest 7 with its steps 2 and 1, as the scenario sends them.
    static void Wolves() {
        Short(1, 1, 7, 0, "Wolves");
        Short(1, 2, 7, 2, "Report to the elder");
        Short(1, 2, 7, 1, "Kill five wolves");
    }
    static CQuestWnd& W() { return *g_winGame->m_questWnd; }
    static std::vector<std::string> Rows(int tab) {
        std::vector<std::string> rows;
        CListBox* list = W().ListOf(tab);
        for (int r = 0; r < list->GetRowCount(); ++r) rows.push_back(list->GetCellText(r, 0));
        return rows;
    }
    static std::string Intro() {
        std::string text;
        const CTextBox* view = W().m_introBox;
        for (int i = 0; i < view->GetLineCount(); ++i) text += view->LineText(i);
        return text;
    }
    static LPARAM At(int x, int y) { return LPARAM((W().m_x + x) | ((W().m_y + y) << 16)); }
    static LPARAM Middle(const CImageButton* b) { return At(b->m_x + b->m_width / 2, b->m_y + b->m_height / 2); }
    void Draw() {
        WCanvas canvas(800, 600);
        W().Draw(canvas);
    }

    std::unique_ptr<clock_facade::ManualClock> m_clock;
};

TEST_F(QuestLog, AStepGoesBelowItsHeaderAndTheLastStepTakesTheHeaderAlong) {
    Wolves();
    Long(1, 1, 8, 0, "Herbs");
    Long(1, 2, 8, 1, "Pick ten herbs");
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"Wolves", "  Kill five wolves", "  Report to the elder", "Herbs",
                                                 "  Pick ten herbs"}));
    EXPECT_EQ(W().m_keys[1].quest, 7);
    EXPECT_EQ(W().m_keys[1].step, 1);
    // The automatic selection marks the second row; the long form selects nothing.
    EXPECT_EQ(W().ListOf(1)->GetSelected(), 1);
    EXPECT_TRUE(Sent().empty());

    // A header that still has steps stays; its last step takes it along.
    Short(1, 1, 7, 0, "");
    EXPECT_EQ(Rows(1).size(), 5u);
    Short(1, 2, 7, 1, "");
    Short(1, 2, 7, 2, "");
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"Herbs", "  Pick ten herbs"}));
    EXPECT_EQ(W().FindEntry(1, {7, 0}), -1);
    EXPECT_EQ(W().m_keys[0].quest, 8);
    EXPECT_EQ(W().m_keys[2].quest, 0);
    // A new line for a listed key replaces its row in place.
    Short(1, 1, 8, 0, "Healing herbs");
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"Healing herbs", "  Pick ten herbs"}));

    // Operation 5 for an unlisted key with a text: keys, no line. Operation 0 empties both tabs.
    Short(2, 5, 30, 4, "x");
    const int entry = W().FindEntry(2, {30, 4});
    ASSERT_GE(entry, CQuestWnd::kTabEntries);
    EXPECT_TRUE(W().m_names[entry].empty());
    EXPECT_TRUE(Rows(2).empty());
    Short(1, 0, 0, 0, "");
    EXPECT_TRUE(Rows(1).empty());
    EXPECT_EQ(W().FindEntry(2, {30, 4}), -1);
}

// The log opens on its second tab, empty here: nothing is asked until the player picks the
// first tab, whose selected row's introduction then counts its minutes down.
TEST_F(QuestLog, TheQuestButtonAsksForTheSelectedIntroductionWhichCountsItsMinutesDown) {
    Wolves();
    CWinGame::OnQuestButton();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"quest list\r\n"}));
    ASSERT_TRUE(W().IsOpen());
    W().OnLButtonDown(0, At(50, 56));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"quest intro 1 7 1\r\n"}));
    Short(1, 4, 7, 1, "Kill five wolves. %d minutes left.", 90);
    EXPECT_EQ(Intro(), "Kill five wolves. 1 minutes left.");
    Draw();   // the refresh stamp
    m_clock->Advance(61000);
    Draw();
    EXPECT_EQ(Intro(), "Kill five wolves. 0 minutes left.");
    EXPECT_TRUE(Sent().empty());
    // The first refresh after the expiry asks again.
    m_clock->Advance(30000);
    Draw();
    EXPECT_TRUE(Sent().empty());
    m_clock->Advance(30000);
    Draw();
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest intro 1 7 1\r\n"});
    EXPECT_EQ(Intro(), "Kill five wolves. 0 minutes left.");

    // Give up asks first; OK sends the line.
    W().OnLButtonDown(0, Middle(W().m_giveUpButton));
    CMessageWnd* confirm = g_winGame->m_messageWnd;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsOpen());
    EXPECT_EQ(std::string(confirm->m_textView->LineText(0)).rfind("Give up this quest?", 0), 0u);
    EXPECT_TRUE(Sent().empty());
    confirm->Ok();
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest giveup 1 7 1\r\n"});

    // A right click outside the buttons closes; on a button it does not.
    EXPECT_EQ(W().OnRButtonDown(0, Middle(W().m_closeButton2)), 1);
    EXPECT_TRUE(W().IsOpen());
    W().OnRButtonDown(0, At(200, 200));
    EXPECT_FALSE(W().IsOpen());
}

TEST_F(QuestLog, AnExpiringIntroductionIsAFormatOnlyWhenItTakesOneNumber) {
    Wolves();
    const std::string longText = std::string(2500, 'a') + "%d";
    const struct {
        std::string text;
        std::string shown;
    } kCases[] = {
        {"%d min", "1 min"},
        {"100%% sure, %d", "100% sure, 1"},
        {"%s left", "%s left"},
        {"%n", "%n"},
        {"%d and %d", "%d and %d"},
        {"%x", "1"},
    };
    W().OnLButtonDown(0, At(50, 56));
    for (const auto& c : kCases) {
        Short(1, 4, 7, 1, c.text, 90);
        W().RequestIntro();
        EXPECT_EQ(Intro(), c.shown) << c.text;
    }
    // Cut at 1,999 characters before the view takes its lines.
    std::vector<uint8_t> rec = {0xFF, 0xFF, 0, 0, 81};
    for (uint8_t b : Payload(1, 4, 7, 1, longText, 90)) rec.push_back(b);
    rec[2] = uint8_t(rec.size());
    rec[3] = uint8_t(rec.size() >> 8);
    Feed(rec);
    EXPECT_EQ(W().m_intros[1].size(), longText.size());
    W().RequestIntro();
    EXPECT_LE(Intro().size(), 1999u);
    EXPECT_EQ(Intro().find('%'), std::string::npos);
}

TEST_F(QuestLog, ASecondTabRecordBeforeAnyTabClickShowsThatTabAndAsksForItsSecondRow) {
    Short(2, 1, 20, 0, "Daily chores");
    Short(2, 2, 20, 1, "Sweep the yard");
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest intro 2 20 1\r\n"});
    Short(2, 3, 20, 1, "Sweep it before noon.");
    EXPECT_EQ(Intro(), "Sweep it before noon.");
    EXPECT_EQ(W().m_tabChosen, 0);
    // The player's tab click ends the automatic selection.
    W().OnLButtonDown(0, At(50, 56));
    EXPECT_EQ(W().m_tab, 1);
    EXPECT_EQ(W().m_tabChosen, 1);
    Short(2, 2, 20, 2, "Water the plants");
    EXPECT_TRUE(Sent().empty());
}

// Before any tab click the log draws its second tab, and acts on it: a first-tab record that
// comes after the second tab's leaves the second tab's introduction shown, Give up names the
// second tab's lit quest, and a click on a row picks the second tab's row.
TEST_F(QuestLog, BeforeAnyTabClickTheLogActsOnTheTabItDraws) {
    Short(2, 1, 20, 0, "Daily chores");
    Short(2, 2, 20, 1, "Sweep the yard");
    Short(2, 3, 20, 1, "Sweep it before noon.");
    Wolves();
    Short(1, 4, 7, 1, "Kill five wolves. %d minutes left.", 90);
    EXPECT_EQ(Intro(), "Sweep it before noon.");
    Sent();
    W().OnLButtonDown(0, Middle(W().m_giveUpButton));
    ASSERT_TRUE(g_winGame->m_messageWnd && g_winGame->m_messageWnd->IsOpen());
    g_winGame->m_messageWnd->Ok();
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest giveup 2 20 1\r\n"});
    // The first row of the list drawn (tab 2's header at list y 0) is clicked.
    W().OnLButtonDown(0, At(30, 88));
    EXPECT_EQ(W().m_selected, CQuestWnd::kTabEntries);
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest intro 2 20 0\r\n"});
}

// The help button, clicked through the game screen, opens the help page of the tab the log
// draws: the second before any tab click, whatever tab the last record named; the tab picked
// after a click; the first when the server named a tab outside 1 and 2 (the log then draws it).
TEST_F(QuestLog, TheHelpButtonOpensTheHelpPageOfTheTabDrawn) {
    const auto clickHelp = [] {
        const LPARAM at = Middle(W().m_helpButton);
        g_winGame->OnLButtonDown(0, at);
        g_winGame->OnLButtonUp(0, at);
        CHelpWnd* help = g_winGame->m_helpWnd;
        EXPECT_TRUE(help && help->IsOpen());
        std::string title = help ? help->m_data->m_pageTitle : "";
        if (help) {
            EXPECT_EQ(std::string(help->m_data->m_pageText).rfind(title == "Quest help" ? "Quests" : "Tasks", 0), 0u);
            help->Show(false);
        }
        return title;
    };
    Short(2, 1, 20, 0, "Daily chores");
    Wolves();   // the last record names tab 1
    W().Show(true);
    Draw();
    EXPECT_EQ(W().ShownTab(), 2);
    EXPECT_EQ(clickHelp(), "Task help");
    for (int tab : {1, 2, 1}) {
        g_winGame->OnLButtonDown(0, At(tab == 1 ? 50 : 96, 56));
        EXPECT_EQ(clickHelp(), tab == 1 ? "Quest help" : "Task help") << tab;
    }
    g_winGame->OnLButtonDown(0, At(96, 56));
    Short(3, 1, 30, 0, "Odd tab");
    Draw();
    EXPECT_EQ(W().ShownTab(), 1);
    EXPECT_EQ(clickHelp(), "Quest help");
}

TEST_F(QuestLog, AMapLinkInTheIntroductionWalksThere) {
    Wolves();
    W().Show(true);
    W().OnLButtonDown(0, At(50, 56));
    Short(1, 3, 7, 1, "Go to \t#16777215,Mill=80,40,41\t$ now");
    CTextBox* view = W().m_introBox;
    int hitX = -1, hitY = -1;
    for (int y = 0; y < view->m_height && hitX < 0; y += 2)
        for (int x = 0; x < view->m_width && hitX < 0; x += 2)
            if (view->GetKind3LinkAt(view->m_x + x, view->m_y + y, nullptr, nullptr, nullptr))
                hitX = view->m_x + x, hitY = view->m_y + y;
    ASSERT_GE(hitX, 0);
    EXPECT_EQ(W().OnLButtonDown(0, At(hitX, hitY)), 1);
    EXPECT_EQ(WalkTarget(), std::make_tuple(80, 40, 41));
    CChatList* chat = g_winGame->m_chatLists[0];
    ASSERT_NE(chat, nullptr);
    EXPECT_NE(std::string(chat->LineText(chat->GetLineCount() - 1)).find("Walking to the marked place."), std::string::npos);
}

}  // namespace
