// Walking requests and the hero's auto-pilot, on a plain map with the hero at (50, 50): what a
// click, a held button and the auto-pilot send, and what the hero's own figure starts walking
// before the server answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/auto_pilot.h"
#include "client/actor/hero.h"
#include "client/actor/player_data.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"
#include "tests/support/md5_text.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"
#include "tests/client/game/hero_world.h"
#include "client/map/world_map_wnd.h"
#include "client/dispatch/dispatch.h"
#include "client/login/staff_wnd.h"
#include "client/net/net_client.h"

namespace {

class WalkTest : public HeroWorldTest {
protected:
    // The stamped form of a walk line at the current action clock.
    std::string Go(const std::string& body) const { return "go2 " + body + " " + std::to_string(m_game->m_actionClock) + "\r\n"; }
    // The hero has walked what it had queued, and the move time (520 ms after a stamped walk)
    // has passed.
    void Arrive() {
        m_hero->x = m_hero->cur_x = m_hero->end_x;
        m_hero->y = m_hero->cur_y = m_hero->end_y;
        m_hero->ClearSteps();
        m_clock->Advance(521);
    }
    void Block(int x, int y) { m_game->m_map.SetBlock(x, y, 2); }
    // A point of the game area dx cells right of and dy cells above the hero's cell.
    static int PointX(int dx) { return 406 + 48 * dx + 24; }
    static int PointY(int dy) { return 318 - 32 * dy - 16; }
    std::string Pending() const { return std::string(g_pendingSteps + g_pendingStepIndex); }

};

TEST(WalkGeometry, ScreenPointsBecomeCellsAndDirections) {
    struct Case { int sx, sy, cellX, cellY; char digit; };
    const Case cases[] = {
        {574, 302, 53, 50, '1'},   // three cells right of the hero
        {430, 302, 50, 50, '6'},   // the hero's own cell, just left of the centre
        {432, 100, 50, 56, '7'},   // straight above the centre
        {432, 500, 50, 44, '3'},   // straight below
        {600, 200, 54, 53, '8'},   // up and to the right (slope 61)
        {600, 250, 54, 52, '1'},   // nearly level to the right
        {600, 400, 54, 47, '2'},   // down and to the right
        {200, 150, 45, 55, '6'},   // up and to the left
        {200, 300, 45, 50, '5'},   // level to the left
        {200, 500, 45, 44, '4'},   // down and to the left
        {400, 0, 49, 59, '7'},     // steeply up on the left
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        ScreenPointToCell(50, 50, c.sx, c.sy, &x, &y);
        EXPECT_EQ(x, c.cellX) << c.sx << "," << c.sy;
        EXPECT_EQ(y, c.cellY) << c.sx << "," << c.sy;
        EXPECT_EQ(DirectionDigit(c.sx, c.sy), c.digit) << c.sx << "," << c.sy;
    }
    // Divisions truncate toward zero: left of the grid's first column is still column 0.
    int x = 0, y = 0;
    ScreenPointToCell(0, 0, 380, 318, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(WalkTest, AClickSendsTheFirstStepsAndTheAutoPilotTheRest) {
    m_game->ClickToWalk(574, 302);
    ASSERT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
    // The hero starts walking the two steps at once; the whole path waits, two steps sent.
    EXPECT_EQ(m_hero->QueuedSteps(), 2);
    EXPECT_EQ(m_hero->end_x, 52);
    EXPECT_EQ(g_pendingStepIndex, 2);
    EXPECT_EQ(Pending(), "1");
    EXPECT_EQ(g_hero->m_walkOutstanding, 1);
    EXPECT_EQ(g_hero->m_walkEndX, 50);

    // Nothing more while the hero walks or the move time has not passed.
    m_hero->UpdateAutoPilot(m_canvas);
    m_clock->Advance(600);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent.size(), 1u);
    Arrive();
    m_hero->UpdateAutoPilot(m_canvas);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1], Go("52,50 1"));
    EXPECT_EQ(g_pendingStepIndex, 0);
    EXPECT_EQ(m_hero->end_x, 53);
    Arrive();
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent.size(), 2u);
}

