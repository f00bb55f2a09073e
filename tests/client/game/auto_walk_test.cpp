// The world map's auto-walk on the hero's map: legs of coarse blocks walked in lines of the
// hero's steps per command, the planning thread when the quick route runs into a wall, the
// refusals, and the walk's continuation when the hero arrives on a map of its route.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/actor/hero.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/map/world_map_wnd.h"
#include "client/ui/notice_popup.h"
#include "tests/client/game/hero_world.h"
#include "tests/support/chat_lines.h"
#include "tools/mkgame/language_text.h"

namespace {

constexpr int kMap = 12;

class AutoWalk : public HeroWorldTest {
protected:
    void SetUp() override {
        HeroWorldTest::SetUp();
        m_dir.Write("LanguageData.dat", mkgame::LanguageFile());
        LoadLanguageText();
        g_hero->m_mapId = kMap;
        g_hero->m_stepsPerRequest = 2;
        if (!m_game->m_chatLists[0]) {
            m_game->m_chatLists[0] = new CChatList(nullptr, 35, 414, 320, 144, nullptr);
            m_game->m_chatLists[0]->SetCapacity(300, 300);
        }
        m_world = m_game->m_worldMapWnd = new CWorldMapWnd();
        SubMapRecord record;
        record.mapId = kMap;
        m_world->m_extraMaps.push_back(std::move(record));
    }
    void Block(int x, int y) { m_game->m_map.SetBlock(x, y, 1); }
    // The hero walks what it has queued and the server takes the walk.
    void Arrive() {
        m_hero->x = m_hero->cur_x = m_hero->end_x;
        m_hero->y = m_hero->cur_y = m_hero->end_y;
        m_hero->ClearSteps();
        g_hero->m_walkOutstanding = 0;
    }
    // Frames of the auto-pilot, one every 521 ms, until the walk has ended or `frames` ran out;
    // the planning thread gets the real time it needs to finish. The times of the lines sent are kept.
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            const size_t before = m_sent.size();
            Arrive();
            m_clock->Advance(521);
            m_hero->UpdateAutoPilot(m_canvas);
            for (size_t n = before; n < m_sent.size(); ++n) m_sentAt.push_back(m_clock->Now());
            // Once the walk has said that it waits for the plan, the auto-pilot's clock waits for
            // the planning thread, however slow the machine (a minute at most).
            if (m_world->m_planningPending.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (int t = 0; t < 60000 && m_world->m_planningPending.load() && !m_world->m_planningAnnounced; t += 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (m_world->m_targetMap == -1 && g_pendingStepIndex == 0) break;
        }
        Arrive();
    }
    // The digits of a sent walk line "go2 x,y digits clock".
    static std::string Digits(const std::string& line) {
        char digits[128] = {};
        int x = 0, y = 0;
        return std::sscanf(line.c_str(), "go2 %d,%d %127s", &x, &y, digits) == 3 ? digits : "";
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : ChatLines(m_game->m_chatLists[0])) n += l.find(text) != std::string::npos;
        return n;
    }
    void ExpectLinesOfTheStepLimitHalfASecondApart() const {
        ASSERT_FALSE(m_sent.empty());
        for (size_t i = 0; i < m_sent.size(); ++i) {
            const std::string d = Digits(m_sent[i]);
            EXPECT_FALSE(d.empty()) << m_sent[i];
            EXPECT_LE(d.size(), 2u) << m_sent[i];
            if (i) { EXPECT_GE(m_sentAt[i] - m_sentAt[i - 1], 500u) << i; }
        }
    }

    CWorldMapWnd* m_world = nullptr;
    std::vector<uint32_t> m_sentAt;
};

