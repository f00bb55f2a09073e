// The game screen's keyboard and hover: the key table's throttles, the pick-up sweep, Tab's
// order, the Esc cascade, the characters' road (the count window, the hot keys, Ctrl+C), the
// recent-partner browsing, and the hover's description requests and cursor shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/actor/state_icons.h"
#include "client/game/input_state.h"
#include "client/items/skill_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/shell/program_hooks.h"
#include "client/trade/exchange_wnd.h"
#include "client/ui/chat_edit.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/message_wnd.h"
#include "client/net/record_reader.h"
#include "platform/engine/messages.h"
#include "platform/win32/clipboard.h"
#include "tests/client/game/hero_world.h"
#include "tests/support/plain_window.h"

namespace {

class KeyboardTest : public HeroWorldTest {
protected:
    void SetUp() override {
        HeroWorldTest::SetUp();
        g_showOtherPlayers = 1;
        g_tabCount = g_tabIndex = 0;
        g_tabFacing = -1;
        g_lastPickupTime = g_lastActTime = 0;
        for (uint32_t& t : g_stateDescTimes) t = 0;
        m_game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
        ASSERT_NE(m_game->m_cursor, nullptr);
    }
    void TearDown() override {
        g_selectedCharacter = g_targetCharacter = g_hoverCharacter = nullptr;
        g_selectedCharacterId = g_targetCharacterId = 0;
        g_gmMode = 0;
        HeroWorldTest::TearDown();
    }
    void Key(int vk) { m_game->OnKeyDown(vk, 1); }
    void Hold(int vk, bool down) { NoteKeyState(vk, down); }
    int Char(int c) { return m_game->OnChar(c, 1); }
    void Move(int x, int y) { m_game->OnMouseMove(0, MAKELPARAM(x, y)); }
};

TEST_F(KeyboardTest, ActKeysAreThrottledToOneASecond) {
    Key(VK_F5);
    m_clock->Advance(400);
    Key(VK_F5);
    m_clock->Advance(600);
    Key(VK_F6);   // 1,000 ms after the first: still too early
    m_clock->Advance(1);
    Key(VK_F6);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"act 1\r\n", "act 2\r\n"}));
}

TEST_F(KeyboardTest, SpaceSweepsTheHeroCellFirstThenTheSquareOncePerSecond) {
    Place(0x31, 50, 50, CCharacter::kGroundItem, true);
    Place(0x32, 52, 50, CCharacter::kGroundItem, true);
    Place(0x33, 49, 53, CCharacter::kGroundItem, true);
    Place(0x34, 54, 50, CCharacter::kGroundItem, true);   // four cells away: out of the square
    Key(VK_SPACE);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"get 50 50\r\n", "get 49 53\r\n", "get 50 50\r\n", "get 52 50\r\n"}));
    m_sent.clear();
    m_clock->Advance(999);
    Key(VK_SPACE);
    EXPECT_TRUE(m_sent.empty());
    // Typing in the chat line: no sweep.
    m_clock->Advance(2000);
    m_game->m_chatEdit->m_focused = 1;
    Key(VK_SPACE);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(KeyboardTest, TabOrdersEqualDistancesByTheFacingAndCyclesThroughThem) {
    // Nothing in reach: nothing selected, the list is built again next time.
    Key(VK_TAB);
    EXPECT_EQ(g_selectedCharacter, nullptr);
    EXPECT_EQ(g_tabIndex, 0);
    // Facing 1: at equal distance those below the hero come in descending x, one on the hero's
    // row (neither both below nor both above) before them; the nearest comes first.
    m_hero->cur_dir = 1;
    CCharacter* left = Place(0x41, 47, 46);
    CCharacter* row = Place(0x42, 55, 50);
    CCharacter* middle = Place(0x43, 53, 46);
    CCharacter* right = Place(0x44, 54, 47);
    CCharacter* near = Place(0x45, 50, 53);
    Place(0x46, 59, 50);   // beyond 8 cells
    // Ground items nearer than all of them are passed over: every Tab selects a figure.
    Place(0x47, 50, 50, CCharacter::kGroundItem, true);
    Place(0x48, 51, 50, CCharacter::kGroundItem, true);
    std::vector<CCharacter*> order;
    for (int i = 0; i < 5; ++i) {
        Key(VK_TAB);
        order.push_back(g_selectedCharacter);
        EXPECT_EQ(g_targetCharacter, g_selectedCharacter);
    }
    EXPECT_EQ(order, (std::vector<CCharacter*>{near, row, right, middle, left}));
    EXPECT_EQ(g_tabIndex, 0);
    EXPECT_EQ(g_tabFacing, -1);
    // The selected character is left out of a new list.
    EXPECT_EQ(BuildTabCandidates(*m_game, g_characters, kMaxCharacters, *m_hero), 4);
}