// The steps a click left for later belong to its session: a player who leaves the game
// mid-walk (Change server, the connection lost) finds the hero of the next session standing.
TEST_F(WalkTest, StepsLeftForLaterEndWithTheSession) {
    m_game->ClickToWalk(574, 302);
    ASSERT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
    ASSERT_EQ(Pending(), "1");
    m_game->ResetScreen();
    m_game->Show(true);
    Arrive();
    m_clock->Advance(600);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(g_pendingStepIndex, 0);
}

// A connection lost in the game leaves the game under the connection-failed notice, but the
// walk under way ends with it: no step left for later goes out, and the hero stops on its cell.
TEST_F(WalkTest, AWalkEndsWithALostConnection) {
    m_game->ClickToWalk(574, 302);
    ASSERT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
    ASSERT_EQ(Pending(), "1");
    ASSERT_GT(m_hero->QueuedSteps(), 0);
    g_netStop = 0;
    uint8_t lost[] = {3, 255, 9};
    DispatchServerMessage(lost, sizeof lost);
    ASSERT_NE(m_game->m_errorNoticeWnd, nullptr);
    EXPECT_TRUE(m_game->m_errorNoticeWnd->IsOpen());
    EXPECT_EQ(m_hero->QueuedSteps(), 0);
    Arrive();
    m_clock->Advance(600);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_hero->x, 50);
    EXPECT_EQ(m_hero->y, 50);
}

// An unanswered walk is forgotten 3 s after the move time it set; the older, unstamped form sets
// none, and its walk waits 3 s from when it was sent (not from a move time long past).
TEST_F(WalkTest, AnUnansweredWalkIsForgottenThreeSecondsOnInEitherForm) {
    for (const int local : {1, 0}) {
        SCOPED_TRACE(local);
        g_localAction = local;
        m_game->m_nextMoveTime = m_clock->Now() - 60000;
        m_hero->ClearSteps();
        m_hero->end_x = m_hero->x;
        m_game->ClickToWalk(574, 302);
        ASSERT_EQ(g_hero->m_walkOutstanding, 1);
        const uint32_t moveDelay = local ? 520 : 0;
        m_clock->Advance(moveDelay + 2999);
        m_hero->UpdateAutoPilot(m_canvas);
        EXPECT_EQ(g_hero->m_walkOutstanding, 1);
        m_clock->Advance(1);
        m_hero->UpdateAutoPilot(m_canvas);
        EXPECT_EQ(g_hero->m_walkOutstanding, 0);
        std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
        g_pendingStepIndex = 0;
    }
}

TEST_F(WalkTest, ARouteOfSevenStepsGoesOutTwoTwoTwoAndOne) {
    m_game->ClickToWalk(PointX(7), PointY(0));
    for (int i = 0; i < 5; ++i) {
        Arrive();
        m_hero->UpdateAutoPilot(m_canvas);
    }
    ASSERT_EQ(m_sent.size(), 4u);
    const char* expected[4] = {"50,50 11", "52,50 11", "54,50 11", "56,50 1"};
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(m_sent[i].find(expected[i]), std::string::npos) << m_sent[i];
    EXPECT_EQ(m_hero->end_x, 57);
}

