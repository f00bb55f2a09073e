// The NPC talk window, the take-task window and the task log, fed through the dispatcher with
// records as the server sends them, over the art and language lines of a generated game folder.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/shell/send_command.h"
#include "client/quest/take_task_wnd.h"
#include "client/quest/talk_wnd.h"
#include "client/quest/task_log_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/button.h"
#include "client/ui/chat_list.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/map/dak_wnd.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/client/quest/quest_fixture.h"
#include "tests/support/walk_target.h"

namespace {

const std::string kEsc = "\x1b";

// Each test makes its own world in the suite's game folder.
class QuestWindows : public QuestFolderTest {
protected:
    static void Append(std::vector<uint8_t>& rec, const std::string& text) {
        rec.insert(rec.end(), text.begin(), text.end());
        rec.push_back(0);
    }
    // Short record 58: sub-type, with sub-types 3 to 5 a portrait number, then the text.
    static void Talk(int sub, int portrait, const std::string& text) {
        std::vector<uint8_t> rec = {0, 58, uint8_t(sub)};
        if (sub >= 3 && sub <= 5) rec.insert(rec.end(), {uint8_t(portrait), uint8_t(portrait >> 8)});
        Append(rec, text);
        Feed(rec);
    }
    // Long record 58 with sub-type 3: portrait and text.
    static void LongTalk(int portrait, const std::string& text) {
        std::vector<uint8_t> rec = {0xFF, 0xFF, 0, 0, 58, 3, uint8_t(portrait), uint8_t(portrait >> 8)};
        Append(rec, text);
        rec[2] = uint8_t(rec.size());
        rec[3] = uint8_t(rec.size() >> 8);
        Feed(rec);
    }
    static CTalkWnd& W() { return *g_winGame->m_talkWnd; }
    // A window-relative point as the mouse delivers it.
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    // The middle of answer i.
    static LPARAM Answer(int i) {
        const CTextButton* b = W().m_optionButtons[i];
        return At(W(), b->m_x + 20, b->m_y + b->m_height / 2);
    }
    // A point of the window on no control: the frame left of the body.
    static LPARAM Empty() { return At(W(), 10, 100); }
};

const std::string kAcceptOrLeave = "Hello\n" + kEsc + "Accept\nquest accept 7\n" + kEsc + "Leave\nCLOSE\n";

// ---- the talk window ---------------------------------------------------------------------------

TEST_F(QuestWindows, ATalkShowsBodyPortraitAndNumberedAnswersAndAnAnswerSendsItsLine) {
    Talk(3, 7, kAcceptOrLeave);
    CTalkWnd& w = W();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_STREQ(w.m_text, "Hello\n");
    ASSERT_NE(w.CurrentPortrait(), nullptr);
    EXPECT_EQ(w.m_portraits[w.m_currentPortrait].number, 7);
    ASSERT_EQ(w.m_optionCount, 2);
    EXPECT_STREQ(w.m_optionButtons[0]->m_text, "1.Accept");
    EXPECT_STREQ(w.m_optionButtons[1]->m_text, "2.Leave");
    EXPECT_STREQ(w.m_optionLines[0], "quest accept 7");
    EXPECT_STREQ(w.m_optionLines[1], "CLOSE");
    EXPECT_EQ(g_winGame->m_openWindows[0], &w);

    g_winGame->OnLButtonDown(0, Answer(0));   // through the game screen, as the mouse does
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest accept 7\r\n"});
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(g_winGame->m_openWindowCount, 0);

    // Sub-type 4 keeps the window open with the same text after an answer was sent.
    Talk(4, 7, kAcceptOrLeave);
    w.OnLButtonDown(0, Answer(0));
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest accept 7\r\n"});
    EXPECT_TRUE(w.IsOpen());
    EXPECT_STREQ(w.m_text, "Hello\n");

    // The long form shows the same talk.
    Talk(0, 0, "");
    LongTalk(8, kAcceptOrLeave);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_optionCount, 2);
    EXPECT_EQ(w.m_portraits[w.m_currentPortrait].number, 8);
}