// Tab's list is kept from one press to the next: a candidate that left, and whose record a
// figure far away took before the next press, is no candidate: the press selects nothing new,
// never the newcomer. The figures go and come through the dispatcher.
TEST_F(KeyboardTest, TabPassesOverARecordTheNextArrivalTookSinceTheListWasMade) {
    CCharacter* wolf = Place(0x61, 51, 50);
    CCharacter* boar = Place(0x62, 53, 50);
    Key(VK_TAB);
    ASSERT_EQ(g_selectedCharacter, wolf);
    // The Boar leaves; a Crow 30 cells away arrives in its record.
    Leaves(0x62);
    Arrives(0x63, 20, 20, 129, "Crow");
    ASSERT_EQ(boar->id, 0x63) << "the Crow takes the Boar's record";
    Key(VK_TAB);
    EXPECT_EQ(g_selectedCharacter, wolf);
}

// The figure under the mouse is kept from the last move to the next click: once it left and a
// figure far away took its record, the right click (which locks the figure under the mouse)
// locks nobody, never the newcomer.
TEST_F(KeyboardTest, TheRightClickLocksNoFigureWhoseRecordTheNextArrivalTook) {
    CCharacter* wolf = Place(0x71, 52, 50);
    Move(430 + 2 * 48, 302 - 30);
    ASSERT_EQ(g_hoverCharacter, wolf);
    Leaves(0x71);
    Arrives(0x72, 20, 20, 129, "Crow");
    ASSERT_EQ(wolf->id, 0x72) << "the Crow takes the Wolf's record";
    m_game->OnRButtonDown(0, MAKELPARAM(430 + 2 * 48, 302 - 30));
    EXPECT_EQ(g_selectedCharacter, nullptr);
    EXPECT_EQ(g_targetCharacter, nullptr);
}

TEST_F(KeyboardTest, EscCancelsAHeldModeThenClosesWindowsThenClearsTheSelectionThenOffersToQuit) {
    CCharacter* wolf = Place(0x51, 52, 50);
    g_selectedCharacter = wolf;
    g_selectedCharacterId = wolf->id;
    m_game->m_othersWnd->Show(true);
    UpdateWindowStack(m_game->m_othersWnd);
    m_game->m_skillWnd->Show(true);
    m_game->m_cursor->SetMode(4, nullptr);
    Key(VK_ESCAPE);
    EXPECT_NE(m_game->m_cursor->m_mode, 4);
    EXPECT_TRUE(m_game->m_skillWnd->IsOpen());
    m_game->m_cursor->m_mode = 0;
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_game->m_skillWnd->IsOpen());
    EXPECT_EQ(g_selectedCharacter, wolf);
    // Only the side panel left: it is passed over, the selection goes.
    Key(VK_ESCAPE);
    EXPECT_EQ(g_selectedCharacter, nullptr);
    EXPECT_TRUE(m_game->m_othersWnd->IsOpen());
    EXPECT_TRUE(m_game->m_quitWnd == nullptr || !m_game->m_quitWnd->IsOpen());
    Key(VK_ESCAPE);
    ASSERT_NE(m_game->m_quitWnd, nullptr);
    EXPECT_TRUE(m_game->m_quitWnd->IsOpen());
    // With the quit window open Esc hides it.
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_game->m_quitWnd->IsOpen());
}