TEST_F(WalkTest, ClicksThatSendNothing) {
    // The hero's own destination.
    m_game->ClickToWalk(430, 302);
    EXPECT_TRUE(m_sent.empty());
    // Outside the cell grid (81 x 61 cells), on either side: the cursor leaves its mode too.
    for (auto [dx, dy] : {std::pair{31, 0}, std::pair{0, 11}}) {
        m_game->m_cursor->m_mode = 18;
        m_game->ClickToWalk(PointX(dx), PointY(dy));
        EXPECT_EQ(m_game->m_cursor->m_mode, 0) << dx << "," << dy;
    }
    m_hero->x = m_hero->end_x = 2;
    m_hero->y = m_hero->end_y = 2;
    for (auto [dx, dy] : {std::pair{-5, 0}, std::pair{0, -5}}) {
        m_game->m_cursor->m_mode = 18;
        m_game->ClickToWalk(PointX(dx), PointY(dy));
        EXPECT_EQ(m_game->m_cursor->m_mode, 0) << dx << "," << dy;
    }
    m_hero->x = m_hero->end_x = 50;
    m_hero->y = m_hero->end_y = 50;
    EXPECT_TRUE(m_sent.empty());
    // Dead, busy, or a walk still unanswered.
    m_hero->if_die = 1;
    m_game->ClickToWalk(574, 302);
    m_hero->if_die = 0;
    m_hero->iBusy = 1;
    m_game->ClickToWalk(574, 302);
    m_hero->iBusy = 0;
    g_hero->m_walkOutstanding = 1;
    m_game->ClickToWalk(574, 302);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(WalkTest, AConfusedHeroWalksTheOtherWay) {
    g_hero->m_confused = 1;
    m_game->ClickToWalk(574, 302);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 55")});
}

TEST_F(WalkTest, AClickTooEarlyWaitsForTheAutoPilot) {
    m_game->m_nextMoveTime = m_clock->Now() + 300;
    m_game->ClickToWalk(PointX(5), PointY(0));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_pendingSteps[0], 0);
    EXPECT_EQ(g_pendingStepIndex, 1);
    EXPECT_STREQ(g_pendingSteps + 1, "11111");
    m_clock->Advance(301);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
}

TEST_F(WalkTest, AWalledOffTargetTakesOneFreeStepTowardItAndNoneWhenBoxedIn) {
    // The hero's pocket: its own cell and the one to its right, walled all round.
    for (int x = 49; x <= 52; ++x)
        for (int y = 49; y <= 51; ++y)
            if (!(y == 50 && (x == 50 || x == 51))) Block(x, y);
    m_game->ClickToWalk(PointX(5), PointY(0));
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 1")});
    // Shut in on every side: nothing.
    m_sent.clear();
    g_hero->m_walkOutstanding = 0;
    m_hero->ClearSteps();
    m_hero->end_x = 50;
    Block(51, 50);
    m_clock->Advance(600);
    m_game->ClickToWalk(PointX(5), PointY(0));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(WalkTest, AHeldButtonWalksByDirectionAndTurnsAtAWall) {
    g_leftButtonHeld = 1;
    g_leftButtonDownTime = m_clock->Now() - 199;
    // Before 200 ms a held button still walks the path.
    m_game->ClickToWalk(432, 100);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 77")});
    m_sent.clear();
    Arrive();
    g_hero->m_walkOutstanding = 0;
    // After it, by direction: two steps straight down the screen.
    m_game->ClickToWalk(432, 500);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,52 33")});

    // Shut in: the hero turns toward the point at most every 100 ms, and not when it already
    // faces that way.
    m_sent.clear();
    Arrive();
    m_clock->Advance(100);
    g_hero->m_walkOutstanding = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) Block(m_hero->x + dx, m_hero->y + dy);
    m_hero->LastDir = 2;
    m_game->ClickToWalk(PointX(4), PointY(0));
    EXPECT_EQ(m_sent, std::vector<std::string>{"go >1\r\n"});
    m_game->ClickToWalk(PointX(4), PointY(0));
    m_clock->Advance(101);
    m_hero->LastDir = 0;
    m_game->ClickToWalk(PointX(4), PointY(0));
    EXPECT_EQ(m_sent.size(), 1u);
    m_game->ClickToWalk(PointX(-4), PointY(0));
    EXPECT_EQ(m_sent, (std::vector<std::string>{"go >1\r\n", "go >5\r\n"}));
}

TEST_F(WalkTest, CtrlClickInTheTestMapFreesTheCell) {
    g_checkMap = 1;
    m_game->m_blockEditMode = 1;
    Block(53, 50);
    NoteKeyState(VK_CONTROL, true);
    m_game->ClickToWalk(574, 302);
    EXPECT_EQ(m_game->m_map.GetBlock(53, 50), 0);
    EXPECT_EQ(m_game->m_blockMapModified, 1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_hero->QueuedSteps(), 0);
}