TEST_F(QuestWindows, NoneDoesNothingAndCloseClearsTheWindowAndTheTravelMap) {
    Talk(1, 0, "Wait\n" + kEsc + "Think\nNONE\n" + kEsc + "Bye\nCLOSE\n");
    CTalkWnd& w = W();
    w.OnLButtonDown(0, Answer(0));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_optionCount, 2);

    g_winGame->m_dakWnd = new CDakWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_dakWnd->SetActive(true);
    w.OnLButtonDown(0, Answer(1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_optionCount, 0);
    EXPECT_EQ(g_winGame->m_openWindowCount, 0);   // off the stack, so the wheel reaches the chat
    EXPECT_FALSE(g_winGame->m_dakWnd->IsOpen());
}

// Over the travel map, through the game screen: a click on a place beside a one-answer talk
// sends the place and leaves the talk open; only a click on the talk window chooses its answer.
TEST_F(QuestWindows, OverTheTravelMapAClickAnswersWhereItLands) {
    Talk(1, 0, "Where to?\n" + kEsc + "Farewell\nquest bye\n");
    Feed({0, 165, 4, 'g', 'o', ' ', 0});
    ASSERT_TRUE(g_winGame->m_dakWnd && g_winGame->m_dakWnd->IsOpen());
    ASSERT_TRUE(W().IsOpen());
    const LPARAM qi = LPARAM(600 | (215 << 16));
    ASSERT_FALSE(W().HitTest(600, 215));
    g_winGame->OnLButtonDown(0, qi);
    g_winGame->OnLButtonUp(0, qi);
    EXPECT_EQ(Sent(), std::vector<std::string>{"go \xc6\xeb\xb9\xfa\r\n"});
    EXPECT_TRUE(W().IsOpen());
    g_winGame->OnLButtonDown(0, Empty());
    g_winGame->OnLButtonUp(0, Empty());
    EXPECT_EQ(Sent(), std::vector<std::string>{"quest bye\r\n"});
    EXPECT_FALSE(W().IsOpen());
    EXPECT_TRUE(g_winGame->m_dakWnd->IsOpen());
}

TEST_F(QuestWindows, ALabelStartingWithABlankHasNoCaptionButCountsInTheNumbering) {
    Talk(1, 0, "Pick\n" + kEsc + "One\na\n" + kEsc + " hidden\nb\n" + kEsc + "Three\nc\n");
    CTalkWnd& w = W();
    ASSERT_EQ(w.m_optionCount, 3);
    EXPECT_STREQ(w.m_optionButtons[0]->m_text, "1.One");
    EXPECT_STREQ(w.m_optionButtons[1]->m_text, "");
    EXPECT_STREQ(w.m_optionButtons[2]->m_text, "3.Three");
    EXPECT_STREQ(w.m_optionLines[1], "b");
}