// The shapes the cursor takes over what the pointer rests on (entering, then settled) are no
// mode the player holds: Esc goes on past them, closing the top window, and with nothing left
// to close it offers to quit.
TEST_F(KeyboardTest, EscWithThePointerOnAFigureClosesTheTopWindowThenOffersToQuit) {
    CCharacter* item = Place(0x61, 52, 50, CCharacter::kGroundItem, true);
    CCharacter* npc = Place(0x62, 52, 52);
    npc->cType = 128;
    CCharacter* wolf = Place(0x63, 48, 52);
    m_game->m_map.SetBlock(45, 45, 1);
    auto on = [](const CCharacter* c) {
        const int up = c->iFlag == CCharacter::kGroundItem ? 0 : 30;
        return std::pair<int, int>{430 + (c->x - 50) * 48, 302 + (50 - c->y) * 32 - up};
    };
    const struct {
        const char* what;
        std::pair<int, int> point;
        int shape, settled;
    } cases[] = {
        {"an NPC", on(npc), 47, 25}, {"a monster", on(wolf), 53, 1}, {"a ground item", on(item), 45, 7},
        {"blocked ground", {190, 470}, 61, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->m_skillWnd->Show(true);
        m_game->m_cursor->m_mode = 0;
        Move(c.point.first, c.point.second);
        ASSERT_EQ(m_game->m_cursor->m_mode, c.shape);
        Key(VK_ESCAPE);
        EXPECT_FALSE(m_game->m_skillWnd->IsOpen());
        for (int frame = 0; frame < 40 && m_game->m_cursor->m_mode == c.shape; ++frame) m_game->m_cursor->Update();
        ASSERT_EQ(m_game->m_cursor->m_mode, c.settled);
        Key(VK_ESCAPE);
        ASSERT_NE(m_game->m_quitWnd, nullptr);
        EXPECT_TRUE(m_game->m_quitWnd->IsOpen());
        Key(VK_ESCAPE);
        EXPECT_FALSE(m_game->m_quitWnd->IsOpen());
    }
}

// A window that closes itself on a key and lets it pass leaves the stack while the key walks it:
// the window that was behind it is still asked.
TEST_F(KeyboardTest, AKeyPassedOnByAWindowThatClosedReachesTheOneBehindIt) {
    struct Window : test_support::StackedWindow {
        int OnKeyDown(int key, LPARAM) override {
            keys.push_back(key);
            if (closes) Show(false);
            return 1;
        }
        bool closes = false;
        std::vector<int> keys;
    } behind, closing;
    closing.closes = true;
    behind.Show(true);
    closing.Show(true);
    ASSERT_EQ(m_game->m_openWindows[0], &closing);
    Key('J');
    EXPECT_EQ(closing.keys, std::vector<int>{'J'});
    EXPECT_EQ(behind.keys, std::vector<int>{'J'});
    behind.Show(false);
}

// Esc cancels the count in front as its Cancel does, also over the trade that asked for it: the
// count's result is not called, its close runs, and neither the key nor its character reaches
// the trade, which stays.
TEST_F(KeyboardTest, EscCancelsTheCountInFrontAndNothingBehindIt) {
    static int s_counted = -1, s_closed = 0;
    s_counted = -1;
    s_closed = 0;
    if (!m_game->m_inputCountWnd) m_game->m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
    CInputCountWnd* count = m_game->m_inputCountWnd;
    auto* trade = m_game->m_exchangeWnd = new CExchangeWnd(nullptr, 0, 0, 0, 0);
    m_game->Show(true);
    trade->Show(true);
    count->SetMax(9);
    count->SetValue(4);
    count->m_onResult = [](int n) { s_counted = n; };
    count->m_onClose = [] { ++s_closed; };
    count->Show(true);
    ASSERT_EQ(m_game->m_openWindows[0], count);
    g_mainWindow->OnKeyDown(WPARAM(VK_ESCAPE), 1);
    g_mainWindow->OnChar(WPARAM(27), 1);
    EXPECT_FALSE(count->IsOpen());
    EXPECT_EQ(s_counted, -1);
    EXPECT_EQ(s_closed, 1);
    EXPECT_TRUE(trade->IsOpen());
    EXPECT_TRUE(m_sent.empty());
    // With the count gone Esc is the trade's again.
    g_mainWindow->OnKeyDown(WPARAM(VK_ESCAPE), 1);
    g_mainWindow->OnChar(WPARAM(27), 1);
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(KeyboardTest, AnUndecidedChestOnTopKeepsEscFromClosingOrOfferingToQuitUntilItsEndIsReported) {
    CCharacter* wolf = Place(0x51, 52, 50);
    g_selectedCharacter = wolf;
    g_selectedCharacterId = wolf->id;
    m_game->m_skillWnd->Show(true);
    if (!m_game->m_mysteryChestWnd) m_game->m_mysteryChestWnd = new CMysteryChestWnd(g_hInstance, 0, 0, 0, 0);
    CMysteryChestWnd* chest = m_game->m_mysteryChestWnd;
    chest->Show(true);
    ASSERT_EQ(m_game->m_openWindows[0], chest);
    for (int i = 0; i < 2; ++i) {
        Key(VK_ESCAPE);
        EXPECT_TRUE(chest->IsOpen());
        EXPECT_TRUE(m_game->m_skillWnd->IsOpen());
        EXPECT_EQ(g_selectedCharacter, wolf);
        EXPECT_TRUE(m_game->m_quitWnd == nullptr || !m_game->m_quitWnd->IsOpen());
    }
    // The end report (sub-type 11) lets it close like any other window, one Esc at a time.
    const uint8_t closable[] = {11};
    chest->OnMessage(CRecordReader(closable, sizeof closable));
    Key(VK_ESCAPE);
    EXPECT_FALSE(chest->IsOpen());
    EXPECT_TRUE(m_game->m_skillWnd->IsOpen());
    EXPECT_EQ(g_selectedCharacter, wolf);
}

TEST_F(KeyboardTest, TheCountWindowOnTopTakesTypedCharactersBeforeTheHotKeys) {
    int counted = -1;
    static int* s_counted = nullptr;
    s_counted = &counted;
    if (!m_game->m_inputCountWnd) m_game->m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
    CInputCountWnd* count = m_game->m_inputCountWnd;
    count->SetMax(40);
    count->m_onResult = [](int n) { *s_counted = n; };
    count->Show(true);
    m_game->OnKeyDown(VK_BACK, 1);
    EXPECT_EQ(Char('1'), -1);
    EXPECT_EQ(Char('k'), -1);   // not the stall key: the field refuses letters
    EXPECT_EQ(Char('7'), -1);
    EXPECT_TRUE(m_sent.empty());
    m_game->OnKeyDown(VK_RETURN, 1);
    EXPECT_EQ(counted, 17);
    EXPECT_FALSE(count->IsOpen());
}

// A question or a count under another window is not what the player sees: Enter and Esc pass
// it by (a window opened over it lets them through) until it is in front again.
TEST_F(KeyboardTest, EnterAndEscAnswerAQuestionOrACountOnlyInFront) {
    static int s_counted = -1;
    if (!m_game->m_messageWnd) m_game->m_messageWnd = new CMessageWnd(g_hInstance, 0, 0, 0, 0);
    if (!m_game->m_inputCountWnd) m_game->m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
    CMessageWnd* question = m_game->m_messageWnd;
    CInputCountWnd* count = m_game->m_inputCountWnd;
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        for (bool isCount : {false, true}) {
            m_sent.clear();
            s_counted = -1;
            CWidget* dialog = isCount ? static_cast<CWidget*>(count) : question;
            if (isCount) {
                count->SetMax(9);
                count->SetValue(4);
                count->m_onResult = [](int n) { s_counted = n; };
            } else {
                question->SetText("Join?");
                question->SetOkCommand("team accept 5");
                question->SetCancelCommand("team refuse 5");
            }
            dialog->Show(true);
            m_game->m_skillWnd->Show(true);
            ASSERT_EQ(m_game->m_openWindows[0], m_game->m_skillWnd);
            Key(key);
            EXPECT_TRUE(m_sent.empty()) << key << isCount;
            EXPECT_EQ(s_counted, -1) << key << isCount;
            EXPECT_TRUE(dialog->IsOpen()) << key << isCount;
            // In front again, the dialog takes the key.
            m_game->m_skillWnd->Show(false);
            dialog->Show(true);
            ASSERT_EQ(m_game->m_openWindows[0], dialog);
            Key(key);
            EXPECT_FALSE(dialog->IsOpen()) << key << isCount;
            if (isCount)
                EXPECT_EQ(s_counted, key == VK_RETURN ? 4 : -1) << key;
            else
                EXPECT_EQ(m_sent, std::vector<std::string>{key == VK_RETURN ? "team accept 5\r\n" : "team refuse 5\r\n"}) << key;
        }
    }
}

TEST_F(KeyboardTest, LetterAndDigitHotKeys) {
    EXPECT_EQ(Char('k'), 1);
    EXPECT_EQ(Char('Q'), 1);
    ASSERT_NE(m_game->m_questWnd, nullptr);
    EXPECT_TRUE(m_game->m_questWnd->IsOpen());
    EXPECT_EQ(Char('q'), 1);
    EXPECT_FALSE(m_game->m_questWnd->IsOpen());
    EXPECT_EQ(m_sent, (std::vector<std::string>{"store\r\n", "quest list\r\n"}));
    // Toggled windows: the skill window by P and V.
    const bool skills = m_game->m_skillWnd->IsOpen();
    Char('p');
    EXPECT_NE(m_game->m_skillWnd->IsOpen(), skills);
    Char('V');
    EXPECT_EQ(m_game->m_skillWnd->IsOpen(), skills);
    // T and X arm their modes; T again leaves.
    Char('t');
    EXPECT_EQ(m_game->m_cursor->m_mode, 57);
    Char('T');
    EXPECT_EQ(m_game->m_cursor->m_mode, 58);
    // Digit 0 on page 2 is hot-key entry 29.
    m_game->m_quickBarPage = 2;
    HotKeyPageEntry& e = m_game->m_skillWnd->m_hotKeys[29];
    e.skillId = 2101;
    e.position = 1;
    EXPECT_EQ(Char('0'), 1);
    EXPECT_EQ(m_game->m_clickSkill.entry, 29);
    EXPECT_EQ(e.lastUse, m_clock->Now());
    m_sent.clear();
    // Typing in the chat line: letters are no hot keys.
    m_game->m_chatEdit->m_focused = 1;
    EXPECT_EQ(m_game->OnHotkeyChar('k', 0), 0);
    Char('k');
    EXPECT_TRUE(m_sent.empty());
}

// Ctrl+A selects the line for what is typed next to replace: Enter sends the line as it is
// shown, and a key that types nothing (Tab) leaves it.
TEST_F(KeyboardTest, EnterSendsASelectedChatLine) {
    CChatEdit& line = *m_game->m_chatEdit;
    line.m_focused = 1;
    for (char c : std::string("all of it")) Char(c);
    Char(1);
    Char('\t');
    EXPECT_STREQ(line.m_text, "all of it");
    Char('\r');
    EXPECT_EQ(m_sent, std::vector<std::string>{"say all of it\r\n"});
}

// A click on the chat line puts the caret where it lands: past the text at its end, on the first
// letter before it; what is typed next goes there.
TEST_F(KeyboardTest, AClickOnTheChatLinePutsTheCaretWhereItLands) {
    CChatEdit& line = *m_game->m_chatEdit;
    line.m_focused = 1;
    for (char c : std::string("hello")) Char(c);
    Key(VK_HOME);
    const LPARAM pastTheText = LPARAM((line.m_x + 200) | (line.m_y + 5) << 16);
    const LPARAM firstLetter = LPARAM((line.m_x + 1) | (line.m_y + 5) << 16);
    m_game->OnLButtonDown(0, pastTheText);
    m_game->OnLButtonUp(0, pastTheText);
    Char('!');
    EXPECT_STREQ(line.m_text, "hello!");
    m_game->OnLButtonDown(0, firstLetter);
    m_game->OnLButtonUp(0, firstLetter);
    Char('>');
    EXPECT_STREQ(line.m_text, ">hello!");
}

TEST_F(KeyboardTest, ReplyKeyKeepsTheLineBeingTypedAndTheSentLines) {
    m_game->m_chatEdit->m_focused = 1;
    for (char c : std::string("hello")) Char(c);
    Char('\r');
    ASSERT_STREQ(m_game->m_chatEdit->m_text, "");
    // The sent line took the focus away; the next one is begun, and left.
    m_game->m_chatEdit->m_focused = 1;
    for (char c : std::string("half")) Char(c);
    ASSERT_STREQ(m_game->m_chatEdit->m_text, "half");
    m_game->m_chatEdit->m_focused = 0;
    g_hero->m_rumorSender = 77;
    EXPECT_EQ(Char('U'), 1);
    EXPECT_EQ(m_game->m_replyTarget, 77);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "half");
    EXPECT_TRUE(m_game->m_chatEdit->m_focused);
    Key(VK_ESCAPE);
    ASSERT_STREQ(m_game->m_chatEdit->m_text, "");
    Key(VK_UP);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "hello");
}