TEST_F(WalkTest, WithTheServerMovingTheHeroNothingIsQueued) {
    g_runMode = 1;
    m_game->ClickToWalk(574, 302);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
    EXPECT_EQ(m_hero->QueuedSteps(), 0);
    EXPECT_EQ(m_hero->end_x, 50);
}

TEST_F(WalkTest, TheActionClockCountsWholeTenthsAndNeverGoesBelowZero) {
    m_game->m_actionClock = -5;
    m_clock->Advance(99);
    m_game->UpdateActionClock();
    EXPECT_EQ(m_game->m_actionClock, 0);
    m_clock->Advance(99);
    m_game->UpdateActionClock();
    EXPECT_EQ(m_game->m_actionClock, 0);
    m_clock->Advance(250);
    m_game->UpdateActionClock();
    EXPECT_EQ(m_game->m_actionClock, 2);
}

TEST_F(WalkTest, WalkToCellSendsTheStepsPerCommandAndTheAutoPilotTheRestOnce) {
    ASSERT_TRUE(m_game->WalkToCell(55, 50));
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
    for (int frame = 0; frame < 10; ++frame) {
        Arrive();
        m_hero->UpdateAutoPilot(m_canvas);
    }
    ASSERT_EQ(m_sent.size(), 3u);
    const char* expected[3] = {"50,50 11 ", "52,50 11 ", "54,50 1 "};
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(m_sent[i].find(expected[i]), std::string::npos) << m_sent[i];
    EXPECT_EQ(m_hero->end_x, 55);
    // Too early, the path waits for the auto-pilot; nothing in the test-map mode or to the
    // hero's own destination.
    m_sent.clear();
    m_game->m_nextMoveTime = m_clock->Now() + 1000;
    EXPECT_TRUE(m_game->WalkToCell(58, 50));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_pendingStepIndex, 1);
    EXPECT_STREQ(g_pendingSteps + 1, "111");
    g_checkMap = 1;
    EXPECT_FALSE(m_game->WalkToCell(58, 50));
    g_checkMap = 0;
    EXPECT_FALSE(m_game->WalkToCell(55, 50));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(WalkTest, AClickEndsTheWorldMapsAutoWalk) {
    m_game->m_worldMapWnd = new CWorldMapWnd();
    CWorldMapWnd* world = m_game->m_worldMapWnd;
    world->m_targetMap = 12;
    std::snprintf(world->m_coarseRoute, sizeof world->m_coarseRoute, "111");
    g_walkMessage = 1;
    m_game->ClickToWalk(574, 302);
    EXPECT_EQ(world->m_targetMap, -1);
    EXPECT_EQ(world->m_coarseRoute[0], 0);
    EXPECT_FALSE(world->AutoWalkUnderWay());
}

// A button held on the open world map: on a map of a region (100 or above) and on one below 100
// alike the hero walks on to the held walk's cell whatever the pointer's direction on the screen.
// The release ends the held walk: only the rest of the walk to the cell goes out.
TEST_F(WalkTest, AButtonHeldOnTheWorldMapWalksToItsCellAndTheReleaseEndsTheWalk) {
    CWorldMapWnd* world = m_game->m_worldMapWnd = new CWorldMapWnd();
    for (int map : {101, 12}) {
        SCOPED_TRACE(map);
        g_hero->m_mapId = map;
        world->m_open = 1;
        world->m_heldWalk = 1;
        world->m_heldWalkMap = map;
        world->m_heldWalkX = 55;
        world->m_heldWalkY = 50;
        g_leftButtonHeld = 1;
        g_leftButtonDownTime = m_clock->Now();
        g_hero->m_heldButtonWalk = 1;   // as the frame marks a button held half a second
        // The pointer lies left of the hero on the screen.
        m_game->m_cursor->m_mouseX = PointX(-5);
        m_game->m_cursor->m_mouseY = PointY(0);
        m_sent.clear();
        Arrive();
        g_hero->m_walkOutstanding = 0;
        m_hero->UpdateAutoPilot(m_canvas);
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(m_sent[0].rfind("go2 50,50 11 ", 0), 0u) << m_sent[0];
        m_game->OnLButtonUp(0, LPARAM(PointX(-5) | PointY(0) << 16));
        EXPECT_FALSE(world->InHeldWalk());
        EXPECT_EQ(g_hero->m_heldButtonWalk, 0);
        EXPECT_EQ(g_leftButtonHeld, 0);
        for (int frame = 0; frame < 6; ++frame) {
            Arrive();
            g_hero->m_walkOutstanding = 0;
            m_hero->UpdateAutoPilot(m_canvas);
        }
        EXPECT_EQ(std::make_pair(m_hero->end_x, m_hero->end_y), std::make_pair(55, 50));
        EXPECT_EQ(m_sent.size(), 3u);
        Arrive();
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
    }
}