TEST_F(AutoWalk, AFarCellIsReachedLegByLegInLinesOfTheStepLimit) {
    m_world->GoToMapPos(kMap, 10, 50);
    m_sentAt.assign(m_sent.size(), m_clock->Now());
    // The first leg's first two steps went at once; the rest of the leg waits.
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(g_pendingStepIndex, 2);
    EXPECT_TRUE(m_world->m_coarseRoute[0]);
    Walk(200);
    EXPECT_EQ(std::make_pair(m_hero->end_x, m_hero->end_y), std::make_pair(10, 50));
    ExpectLinesOfTheStepLimitHalfASecondApart();
    EXPECT_EQ(Count("near the target"), 1);
    EXPECT_EQ(m_world->m_targetMap, -1);
    EXPECT_EQ(Count("No way there"), 0);
}

TEST_F(AutoWalk, AWallTheQuickRouteRunsIntoIsPlannedRoundByTheThread) {
    // A wall down cell column 40 with a gap in rows 5 to 9: the quick coarse route takes the
    // wall's blocks for open ground (five blocked cells of 35).
    for (int y = 0; y < 61; ++y)
        if (y < 5 || y > 9) Block(40, y);
    m_world->GoToMapPos(kMap, 20, 50);
    Walk(400);
    EXPECT_EQ(Count("No way there"), 1);
    EXPECT_EQ(std::make_pair(m_hero->end_x, m_hero->end_y), std::make_pair(20, 50));
    EXPECT_EQ(Count("near the target"), 1);
    ExpectLinesOfTheStepLimitHalfASecondApart();
}

TEST_F(AutoWalk, AClickWhilePlanningEndsTheWalkAndTheLateResultIsDropped) {
    for (int y = 0; y < 61; ++y)
        if (y < 5 || y > 9) Block(40, y);
    m_world->GoToMapPos(kMap, 20, 50);
    ASSERT_TRUE(m_world->m_planningPending.load() || m_world->HasPlanningResult());
    m_clock->Advance(600);
    m_game->ClickToWalk(406 + 24, 318 - 32 - 16);
    m_world->StopPlanning();
    EXPECT_EQ(Count("Auto-walk ends"), 1);
    EXPECT_FALSE(m_world->HasPlanningResult());
    EXPECT_EQ(m_world->m_targetMap, -1);
    Walk(5);
    EXPECT_FALSE(m_world->m_coarseRoute[0]);
    EXPECT_FALSE(m_world->HasPlanningResult());
    EXPECT_EQ(Count("No way there"), 0);
}