// A melee skill's digit strikes a target beside the hero even while the hero is busy; only
// the walk toward a target further off waits for a hero that is free.
TEST_F(KeyboardTest, MeleeDigitStrikesBesideTheTargetAndWalksOnlyAFreeHero) {
    HotKeyPageEntry& e = m_game->m_skillWnd->m_hotKeys[0];
    e.skillId = 510010;
    e.position = 1;
    SkillEntry& skill = m_game->m_skillWnd->m_skillGroups[0].skills[0];
    skill.id = 510010;
    skill.cooldownLength = 0;
    CCharacter* wolf = Place(0x2a, 51, 50);
    g_localAction = 0;  // the server decides: the strike goes out
    const struct {
        int cellX, busy;
        const char* line;  // the last line sent ("" none of its kind)
    } cases[] = {
        {51, 1, "kill 2a#\r\n"},
        {51, 0, "kill 2a#\r\n"},
        {53, 1, ""},
        {53, 510050, "go"},
    };
    for (const auto& c : cases) {
        wolf->x = wolf->end_x = c.cellX;
        g_heroCharacter->iBusy = c.busy;
        g_targetCharacter = wolf;
        g_targetCharacterId = wolf->id;
        m_sent.clear();
        m_clock->Advance(5000);
        EXPECT_EQ(Char('1'), 1);
        std::string kind;
        for (const std::string& line : m_sent)
            if (line.rfind("kill", 0) == 0) kind = line;
            else if (line.rfind("go ", 0) == 0) kind = "go";
        EXPECT_EQ(kind, c.line) << "cell " << c.cellX << ", busy " << c.busy;
    }
    g_heroCharacter->iBusy = 0;
}