// The approach to a target: an attack target is in reach within 2 cells and is attacked by one
// "kill" when within 1, a target only approached within 3; farther off the hero walks toward
// it, and when that walk ends next to an attack target the attack starts at once. 10 cells and
// more end the approach; a target gone, dead, stealthed or a hidden player is dropped.
TEST_F(WalkTest, TheApproachWalksIntoItsReachAndAttacksOnArrival) {
    g_localAction = 0;
    m_hero->maxframe = 8;
    CCharacter* monster = Place(0x2a, 50, 40);
    struct Case {
        const char* what;
        int x, y;
        bool attack;
        std::vector<std::string> sent;
        bool kept;   // the hero still approaches the target afterwards
    };
    const Case cases[] = {
        {"an attack target beside the hero", 51, 51, true, {"kill 2a#\r\n"}, false},
        {"an attack target 2 cells away", 52, 50, true, {"go 50,50 11 ", "kill 2a#\r\n"}, false},
        {"an attack target 4 cells away", 54, 50, true, {"go 50,50 11 "}, true},
        {"an attack target 9 cells away", 59, 50, true, {"go 50,50 11 "}, true},
        {"an attack target 10 cells away", 60, 50, true, {}, false},
        {"a target approached 2 cells away", 52, 49, false, {}, true},
        {"a target approached 3 cells away", 53, 50, false, {"go 50,50 11 "}, true},
        {"a target approached 10 cells up", 50, 60, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrive();
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
        m_hero->y = m_hero->end_y = m_hero->cur_y = 50;
        monster->x = monster->end_x = c.x;
        monster->y = monster->end_y = c.y;
        g_hero->m_walkOutstanding = 0;
        g_hero->m_attackTarget = monster;
        g_hero->m_attackTargetId = c.attack ? monster->id : 0;
        g_hero->m_pendingAction = c.attack ? 0 : 1;
        g_hero->m_autoAttack = 0;
        m_sent.clear();
        m_hero->UpdateAutoPilot(m_canvas);
        ASSERT_EQ(m_sent.size(), c.sent.size());
        for (size_t i = 0; i < c.sent.size(); ++i) EXPECT_EQ(m_sent[i].rfind(c.sent[i], 0), 0u) << m_sent[i];
        EXPECT_EQ(g_hero->m_attackTarget == monster && (g_hero->m_attackTargetId > 0 || g_hero->m_pendingAction > 0), c.kept);
    }
    // The drop rules: the target goes, the hero's attack target stays set.
    struct Drop {
        const char* what;
        void (*make)(CCharacter*);
    };
    const Drop drops[] = {
        {"gone", [](CCharacter* t) { t->id = -1; }},
        {"dead", [](CCharacter* t) { t->if_die = 1; }},
        {"stealthed", [](CCharacter* t) { t->m_stealthed = 1; }},
        {"a player while players are hidden", [](CCharacter* t) { t->iFlag = CCharacter::kPerson, t->is_player = 1, g_showOtherPlayers = 0; }},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        Arrive();
        monster->id = 0x2a;
        monster->if_die = 0;
        monster->m_stealthed = 0;
        monster->iFlag = CCharacter::kPerson;
        monster->is_player = 0;
        g_showOtherPlayers = 1;
        monster->x = monster->end_x = 55;
        d.make(monster);
        g_hero->m_attackTarget = monster;
        g_hero->m_attackTargetId = 0x2a;
        g_hero->m_pendingAction = 1;
        m_sent.clear();
        m_hero->UpdateAutoPilot(m_canvas);
        EXPECT_TRUE(m_sent.empty()) << m_sent[0];
        EXPECT_EQ(g_hero->m_attackTarget, nullptr);
        EXPECT_EQ(g_hero->m_pendingAction, 0);
    }
    g_showOtherPlayers = 1;
}

TEST_F(WalkTest, TheAutoPilotTakesTheHandedOverRouteOnce) {
    m_game->m_worldMapWnd = new CWorldMapWnd();
    CWorldMapWnd* world = m_game->m_worldMapWnd;
    world->m_targetMap = 12;
    world->m_targetX = world->m_coarseGoalX = 70;
    world->m_targetY = world->m_coarseGoalY = 50;
    world->m_legStartX = 50;
    world->m_legStartY = 50;
    world->m_planningPending = 1;
    world->HandOverPlanningResult("11");
    // While planning runs nothing is taken.
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_TRUE(world->HasPlanningResult());
    EXPECT_TRUE(m_sent.empty());
    // Then its first leg (to the free cell of the next block) becomes the pending steps, and
    // their first piece goes out.
    world->m_planningPending = 0;
    m_clock->Advance(10);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_FALSE(world->HasPlanningResult());
    EXPECT_STREQ(world->m_coarseRoute, "11");
    EXPECT_EQ(world->m_coarseStep, 1);
    EXPECT_EQ(g_pendingSteps[0], 0);
    const std::string leg = g_pendingSteps + 1;
    ASSERT_GT(leg.size(), 2u);
    EXPECT_EQ(g_pendingStepIndex, 3);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 " + leg.substr(0, 2))});
    // The leg ends on the block's free cell, where the next leg starts.
    EXPECT_EQ(std::make_pair(world->m_legStartX, world->m_legStartY), std::make_pair(59, 52));
}

TEST_F(WalkTest, TheAutomaticAttackSignsEveryStrokeWhileTheTargetStaysNear) {
    auto* monster = g_characters[0] = new CCharacter();
    monster->id = 0x2a;
    monster->x = monster->end_x = 51;
    monster->y = monster->end_y = 50;
    std::snprintf(m_game->m_signText, sizeof m_game->m_signText, "sig");
    m_hero->m_autoAttackPending = 1;
    m_hero->m_autoAttackTarget = monster;
    m_clock->Advance(1000);
    m_hero->UpdateAutoPilot(m_canvas);
    ASSERT_EQ(m_sent.size(), 1u);
    const int clock = m_game->m_actionClock;
    const std::string signature = "kill2" + std::to_string(clock) + " 2a#sig";
    EXPECT_EQ(m_sent[0], "kill2 " + Md5Text(signature) + " " + std::to_string(clock) + " 2a#\r\n");
    // The next stroke waits 900 ms.
    m_clock->Advance(899);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent.size(), 1u);
    m_clock->Advance(2);
    m_hero->UpdateAutoPilot(m_canvas);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1].substr(0, 6), "kill2 ");
    // Two cells away the attack ends.
    monster->end_x = 52;
    m_clock->Advance(901);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_hero->m_autoAttackPending, 0);
}