TEST_F(AutoWalk, RefusalsAndWaits) {
    // Block (4, 4) is a wall: cells 28..34 x 20..24.
    for (int x = 28; x < 35; ++x)
        for (int y = 20; y < 25; ++y) Block(x, y);
    // A target on it that nobody stands on cannot be reached: the target is dropped.
    ASSERT_NE(m_game->m_noticePopup, nullptr);
    m_world->GoToMapPos(kMap, 30, 22);
    EXPECT_EQ(m_world->m_targetMap, -1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_STREQ(m_game->m_noticePopup->m_text, "That place cannot be reached.");
    // Held down there on the open world map (two seconds in), the press starts no walk, nor
    // does the auto-pilot while it is held.
    m_world->m_open = 1;
    m_world->m_heldWalk = 1;
    g_leftButtonHeld = 1;
    g_leftButtonDownTime = m_clock->Now() - 2000;
    EXPECT_EQ(m_world->GoTo(30, 22), 0);
    int hx = 0, hy = 0;
    EXPECT_FALSE(m_world->HeldWalkCell(kMap, &hx, &hy));
    for (int i = 0; i < 5; ++i) {
        m_clock->Advance(521);
        m_hero->UpdateAutoPilot(m_canvas);
    }
    EXPECT_TRUE(m_sent.empty());
    m_world->EndHeldWalk();
    m_world->m_open = 0;
    // So does a blocked target in a block across the map's edge (cells 81 x 61): block (11, 12)
    // holds four cells on the map, (77..80, 60), all blocked, and 31 beyond it.
    for (int x = 77; x < 81; ++x) Block(x, 60);
    m_game->m_noticePopup->m_text[0] = 0;
    m_world->GoToMapPos(kMap, 78, 60);
    EXPECT_EQ(m_world->m_targetMap, -1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_STREQ(m_game->m_noticePopup->m_text, "That place cannot be reached.");
    // Somebody standing there makes it a goal.
    Place(77, 30, 22);
    EXPECT_EQ(m_world->GoTo(30, 22), 0);
    EXPECT_EQ(m_sent.size(), 1u);
    // While planning is pending a second walk changes nothing.
    Arrive();
    m_sent.clear();
    m_clock->Advance(600);
    m_world->m_planningPending = 1;
    EXPECT_EQ(m_world->GoTo(10, 50), 0);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_world->m_coarseRoute[0]);
    m_world->m_planningPending = 0;
    // While the thread still runs: its notice, nothing else.
    m_world->m_planningRunning = 1;
    EXPECT_EQ(m_world->GoTo(10, 50), 0);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_STREQ(m_game->m_noticePopup->m_text, "Planning the route...");
    m_world->m_planningRunning = 0;
    // Before the walk timers pass the steps wait in the deferred buffer.
    m_game->m_nextMoveTime = m_clock->Now() + 1000;
    EXPECT_EQ(m_world->GoTo(10, 50), 1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_pendingStepIndex, 1);
    EXPECT_GT(std::strlen(g_pendingSteps + 1), 2u);
    // Walking by direction: one step toward the target, straight left.
    m_clock->Advance(1001);
    g_hero->m_heldButtonWalk = 1;
    EXPECT_EQ(m_world->GoTo(10, 50), 0);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(Digits(m_sent[0]), "5");
}

TEST_F(AutoWalk, TheQuickRouteIsCutAtTheFirstLegThatCannotBeWalked) {
    // Block (5, 10) is full: the second coarse step has no cell to go to.
    for (int x = 35; x < 42; ++x)
        for (int y = 50; y < 55; ++y) Block(x, y);
    char coarse[8] = "555", fine[128] = {};
    m_world->CheckCoarsePath(50, 50, 20, 50, coarse, fine);
    EXPECT_STREQ(coarse, "5");
    EXPECT_EQ(m_world->m_planningPending.load(), 1);
    // The leg start is the free cell of block (6, 10), where the first leg ended.
    EXPECT_EQ(std::make_pair(m_world->m_legStartX, m_world->m_legStartY), std::make_pair(45, 52));
    int x = 50, y = 50;
    for (const char* p = fine; *p; ++p) StepCell(*p, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(45, 52));
    m_world->m_planningPending = 0;
}

TEST_F(AutoWalk, ArrivingOnAMapWithoutTheJumpPointSendsTheHeroNowhere) {
    m_world->m_routeActive = 1;
    m_world->m_routeLength = 3;
    m_world->m_routeMaps[0] = 11;
    m_world->m_routeMaps[1] = kMap;
    m_world->m_routeMaps[2] = 13;
    m_world->m_targetMap = 13;
    m_world->ContinueRouteOnArrival();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_pendingStepIndex, 0);
    EXPECT_EQ(m_world->m_routeActive, 0);
    EXPECT_EQ(m_world->m_routeLength, 0);
}

TEST_F(AutoWalk, ArrivingOnATargetMapBeyondARegionLinkWalksOnToTheTarget) {
    // The hero crossed a region link whose far side is the target map itself.
    m_world->m_nextRegionMap = kMap;
    m_world->m_targetMap = kMap;
    m_world->m_targetX = 45;
    m_world->m_targetY = 50;
    m_world->ContinueRouteOnArrival();
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(Digits(m_sent[0]), "55");
    EXPECT_EQ(Count("Walking to the marked place"), 1);
    EXPECT_EQ(m_world->m_nextRegionMap, -1);
}

}  // namespace