// Ctrl+A then Ctrl+C, typed through the main window into the chat line and into a focused edit
// box, copies the whole text and keeps it (the next letter then replaces it); a password box
// puts nothing on the clipboard.
TEST_F(KeyboardTest, SelectAllThenCopyKeepsTheTextAndNoPasswordIsCopied) {
    InstallProgramHooks();
    m_game->Show(true);
    auto type = [](const char* keys) {
        for (const char* k = keys; *k; ++k) g_mainWindow->OnChar(WPARAM(uint8_t(*k)), 1);
    };
    auto clipboard = [] {
        std::string text;
        return GetClipboardTextGbk(&text) ? text : std::string("(none)");
    };
    CChatEdit& chat = *m_game->m_chatEdit;
    chat.m_focused = 1;
    chat.SetText("meet at noon");
    type("\x01\x03");
    EXPECT_EQ(clipboard(), "meet at noon");
    EXPECT_STREQ(chat.m_text, "meet at noon");
    type("x");
    EXPECT_STREQ(chat.m_text, "x");
    chat.m_focused = 0;

    CEditBox box(nullptr, 0, 0, 200, 20, 1);
    for (bool password : {false, true}) {
        SCOPED_TRACE(password);
        ASSERT_TRUE(SetClipboardTextGbk("before", 6));
        box.m_password = password ? 1 : 0;
        box.SetText("Secret12");
        box.m_focused = 1;
        SetInputFocus(&box, 0);
        type("\x01\x03");
        EXPECT_EQ(clipboard(), password ? "before" : "Secret12");
        EXPECT_STREQ(box.m_text, "Secret12");
        type("y");
        EXPECT_STREQ(box.m_text, "y");
        ClearInputFocus();
    }
    RemoveProgramHooks();
}