// A skill waiting for its use goes out once in the automatic attack, in the form its target kind
// asks for, holds the hero for its delay and is no longer waiting.
TEST_F(WalkTest, TheAutomaticAttackSendsTheWaitingSkillOnceInItsForm) {
    struct Case {
        const char* name;
        int targetKind;
        int32_t skillId;
        bool alt;
        int32_t cooldown;
        const char* signFormat;  // "" unsigned; %c stands for the clock, %s for the skill
        const char* line;        // after "pf6 [digest ]<clock> <skill>"
        bool attackGoesOn;
    };
    const Case cases[] = {
        {"at the selected monster", 3, 510010, false, 0, "pf6%c %s 2a#sig", " 2a#\r\n", true},
        {"at the hero with Alt held", 3, 510010, true, 0, "pf6%c %s 77sig", " 77\r\n", true},
        {"without a target", 1, 520010, false, 0, "pf6%c %ssig", "\r\n", true},
        {"at the chosen cell", 4, 530010, false, 0, "", " 44,45\r\n", true},
        {"an ending skill", 3, 540030, false, 0, "pf6%c %s 2a#sig", " 2a#\r\n", false},
        {"cooling down", 1, 520010, false, 500, nullptr, nullptr, true},
    };
    auto* monster = g_characters[0] = new CCharacter();
    monster->id = 0x2a;
    monster->x = monster->end_x = 51;
    monster->y = monster->end_y = 50;
    m_hero->real_id = 77;
    m_hero->m_skillCellX = 44;
    m_hero->m_skillCellY = 45;
    std::snprintf(m_game->m_signText, sizeof m_game->m_signText, "sig");
    m_game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillEntry& skill = m_game->m_skillWnd->m_skillGroups[0].skills[0];
        skill = SkillEntry{};
        skill.id = c.skillId;
        skill.targetKind = c.targetKind;
        skill.cooldownLength = c.cooldown;
        skill.values[3] = 1;
        skill.values[5] = 12;  // 1.2 s
        m_sent.clear();
        g_selectedCharacter = monster;
        m_game->WaitWithSkill(skill, c.targetKind == 3 ? monster : nullptr);
        m_hero->m_autoAttackPending = 1;
        m_hero->m_autoAttackTarget = monster;
        m_clock->Advance(5000);
        if (c.alt) NoteKeyState(VK_MENU, true);
        m_hero->UpdateAutoPilot(m_canvas);
        ClearKeyStates();
        if (!c.line) {
            EXPECT_TRUE(m_sent.empty());
            EXPECT_EQ(m_game->PendingSkill(), &skill);
            m_game->EndWaitingSkill();
            continue;
        }
        ASSERT_EQ(m_sent.size(), 1u);
        const std::string clock = std::to_string(m_game->m_actionClock), id = std::to_string(c.skillId);
        std::string head = "pf6 ";
        if (*c.signFormat) {
            std::string sign = c.signFormat;
            sign.replace(sign.find("%c"), 2, clock);
            sign.replace(sign.find("%s"), 2, id);
            head += Md5Text(sign) + " ";
        }
        EXPECT_EQ(m_sent[0], head + clock + " " + id + c.line);
        EXPECT_EQ(m_game->PendingSkill(), nullptr);
        EXPECT_EQ(m_hero->m_autoAttackPending, c.attackGoesOn ? 1 : 0);
        EXPECT_EQ(uint32_t(skill.reserved), m_clock->Now() + 2000);
        EXPECT_EQ(m_hero->m_actionBusyUntil, m_clock->Now() + 1200);
        EXPECT_EQ(m_hero->m_skillDelay, 12);
    }
    g_selectedCharacter = nullptr;
}