// With exactly one answer, empty window space, the close button and a right click each choose
// it; the close button then also closes.
TEST_F(QuestWindows, ASingleAnswerIsChosenByAClickAnywhereTheCloseButtonOrARightClick) {
    struct Way { const char* name; void (*act)(); };
    const Way ways[] = {
        {"empty space", [] { W().OnLButtonDown(0, Empty()); }},
        {"close button", [] { W().OnLButtonDown(0, At(W(), CTalkWnd::kBodyX + 350, 20)); }},
        {"right click", [] { W().OnRButtonDown(0, Empty()); }},
    };
    for (const Way& way : ways) {
        Talk(1, 0, "Go?\n" + kEsc + "Yes\nquest go\n");
        way.act();
        EXPECT_EQ(Sent(), std::vector<std::string>{"quest go\r\n"}) << way.name;
        EXPECT_FALSE(W().IsOpen()) << way.name;
    }
    // A "NONE" answer then does nothing, but the close button still closes.
    Talk(1, 0, "Hm\n" + kEsc + "Ok\nNONE\n");
    W().OnLButtonDown(0, Empty());
    EXPECT_TRUE(W().IsOpen());
    W().OnLButtonDown(0, At(W(), CTalkWnd::kBodyX + 350, 20));
    EXPECT_FALSE(W().IsOpen());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(QuestWindows, WithoutAnswersAClickClosesAndSubTypeFiveKeepsItOpenOnARightClick) {
    Talk(1, 0, "Just words, no LF before an ESC" + kEsc + "x\n");
    CTalkWnd& w = W();
    EXPECT_EQ(w.m_optionCount, 0);
    EXPECT_EQ(w.m_height, w.m_background.m_height);
    w.OnLButtonDown(0, Empty());
    EXPECT_FALSE(w.IsOpen());

    Talk(5, 3, "Stay\n");
    w.OnRButtonDown(0, Empty());
    EXPECT_TRUE(w.IsOpen());
    Talk(3, 3, "Go\n");
    w.OnRButtonDown(0, Empty());
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(QuestWindows, TenAnswersMakeASecondColumnAndTheSeventeenthIsIgnored) {
    std::string text = "Many\n";
    for (int i = 1; i <= 17; ++i) text += kEsc + "A" + std::to_string(i) + "\ncmd " + std::to_string(i) + "\n";
    Talk(1, 0, text);
    CTalkWnd& w = W();
    EXPECT_EQ(w.m_optionCount, 16);
    EXPECT_STREQ(w.m_optionLines[15], "cmd 16");
    const int rowsTop = w.m_background.m_height + w.m_top.m_height;
    const CTextButton* first = w.m_optionButtons[0];
    const CTextButton* tenth = w.m_optionButtons[9];
    EXPECT_EQ(first->m_x, CTalkWnd::kAnswerX);
    EXPECT_EQ(first->m_y, rowsTop);
    EXPECT_EQ(tenth->m_x, CTalkWnd::kAnswerX + w.m_width / 2);
    EXPECT_EQ(tenth->m_y, rowsTop);
    EXPECT_EQ(first->m_width, 160);
    EXPECT_EQ(tenth->m_width, 160);
    // The window is as high as its panel is drawn: nine medium rows and the bottom piece.
    EXPECT_EQ(w.m_height, rowsTop + w.m_bottom.m_height + 9 * w.m_medium.m_height);
    w.OnLButtonDown(0, Answer(9));
    EXPECT_EQ(Sent(), std::vector<std::string>{"cmd 10\r\n"});
}

TEST_F(QuestWindows, TheEleventhPortraitDropsTheFirstAndAMissingOneIsNeitherShownNorKept) {
    Talk(3, 1, "a\n");
    CTalkWnd& w = W();
    for (int n = 2; n <= 10; ++n) w.SetPortrait(n);
    w.SetPortrait(1);   // a hit does not change the order
    EXPECT_EQ(w.m_currentPortrait, 0);
    w.SetPortrait(11);
    EXPECT_EQ(w.m_portraits[0].number, 2);
    EXPECT_EQ(w.m_portraits[9].number, 11);
    EXPECT_EQ(w.m_currentPortrait, 9);
    w.SetPortrait(99);   // not in the pack
    EXPECT_EQ(w.CurrentPortrait(), nullptr);
    for (const CTalkWnd::Portrait& p : w.m_portraits) EXPECT_NE(p.number, 99);
    w.SetPortrait(0);
    EXPECT_EQ(w.CurrentPortrait(), nullptr);
    // A map change takes the portrait away; a reset empties the cache.
    w.Reset(0);
    for (const CTalkWnd::Portrait& p : w.m_portraits) EXPECT_EQ(p.picture, nullptr);
}

TEST_F(QuestWindows, AMapLinkInTheBodyWalksAndTheWheelScrollsALongBody) {
    Talk(1, 0, "Go to \t#16777215,Town=80,40,41\t$ now\n2\n3\n4\n5\n6\n7\n8\n");
    CTalkWnd& w = W();
    EXPECT_EQ(w.m_scrollable, 1);
    EXPECT_EQ(w.m_scrollBar->GetCount(), w.m_textBox->GetLineCount());
    // The link's text starts after "Go to " (6 characters of half the font height each).
    w.OnLButtonDown(0, At(w, CTalkWnd::kBodyX + 6 * 7 + 8, CTalkWnd::kBodyY + 4));
    EXPECT_EQ(WalkTarget(), std::make_tuple(80, 40, 41));
    CChatList* chat = g_winGame->m_chatLists[0];
    ASSERT_GT(chat->GetLineCount(), 0);
    EXPECT_NE(std::string(chat->LineText(chat->GetLineCount() - 1)).find("Walking to the marked place."), std::string::npos);
    EXPECT_TRUE(w.IsOpen());

    EXPECT_EQ(w.Scroll(-120), 1);
    EXPECT_EQ(w.m_textBox->GetViewLine(), 1);
    EXPECT_EQ(w.Scroll(120), 1);
    EXPECT_EQ(w.m_textBox->GetViewLine(), 0);
    Talk(1, 0, "short\n");
    EXPECT_EQ(w.Scroll(-120), 0);
}

TEST_F(QuestWindows, TheSelectPagesDeleteQuestionConfirmsOrClosesAndSendsNothing) {
    g_selPersonWnd = new CSelPersonWnd(nullptr, 0, 0, 0, 0);
    g_selPersonWnd->m_open = 1;
    g_selPersonWnd->m_selected = 0;
    for (const char* answer : {"DELETE", "CLOSE"}) {
        g_selPersonWnd->m_deleteType1 = 0;
        g_winGame->m_talkWnd = g_winGame->m_talkWnd ? g_winGame->m_talkWnd : new CTalkWnd(nullptr, 0, 0, 0, 0);
        W().SetText(("Delete Nova?\n" + kEsc + "Yes.\n" + kEsc + "DELETE\n" + kEsc + "No.\n" + kEsc + "CLOSE\n").c_str());
        W().Show(true);
        W().OnLButtonDown(0, Answer(std::strcmp(answer, "DELETE") == 0 ? 0 : 1));
        EXPECT_EQ(g_selPersonWnd->m_deleteType1, std::strcmp(answer, "DELETE") == 0 ? 1 : 0) << answer;
        EXPECT_FALSE(W().IsOpen()) << answer;
        EXPECT_EQ(W().m_optionCount, 0) << answer;
    }
    EXPECT_TRUE(Sent().empty());
    delete g_selPersonWnd;
    g_selPersonWnd = nullptr;
}

TEST_F(QuestWindows, TheTalkWindowDrawsItsPortraitAboveTheFrameAndNothingWhenEmpty) {
    Talk(3, 7, kAcceptOrLeave);
    CTalkWnd& w = W();
    WCanvas canvas(800, 600);
    w.Draw(canvas);
    // The portrait's bottom edge lies 35 pixels below the window's top, 40 pixels in.
    const CPicture* portrait = w.CurrentPortrait();
    ASSERT_NE(portrait, nullptr);
    const int top = w.m_y + 35 - portrait->m_height;
    EXPECT_NE(canvas.GetPixel(w.m_x + 60, top + 5), 0);
    EXPECT_EQ(canvas.GetPixel(w.m_x + 60, top - 5), 0);
    WCanvas empty(800, 600);
    w.m_text[0] = 0;
    w.Draw(empty);
    EXPECT_EQ(empty.GetPixel(w.m_x + 60, w.m_y + 60), 0);
}

// ---- the take-task window ----------------------------------------------------------------------

// Record 87: mode, a byte not read, the task number, the text.
void Task(int mode, const std::string& text) {
    std::vector<uint8_t> rec = {0, 87, uint8_t(mode), 0, 12, 0};
    rec.insert(rec.end(), text.begin(), text.end());
    rec.push_back(0);
    rec[0] = uint8_t(rec.size());
    std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
    HandleServerMessage(nullptr, buffer.data(), buffer.size());
}

TEST_F(QuestWindows, ATaskOfferShowsItsTextAndTheTakeButtonSendsTheCommand) {
    Task(2, "Just news\n");   // no action button after construction
    CTakeTaskWnd& w = *g_winGame->m_takeTaskWnd;
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.ActionButton(), nullptr);

    Task(1, "Kill five wolves\nReward: 100" + kEsc + "task take 12");
    EXPECT_STREQ(w.m_text, "Kill five wolves\nReward: 100");
    EXPECT_STREQ(w.m_command, "task take 12");
    ASSERT_EQ(w.ActionButton(), w.m_takeButton);
    const CImageButton* b = w.m_takeButton;
    g_winGame->OnLButtonDown(0, At(w, b->m_x + 5, b->m_y + 5));
    EXPECT_EQ(Sent(), std::vector<std::string>{"task take 12\r\n"});
    EXPECT_FALSE(w.IsOpen());

    Task(2, "Again\n" + kEsc + "task take 13");   // other modes keep the button
    EXPECT_EQ(w.ActionButton(), w.m_takeButton);
    // A text without a command keeps the button, which then sends nothing: neither the earlier
    // task's line nor an empty one.
    Task(2, "Only news\n");
    ASSERT_TRUE(w.IsOpen());
    g_winGame->OnLButtonDown(0, At(w, b->m_x + 5, b->m_y + 5));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(w.IsOpen());
    Task(0, "");
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(QuestWindows, ATaskTextEndsOnlyAtAnEscAfterItsFirstLineAndAnEmptyTextShowsNothing) {
    Task(3, "a" + kEsc + "b\nc" + kEsc + "done 4\nrest");
    CTakeTaskWnd& w = *g_winGame->m_takeTaskWnd;
    EXPECT_EQ(std::string(w.m_text), "a" + kEsc + "b\nc");
    EXPECT_STREQ(w.m_command, "done 4");
    EXPECT_EQ(w.ActionButton(), w.m_completeButton);
    w.Show(false);
    Task(1, "");
    EXPECT_EQ(w.ActionButton(), w.m_takeButton);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(std::string(w.m_text), "a" + kEsc + "b\nc");
    w.OnRButtonDown(0, At(w, 5, 5));
    EXPECT_FALSE(w.IsOpen());
}

// ---- the task log ------------------------------------------------------------------------------

// Record 169 sub-type 26: value (0 clear, 9 show, else the kind), id, level, progress, words.
void LogTask(int value, int id = 0, int level = 0, const std::string& words = "", int done = 0, int total = 0) {
    std::vector<uint8_t> rec = {0, 169, 26, uint8_t(value), uint8_t(id), uint8_t(id >> 8), 0, 0, uint8_t(level),
                                uint8_t(done), uint8_t(total)};
    rec.insert(rec.end(), words.begin(), words.end());
    rec.push_back(0);
    rec[0] = uint8_t(rec.size());
    std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
    HandleServerMessage(nullptr, buffer.data(), buffer.size());
}

std::string Ids(const CTaskLogWnd& w) {
    std::string out;
    for (const TaskRecord& t : w.m_tasks) out += (out.empty() ? "" : " ") + std::to_string(t.id);
    return out;
}

TEST_F(QuestWindows, TaskRecordsWithSevenWordsGetAWalkLinkAndOtherCountsOrLongWordsAreIgnored) {
    LogTask(1, 1, 10, "Wolves\nElder\nKill\nForest\n80\n40\n41\n", 2, 5);
    CTaskLogWnd& w = *g_winGame->m_taskLogWnd;
    LogTask(2, 2, 12, "Letter\nMayor\nDeliver\nTown\n", 0, -1);
    LogTask(3, 3, 1, "Five\nwords\nare\nnot\nenough\n");
    LogTask(3, 4, 1, std::string(20, 'n') + "\nb\nc\nd\n");   // a name of 20 characters
    LogTask(3, 5, 1, "a\nb\n" + std::string(28, 'i') + "\nd\n");
    LogTask(3, 6, 1, "a\nb\nc\nd\n1\n2\n123456789012\n");
    ASSERT_EQ(Ids(w), "1 2");
    const TaskRecord& first = w.m_tasks[0];
    EXPECT_STREQ(first.name1, "Wolves");
    EXPECT_STREQ(first.name2, "Elder");
    EXPECT_STREQ(first.info, "Kill");
    EXPECT_STREQ(first.place, "Forest");
    EXPECT_EQ(first.mapId, 80);
    EXPECT_EQ(first.x, 40);
    EXPECT_EQ(first.y, 41);
    EXPECT_EQ(first.progressDone, 2);
    EXPECT_EQ(first.progressTotal, 5);
    EXPECT_EQ(w.m_tasks[1].mapId, 0);
    EXPECT_EQ(w.m_tasks[1].progressTotal, -1);

    // Value 9 opens the window; a click on a linked place walks (without a word in the chat)
    // and drags the window; an unlinked place and an empty row take the press no further.
    LogTask(9);
    EXPECT_TRUE(w.IsOpen());
    for (const int row : {1, 5}) {
        g_dragWindow = nullptr;
        EXPECT_EQ(w.OnLButtonDown(0, At(w, 300, CTaskLogWnd::kRowsY + 8 + 16 * row)), 0) << row;
        EXPECT_NE(WalkTarget(), std::make_tuple(80, 40, 41)) << row;
        EXPECT_EQ(g_dragWindow, nullptr) << row;
    }
    CChatList* chat = g_winGame->m_chatLists[0];
    const int chatLines = chat->GetLineCount();
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 300, CTaskLogWnd::kRowsY + 8)), 1);
    EXPECT_EQ(WalkTarget(), std::make_tuple(80, 40, 41));
    EXPECT_EQ(g_dragWindow, &w);
    EXPECT_EQ(chat->GetLineCount(), chatLines);
    g_dragWindow = nullptr;
    LogTask(0);
    EXPECT_TRUE(w.m_tasks.empty());
}