// End in a long chat line shows every character that fits: drawing goes on while the pen is
// left of the usable width, so the last character shows once the ones before it leave room.
TEST_F(KeyboardTest, EndInTheChatLineShowsEveryCharacterThatFits) {
    CChatEdit& chat = *m_game->m_chatEdit;
    chat.m_focused = 1;
    const int w = WChar(chat.m_font, 'w', 0).GetWidth(), usable = chat.m_lineWidth - 10;
    ASSERT_GT(w, 0);
    // As many as take the usable width less one pixel: the last one starts inside it.
    const int fit = (usable - 1) / w + 1;
    for (int extra : {0, 5}) {
        SCOPED_TRACE(extra);
        chat.SetText(std::string(size_t(fit + extra), 'w').c_str());
        Key(VK_HOME);
        Key(VK_END);
        EXPECT_EQ(chat.FirstVisible(), extra);
        // Drawn as the shown text alone would be, the last character and the caret included.
        CChatEdit alone(nullptr, chat.m_x, chat.m_y, chat.m_width, chat.m_height);
        alone.SetText(std::string(size_t(fit), 'w').c_str());
        alone.m_focused = 1;
        chat.m_blink = alone.m_blink = 0;
        WCanvas a(800, 600), b(800, 600);
        a.Clear(0);
        b.Clear(0);
        chat.Draw(a);
        alone.Draw(b);
        int differing = 0;
        for (int y = chat.m_y; y < chat.m_y + 20; ++y)
            for (int x = chat.m_x; x < chat.m_x + chat.m_width + 10; ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
        int lit = 0;
        for (int x = chat.m_x + chat.m_width - 30; x < chat.m_x + chat.m_width + 10; ++x)
            for (int y = chat.m_y; y < chat.m_y + 20; ++y) lit += a.GetPixel(x, y) != 0;
        EXPECT_GT(lit, 0) << "the end of the line is drawn";
    }
}

TEST_F(KeyboardTest, CtrlCCopiesAHoveredPlayerOnlyInGmMode) {
    CCharacter* rook = Place(0x3e8, 52, 50);
    rook->is_player = 1;
    rook->real_id = 4242;
    rook->is_trans = 1;
    std::memcpy(rook->charname, "Rook", 5);
    g_hoverCharacter = rook;
    g_gmMode = 0;
    SetClipboardTextGbk("before", 6);
    EXPECT_EQ(Char(3), -1);
    std::string copied;
    ASSERT_TRUE(GetClipboardTextGbk(&copied));
    EXPECT_EQ(copied, "before");
    g_gmMode = 1;
    EXPECT_EQ(Char(3), -1);
    ASSERT_TRUE(GetClipboardTextGbk(&copied));
    EXPECT_EQ(copied, "4242");
    // A monster copies its id as hexadecimal.
    rook->is_player = 0;
    EXPECT_EQ(Char(3), -1);
    ASSERT_TRUE(GetClipboardTextGbk(&copied));
    EXPECT_EQ(copied, "3e8#");
}

TEST_F(KeyboardTest, UpAndDownBrowseTheRecentPartnersOfASlashLine) {
    auto& ring = m_game->m_recentTells;
    // A name of all 20 bytes, without a NUL.
    std::memset(ring[3].name, 'N', sizeof ring[3].name);
    ring[3].id = 7;
    std::memcpy(ring[5].name, "Ann", 4);
    ring[5].id = 9;
    m_game->m_recentTellEnd = m_game->m_recentTellPos = 8;
    m_game->m_chatEdit->SetText("/x hello");
    m_game->m_chatEdit->m_focused = 1;
    Key(VK_UP);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "/Ann(9) hello");
    Key(VK_UP);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, ("/" + std::string(20, 'N') + "(7) hello").c_str());
    Key(VK_DOWN);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "/Ann(9) hello");
    // Newer than the newest: back at the write position, the line stays.
    Key(VK_DOWN);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "/Ann(9) hello");
    EXPECT_EQ(m_game->m_recentTellPos, 8);
}