TEST_F(WalkTest, StandingOnTheTargetStepsToTheFirstFreeNeighbour) {
    CCharacter target;
    target.id = 7;
    target.end_x = 50;
    target.end_y = 50;
    Block(51, 50);
    EXPECT_TRUE(StepOffTarget(&target));
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 2")});
    // Every neighbour blocked: direction 8.
    m_sent.clear();
    m_hero->end_x = 50;
    m_hero->end_y = 50;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) Block(50 + dx, 50 + dy);
    EXPECT_TRUE(StepOffTarget(&target));
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 8")});
    target.end_x = 40;
    EXPECT_FALSE(StepOffTarget(&target));
}

TEST_F(WalkTest, APickUpThreeCellsAwayIsAskedAtOnceAndFartherWalksFirst) {
    g_hero->m_pickupCellX = 53;
    g_hero->m_pickupCellY = 53;
    m_clock->Advance(600);
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent, std::vector<std::string>{"get 53 53\r\n"});
    EXPECT_EQ(g_hero->m_pickupCellX, 0);
    m_sent.clear();
    g_hero->m_pickupCellX = 54;
    g_hero->m_pickupCellY = 50;
    m_hero->UpdateAutoPilot(m_canvas);
    EXPECT_EQ(m_sent, std::vector<std::string>{Go("50,50 11")});
    EXPECT_EQ(Pending(), "11");
}

}  // namespace
