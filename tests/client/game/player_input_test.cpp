// What the player's mouse and keys do on the game screen beyond the plain click-to-walk: the
// right button's walk and its release, Ctrl with a right click, the tutorial guide's share of
// the buttons, the mail button, the preview keys, the recent-partner ring, the master system's
// cursor modes, and a few records and tooltips the screen shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/char_order_table.h"
#include "client/actor/hero_target.h"
#include "client/actor/player_data.h"
#include "client/dispatch/dispatch.h"
#include "client/game/input_state.h"
#include "client/game/walk.h"
#include "client/net/record_reader.h"
#include "client/quest/tutorial_guide.h"
#include "client/social/chat_input.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/ui/hover_box.h"
#include "platform/engine/messages.h"
#include "platform/win32/key_state.h"
#include "tests/client/game/hero_world.h"
#include "tests/support/chat_lines.h"

namespace {

using Lines = std::vector<std::string>;

class PlayerInputTest : public HeroWorldTest {
protected:
    void SetUp() override {
        HeroWorldTest::SetUp();
        g_showOtherPlayers = 1;
    }
    void TearDown() override {
        g_rightButtonWalks = 0;
        g_rightButtonDownOnScene = 0;
        g_hoverCharacter = g_selectedCharacter = g_targetCharacter = nullptr;
        g_selectedCharacterId = g_targetCharacterId = 0;
        g_debugNewChar = g_debugFrameCount = 0;
        g_previewBody = 30100;
        g_previewPosture = 2;
        g_previewWeaponLevel = 1;
        g_previewActionFolder = 1;
        g_d_framecount = 1;
        HeroWorldTest::TearDown();
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    void Key(int vk) { m_game->OnKeyDown(vk, 1); }
    // A scene player with an id and a player number, under the mouse.
    CCharacter* HoveredPlayer(int id, int realId, int x, int y) {
        CCharacter* c = Place(id, x, y);
        c->is_player = 1;
        c->real_id = realId;
        c->is_trans = 1;
        g_hoverCharacter = c;
        return c;
    }
    // A stored-form private message: more flag, sender, 19-byte time, 12-byte name, text.
    void Mail(uint8_t more, int32_t sender, std::string name, const std::string& text) {
        std::string p(1, char(more));
        for (int i = 0; i < 4; ++i) p += char(uint32_t(sender) >> (8 * i) & 0xFF);
        std::string time = "2026-12-16 08:00:00";
        name.resize(12, ' ');
        p += time + name + text;
        p += '\0';
        m_game->OnMailMessage(CRecordReader(reinterpret_cast<const uint8_t*>(p.data()), p.size()));
    }
};

TEST_F(PlayerInputTest, ARightButtonWalkEndsWithItsRelease) {
    g_rightButtonWalks = 1;
    ASSERT_EQ(m_game->OnRButtonDown(0, At(574, 302)), 1);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 50,50 11 ", 0), 0u) << m_sent[0];
    EXPECT_EQ(m_game->m_tutorialFirstMove, 1);
    // Held long enough, the button walks by direction (the frame marks it); the release ends
    // that.
    m_clock->Advance(600);
    m_game->Draw(m_canvas);
    ASSERT_EQ(g_hero->m_heldButtonWalk, 1);
    m_game->OnRButtonUp(0, At(574, 302));
    EXPECT_EQ(g_hero->m_heldButtonWalk, 0);
    EXPECT_EQ(g_rightButtonHeld, 0);
    // Later moves and the auto-pilot walk nobody.
    m_sent.clear();
    m_hero->x = m_hero->cur_x = m_hero->end_x;
    m_hero->y = m_hero->cur_y = m_hero->end_y;
    m_hero->ClearSteps();
    g_hero->m_walkOutstanding = 0;
    std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
    g_pendingStepIndex = 0;
    m_clock->Advance(600);
    m_game->OnMouseMove(0, At(300, 200));
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_TRUE(m_sent.empty()) << m_sent[0];
}

TEST_F(PlayerInputTest, TheRightButtonsLockCountsAsTheFirstMoveAndTheFirstLock) {
    HoveredPlayer(0x40, 40, 52, 50);
    EXPECT_EQ(m_game->OnRButtonDown(0, At(526, 290)), 1);
    EXPECT_EQ(m_game->m_targetLock, 1);
    EXPECT_EQ(m_game->m_tutorialFirstLock, 1);
    EXPECT_EQ(m_game->m_tutorialFirstMove, 1);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(PlayerInputTest, CtrlWithARightClickAsksForTheCharacterUnderTheMouse) {
    CCharacter* c = HoveredPlayer(0x2f1, 77, 52, 50);
    NoteKeyState(VK_CONTROL, true);
    EXPECT_EQ(m_game->OnRButtonDown(0, At(526, 290)), 1);
    c->is_player = 0;
    m_game->OnRButtonDown(0, At(526, 290));
    EXPECT_EQ(m_sent, (Lines{"desc char 77\r\n", "desc npc 2f1#\r\n"}));
    EXPECT_EQ(m_game->m_targetLock, 0);
    // Not in the test-map mode, nor for a character the mouse has not lit.
    m_sent.clear();
    c->is_trans = 0;
    m_game->OnRButtonDown(0, At(526, 290));
    c->is_trans = 1;
    g_checkMap = 1;
    m_game->OnRButtonDown(0, At(526, 290));
    for (const std::string& line : m_sent) EXPECT_EQ(line.rfind("desc", 0), std::string::npos) << line;
}

TEST_F(PlayerInputTest, TheTutorialGuideTakesPressesAndReleasesOnItsFigure) {
    auto* guide = new CTutorialGuide(0);
    m_game->m_tutorialGuide = guide;
    guide->m_state = CTutorialGuide::kWaiting;
    const int x = guide->m_x + 10, y = guide->m_y + 10;
    g_rightButtonWalks = 1;
    EXPECT_EQ(m_game->OnLButtonDown(0, At(x, y)), 1);
    EXPECT_EQ(guide->m_dragging, 1);
    m_game->OnMouseMove(0, At(x - 100, y + 20));
    EXPECT_EQ(guide->m_x, 666);
    m_game->OnLButtonUp(0, At(x - 100, y + 20));
    EXPECT_EQ(guide->m_dragging, 0);
    // A right press on the figure walks nobody.
    EXPECT_EQ(m_game->OnRButtonDown(0, At(x - 100, y + 20)), 1);
    EXPECT_EQ(g_rightButtonHeld, 0);
    // Idle, the guide lets a left press through to the scene.
    guide->m_state = CTutorialGuide::kIdle;
    g_rightButtonWalks = 0;
    m_game->OnLButtonDown(0, At(x - 100, y + 20));
    EXPECT_EQ(guide->m_dragging, 0);
    EXPECT_EQ(g_leftButtonHeld, 1);
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(PlayerInputTest, TheMailButtonFetchesMailTheServerHoldsOnce) {
    // A new game screen asks the server first.
    m_game->OnMailButton();
    m_game->OnMailButton();
    EXPECT_EQ(m_sent, Lines{"mail\r\n"});
    // A message that says more waits fetches at once, and the button may fetch again.
    m_sent.clear();
    Mail(1, 31, "Ann", "hello");
    m_game->OnMailButton();
    EXPECT_EQ(m_sent, (Lines{"mail\r\n", "mail\r\n"}));
    // The last message leaves nothing to fetch; after a reset the server is asked again.
    m_sent.clear();
    Mail(0, 31, "Ann", "bye");
    m_game->OnMailButton();
    EXPECT_TRUE(m_sent.empty());
    m_game->ResetScreen();
    m_game->OnMailButton();
    EXPECT_EQ(m_sent, Lines{"mail\r\n"});
}

// A message that says more waits fetches the next at once; when that one says nothing more
// waits, the mail button has nothing to fetch.
TEST_F(PlayerInputTest, TheMailButtonDoesNotFetchAgainWhatTheMessagesFetched) {
    m_game->OnMailButton();
    m_sent.clear();
    Mail(1, 31, "Ann", "one");
    Mail(1, 31, "Ann", "two");
    Mail(0, 31, "Ann", "three");
    EXPECT_EQ(m_sent, (Lines{"mail\r\n", "mail\r\n"}));
    m_sent.clear();
    m_game->OnMailButton();
    EXPECT_TRUE(m_sent.empty()) << m_sent[0];
}

TEST_F(PlayerInputTest, ThePreviewKeysStepTheHerosPreviewAndWrapAtTheirEnds) {
    // Off, the keys leave the preview alone.
    Key(VK_UP);
    Key(VK_LEFT);
    Key(VK_ADD);
    EXPECT_EQ(g_previewPosture, 2);
    EXPECT_EQ(g_previewBody, 30100);
    EXPECT_EQ(g_previewActionFolder, 1);

    g_debugNewChar = 1;
    Key(VK_UP);
    EXPECT_EQ(g_previewPosture, 1);
    g_previewPosture = 6;
    Key(VK_DOWN);
    EXPECT_EQ(g_previewPosture, 0);
    NoteKeyState(VK_SHIFT, true);
    Key(VK_UP);
    EXPECT_EQ(g_previewWeaponLevel, 14);
    NoteKeyState(VK_SHIFT, false);
    Key(VK_LEFT);
    EXPECT_EQ(g_previewBody, 30000);
    g_previewBody = CCharOrderTable::KnownBody(CCharOrderTable::kBodies - 1);
    Key(VK_RIGHT);
    EXPECT_EQ(g_previewBody, CCharOrderTable::KnownBody(0));

    g_debugFrameCount = 1;
    Key(VK_SUBTRACT);
    EXPECT_EQ(g_previewActionFolder, 11);
    Key(VK_ADD);
    EXPECT_EQ(g_previewActionFolder, 1);
    NoteKeyState(VK_SHIFT, true);
    Key(VK_ADD);
    EXPECT_EQ(g_d_framecount, 2);
    Key(VK_SUBTRACT);
    Key(VK_SUBTRACT);
    EXPECT_EQ(g_d_framecount, 1);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(PlayerInputTest, TheRecentPartnersAreThoseOfTellsSentAndReceivedNewestFirst) {
    Mail(0, 31, "Ann", "hello");
    m_game->RememberTellPartner(45, "Bo");
    // Sent to a number: the partner keeps the name it was listed with.
    m_game->m_chatEdit->m_focused = 1;
    OnChatInputLine("/31 hi again");
    EXPECT_EQ(m_sent.back(), "mail 31 hi again\r\n");
    m_game->m_chatEdit->SetText("/x hello");
    m_game->m_chatEdit->m_focused = 1;
    Key(VK_UP);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "/Ann(31) hello");
    Key(VK_UP);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "/Bo(45) hello");
    // Each partner is listed once.
    Key(VK_UP);
    EXPECT_STREQ(m_game->m_chatEdit->m_text, "/Bo(45) hello");
    // The line the ring made is mail to that partner.
    char line[256];
    std::snprintf(line, sizeof line, "%s", m_game->m_chatEdit->m_text);
    OnChatInputLine(line);
    EXPECT_EQ(m_sent.back(), "mail 45 hello\r\n");
    // A full ring gives way at its oldest end.
    for (int id = 100; id < 100 + CWinGame::kRecentTells; ++id) m_game->RememberTellPartner(id, "P");
    int listed = 0;
    for (const CWinGame::RecentTell& t : m_game->m_recentTells) listed += t.id != 0;
    EXPECT_EQ(listed, CWinGame::kRecentTells - 1);
    m_game->ResetScreen();
    for (const CWinGame::RecentTell& t : m_game->m_recentTells) EXPECT_EQ(t.id, 0);
}

TEST_F(PlayerInputTest, AServersPointFarOffTheScreenWalksTowardTheScreensEdge) {
    // Record 165's point: held to the game area, so the arithmetic stays in range.
    m_game->WalkTowardMouse(INT_MIN, 304);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 50,50 55 ", 0), 0u) << m_sent[0];
    m_sent.clear();
    m_hero->x = m_hero->cur_x = m_hero->end_x;
    m_hero->ClearSteps();
    m_clock->Advance(600);
    m_game->WalkTowardMouse(INT_MAX, INT_MIN);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 48,50 88 ", 0), 0u) << m_sent[0];
}

TEST_F(PlayerInputTest, TheMasterSystemsModesFinishOnALivingPlayerOnly) {
    CCharacter* p = Place(0x50, 52, 50);
    p->is_player = 1;
    p->real_id = 88;
    const int x = 430 + 2 * 48, y = 302 - 30;
    m_game->m_cursor->m_mode = CMasterSysFriendWnd::kModeFindMaster;
    p->if_die = 1;
    m_game->SceneClick(x, y);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_game->m_cursor->m_mode, CMasterSysFriendWnd::kModeFindMaster);
    p->if_die = 0;
    m_game->SceneClick(x, y);
    m_game->m_cursor->m_mode = CMasterSysFriendWnd::kModeTakeApprentice;
    m_game->SceneClick(x, y);
    EXPECT_EQ(m_sent, (Lines{"teacher baishi 88\r\n", "teacher shoutu 88\r\n"}));
    EXPECT_EQ(m_game->m_cursor->m_mode, 0);
}

// Shift+Up and Shift+Down scroll the main chat's page the player reads a line, as the wheel does.
TEST_F(PlayerInputTest, ShiftUpAndDownScrollTheMainChatPageShown) {
    if (!m_game->m_chatLists[0]) {
        m_game->m_chatLists[0] = new CChatList(nullptr, 35, 414, 320, 144, nullptr);
        m_game->m_chatLists[0]->SetCapacity(300, 300);
        m_game->m_chatLists[0]->SetVisibleLines(8);
    }
    CChatList* list = m_game->m_chatLists[0];
    for (int i = 0; i < 20; ++i) list->AddLine("line", 0);
    const int end = list->EndViewFor(list->m_visibleLines);
    NoteKeyState(VK_SHIFT, true);
    for (int i = 0; i < 3; ++i) Key(VK_UP);
    EXPECT_EQ(list->m_browsing, 1) << "Shift+Up moved a page not shown";
    EXPECT_EQ(list->m_browseView, list->Step(end, -2));
    Key(VK_DOWN);
    Key(VK_DOWN);
    NoteKeyState(VK_SHIFT, false);
    EXPECT_EQ(list->m_browsing, 0);
    EXPECT_EQ(list->m_browseView, end);
}

TEST_F(PlayerInputTest, ARecord34TextOfOneByteReachesTheMainChat) {
    if (!m_game->m_chatLists[0]) {
        m_game->m_chatLists[0] = new CChatList(nullptr, 35, 414, 320, 144, nullptr);
        m_game->m_chatLists[0]->SetCapacity(300, 300);
    }
    const uint8_t record[] = {3, 34, 'x'};
    std::vector<uint8_t> buffer = test_support::RecordBuffer(record, sizeof record);
    HandleServerMessage(g_mainWindow, buffer.data(), buffer.size());
    m_game->Draw(m_canvas);
    const std::vector<std::string> lines = ChatLines(m_game->m_chatLists[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "x");
}

TEST_F(PlayerInputTest, TheTargetsTooltipKeepsALongNpcNameWithoutAParenthesis) {
    CCharacter* npc = Place(0x60, 52, 50);
    npc->cType = 130;
    g_targetCharacter = npc;
    g_targetCharacterId = npc->id;
    m_game->m_hudPictures[CWinGame::kHudLockStatus].m_width = 120;
    m_game->m_hudPictures[CWinGame::kHudLockStatus].m_height = 30;
    struct Case { const char* name; const char* tip; };
    for (const Case& c : {Case{"Keeper of the Eastern Gate", "Keeper of the Eastern Gate"},
                          Case{"Keeper of the Eastern Gate(quest)", "Keeper of the Eastern Gate"}}) {
        SCOPED_TRACE(c.name);
        std::snprintf(npc->charname, sizeof npc->charname, "%s", c.name);
        m_game->m_hoverBox->m_text[0] = 0;
        m_game->OnMouseMove(0, At(400, 10));
        EXPECT_STREQ(m_game->m_hoverBox->m_text, c.tip);
    }
}

}  // namespace