TEST_F(KeyboardTest, RestingOnASkillHotKeyAsksForItsDescriptionEveryTenSeconds) {
    CSkillWnd& w = *m_game->m_skillWnd;
    w.m_skillGroups[0].id = 2100;
    w.m_skillGroups[0].skills[0].id = 2101;
    w.m_hotKeys[0].skillId = 2101;
    w.m_hotKeys[0].position = 1;
    Move(390, 575);
    EXPECT_EQ(m_game->m_selectedHotKey, 1);
    Move(391, 575);
    m_clock->Advance(10000);
    Move(392, 575);
    m_clock->Advance(1000);
    Move(393, 575);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"desc pf 2101\r\n", "desc pf 2101\r\n"}));
    // Once it came, it is the tooltip.
    std::snprintf(w.m_skillGroups[0].skills[0].desc, sizeof w.m_skillGroups[0].skills[0].desc, "Cuts.");
    Move(390, 575);
    EXPECT_STREQ(m_game->m_hoverBox->m_text, "Cuts.");
}

TEST_F(KeyboardTest, TheHerosFirstStateIconAsksForItsDescriptionOncePerSecond) {
    m_hero->real_id = 101;
    const int icon = FindOrAddStateIcon(820001);
    m_hero->m_states[0] = StateEntry{};
    m_hero->m_states[0].index = icon;
    m_hero->m_states[0].rowFlag = 1;
    m_hero->m_stateCount = 1;
    Move(150, 10);
    m_clock->Advance(1000);
    Move(151, 10);
    m_clock->Advance(1);
    Move(152, 10);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"desc loop 101 820001\r\n", "desc loop 101 820001\r\n"}));
    m_hero->m_stateCount = 0;
    ReleaseStateIcons();
}