TEST_F(QuestWindows, AKnownTaskIsReplacedInPlaceAndTheFourteenthGivesTheScrollBarTwoPositions) {
    for (int id = 1; id <= 13; ++id) LogTask(1, id, id, "a\nb\nc\nd\n");
    CTaskLogWnd& w = *g_winGame->m_taskLogWnd;
    EXPECT_EQ(w.m_scrollBar->GetCount(), 0);
    LogTask(4, 5, 99, "new\nb\nc\nd\n");
    EXPECT_EQ(w.m_tasks.size(), 13u);
    EXPECT_STREQ(w.m_tasks[4].name1, "new");
    EXPECT_EQ(w.m_tasks[4].kind, 4);
    w.OnScroll(1);
    EXPECT_EQ(w.m_topRow, 0);   // 13 rows fit: no scrolling
    LogTask(1, 14, 1, "a\nb\nc\nd\n");
    EXPECT_EQ(w.m_scrollBar->GetCount(), 2);
    EXPECT_EQ(w.m_scrollBar->GetPosition(), 0);
    w.OnScroll(1);
    EXPECT_EQ(w.m_topRow, 1);
    w.OnScroll(2);
    EXPECT_EQ(w.m_topRow, 1);   // past the last page
    LogTask(1, 15, 1, "a\nb\nc\nd\n");
    EXPECT_EQ(w.m_topRow, 0);   // a new task returns to the top
    // Back to the server list and in again (Change server): the log shows the rows from the
    // top, the thumb with them, and none of the last hero's tasks.
    w.m_scrollBar->SetPosition(1);   // the thumb dragged one place down
    w.OnScroll(1);
    g_winGame->ResetScreen();
    EXPECT_EQ(w.m_topRow, 0);
    EXPECT_EQ(w.m_scrollBar->GetPosition(), 0);
    EXPECT_TRUE(w.m_tasks.empty());
    for (int id = 1; id <= 15; ++id) LogTask(1, id, id, "a\nb\nc\nd\n");
    // Scrolled down, then emptied and filled with three: the view starts at the first of them
    // and the scroll bar has nothing left to move (else the first rows stay out of reach).
    w.m_scrollBar->SetPosition(2);
    w.OnScroll(2);
    ASSERT_EQ(w.m_topRow, 2);
    LogTask(0);
    for (int id = 1; id <= 3; ++id) LogTask(1, id, id, "a\nb\nc\nd\n");
    EXPECT_EQ(w.m_topRow, 0);
    EXPECT_EQ(w.m_scrollBar->GetCount(), 0);
    EXPECT_EQ(w.m_scrollBar->GetPosition(), 0);
}