TEST_F(KeyboardTest, TheCursorShowsWhatLiesUnderTheMouse) {
    auto modeOver = [&](CCharacter* c) {
        m_game->m_cursor->m_mode = 0;
        // On a figure's body, or on the middle of a ground item's cell.
        const int up = c->iFlag == CCharacter::kGroundItem ? 0 : 30;
        const int r = m_game->OnMouseMove(0, MAKELPARAM(430 + (c->x - 50) * 48, 302 + (50 - c->y) * 32 - up));
        EXPECT_EQ(r, 0) << "the scene hover answers 0";
        return m_game->m_cursor->m_mode;
    };
    CCharacter* item = Place(0x61, 52, 50, CCharacter::kGroundItem, true);
    CCharacter* npc = Place(0x62, 52, 52);
    npc->cType = 128;
    CCharacter* wolf = Place(0x63, 48, 52);
    CCharacter* rook = Place(0x64, 48, 48);
    rook->is_player = 1;
    EXPECT_EQ(modeOver(item), 45);
    EXPECT_EQ(g_hoverCharacter, item);
    EXPECT_EQ(item->is_trans, 1);
    EXPECT_EQ(modeOver(npc), 47);
    EXPECT_EQ(item->is_trans, 0);
    EXPECT_EQ(modeOver(wolf), 53);
    Hold(VK_CONTROL, true);
    EXPECT_EQ(modeOver(rook), 51);
    Hold(VK_CONTROL, false);
    // A bare blocked cell above the menu.
    m_game->m_map.SetBlock(45, 45, 1);
    m_game->m_cursor->m_mode = 0;
    Move(190, 470);   // cell (45, 45)
    EXPECT_EQ(g_hoverCharacter, nullptr);
    EXPECT_EQ(m_game->m_cursor->m_mode, 61);
}

}  // namespace

namespace {

TEST_F(KeyboardTest, TestMapArrowsMoveTheHeroFiveCellsAndSendNothing) {
    g_checkMap = 1;
    Key(VK_LEFT);
    EXPECT_EQ(m_hero->x, 45);
    EXPECT_EQ(m_hero->end_x, 45);
    Key(VK_NUMPAD9);
    EXPECT_EQ(m_hero->x, 50);
    EXPECT_EQ(m_hero->y, 55);
    EXPECT_EQ(m_game->m_map.m_scrollX, 0);
    EXPECT_EQ(g_pendingStepIndex, 0);
    EXPECT_TRUE(m_sent.empty());
    // Typing in the chat line: the arrows are the line's.
    m_game->m_chatEdit->m_focused = 1;
    Key(VK_LEFT);
    EXPECT_EQ(m_hero->x, 50);
}

}  // namespace