TEST_F(QuestWindows, HeadersSortTheLevelBothWaysAndOpeningSortsByKindKeepingEqualKindsInOrder) {
    LogTask(3, 1, 5, "b\nx\nc\nd\n");
    LogTask(1, 2, 9, "a\nx\nc\nd\n");
    LogTask(3, 3, 7, "\xb0\xa1\nx\nc\nd\n");
    LogTask(1, 4, 1, "c\nx\nc\nd\n");
    CTaskLogWnd& w = *g_winGame->m_taskLogWnd;
    LogTask(9);
    EXPECT_EQ(Ids(w), "2 4 1 3");
    const LPARAM levelHeader = At(w, 200, 70);
    w.OnLButtonDown(0, levelHeader);
    EXPECT_EQ(Ids(w), "4 1 3 2");
    w.OnLButtonDown(0, levelHeader);
    EXPECT_EQ(Ids(w), "2 3 1 4");
    // The first name's first byte, unsigned: the double-byte name comes last.
    w.OnLButtonDown(0, At(w, 50, 70));
    EXPECT_EQ(Ids(w), "2 1 4 3");
    w.OnMouseMove(0, At(w, 200, 70));
    EXPECT_EQ(w.m_hoverColumn, 3);
    w.OnRButtonDown(0, At(w, 200, 200));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_tasks.size(), 4u);   // closing keeps the tasks
}

}  // namespace
