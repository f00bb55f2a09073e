// The step/action ring, the frame update that plays it, the idle wander with its kept records,
// frame durations and the hero's position fixes, on figures loaded from a generated game folder.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/tcp_cache.h"
#include "client/map/map_grid.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/game/win_game.h"
#include "client/ui/notice_popup.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/client/actor/actor_fixture.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"
#include "tools/mkgame/game_folder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh world: a main window, a game with its map, and the hero's figure
// standing on cell (5,5). The tests run inside a generated game folder that the whole suite
// shares, and the lines the client sends are collected in m_sent.
class Movement : public ::testing::Test {
protected:
    // The folder is made once, on the first call, by the initialiser of the local static; later
    // calls return the same path. The process id in the name keeps test processes that run side by
    // side out of each other's folder.
    static fs::path Folder() {
        static const fs::path dir = [] {
            const fs::path d = fs::temp_directory_path() / ("tovarin-move-" + std::to_string(::getpid()));
            mkgame::GameFolderOptions o;
            o.samples = false;
            std::string error;
            EXPECT_TRUE(mkgame::MakeGameFolder(d.string(), o, &error)) << error;
            return d;
        }();
        return dir;
    }
    // Runs after the last test, when TearDown has already left the folder. The error_code overload
    // reports a failure without throwing.
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    }

    // The working directory changes first, because the language file is opened by a relative name.
    // The game has to exist before Dress, which enters the figure in its map. The globals are set
    // back here since an earlier test may have changed them.
    void SetUp() override {
        m_old = fs::current_path();
        fs::current_path(Folder());
        LoadLanguageText("LanguageData.dat");
        ReleaseTcpCache();
        g_layeredCharacters = 0;
        g_localAction = 0;
        g_playMode = 0;
        g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
        g_winGame = CWinGame::Create();
        g_winGame->m_map.m_width = 20;
        g_hero = new CHero();
        g_heroCharacter = new CCharacter(1);
        Dress(*g_heroCharacter, 1000, CCharacter::kOwn, 5, 5);
        g_heroCharacter->is_player = 2;
        // The line comes with its length, so the text is built from exactly that many bytes. The
        // hook captures this test object and must be gone before the object is.
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        // A fixed seed makes the random draws repeat from run to run.
        RandSeed(1);
    }
    // The hook goes first, so nothing sent during the release reaches m_sent. The selection is
    // cleared before the world it points into is released. The data files are closed and the old
    // directory restored last, so the folder is no longer in use when the suite removes it.
    void TearDown() override {
        g_sendCommandHook = nullptr;
        g_selectedCharacter = nullptr;
        g_selectedCharacterId = 0;
        test_support::ReleaseDispatchWorld();
        delete g_mainWindow;
        g_mainWindow = nullptr;
        for (const char*& line : g_languageText) line = "";
        g_localAction = 0;
        g_pendingStepIndex = 0;
        ReleaseTcpCache();
        WFile::CloseAllDataFiles();
        fs::current_path(m_old);
    }

    // Puts a standing figure on a cell: the position and the destination are the same, and the
    // map's cell list gets the figure too. LoadAnimation comes last, once the kind, clothing and
    // weapon are set.
    static void Dress(CCharacter& c, int id, int kind, int x, int y) {
        c.id = id;
        c.iFlag = kind;
        c.cloth = 10010;
        c.weapon = 60;
        c.weaponlevel = 1;
        c.x = c.end_x = x;
        c.y = c.end_y = y;
        g_winGame->m_map.AddToCell(x, y, &c, 1);
        c.LoadAnimation();
    }
    // The figure goes into g_characters, where the code under test looks up targets by id. The
    // caller gets a borrowed pointer and must not delete it.
    CCharacter* Person(int slot, int id, int x, int y) {
        CCharacter* c = g_characters[slot] = new CCharacter();
        Dress(*c, id, CCharacter::kPerson, x, y);
        c->is_player = 1;
        return c;
    }
    // Lists the queued codes from begin up to end, wrapping at kSteps, so a ring whose end lies
    // below its begin is read in the right order. A walking digit is stored one lower: '1' becomes
    // code 0 and '7' becomes code 6.
    static std::vector<int> Codes(const CCharacter& c) {
        std::vector<int> out;
        for (int i = c.begin; i != c.end; i = (i + 1) % CCharacter::kSteps) out.push_back(static_cast<uint8_t>(c.m_steps[i].entryCode));
        return out;
    }
    // Updates until the figure stands (at most `limit` frames); the number of updates.
    static int RunUntilIdle(CCharacter& c, int frameTime = 33, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            c.Update(nullptr, frameTime);
            // An empty ring alone does not mean the figure stands, since the step taken from it
            // may still be playing; CountDir is -1 only when nothing plays. The result is -1 if
            // the limit runs out first.
            if (c.begin == c.end && c.CountDir == -1) return n;
        }
        return -1;
    }

    fs::path m_old;
    std::vector<std::string> m_sent;
};

}  // namespace

TEST_F(Movement, AServerWalkIsCutAtItsDestinationAndRefusesHundredDigits) {
    CCharacter* p = Person(0, 2001, 10, 10);
    char digits[128] = "11178";
    // Each '1' adds one to x, so two of them lead from (10,10) to (12,10). The remaining "178" is
    // cut off in the caller's buffer, which therefore has to be writable.
    EXPECT_EQ(p->QueueWalk(10, 10, 12, 10, digits, 5), 2);
    EXPECT_STREQ(digits, "11");
    EXPECT_EQ(Codes(*p), (std::vector<int>{0, 0}));
    EXPECT_EQ(p->m_steps[0].value, 5);
    EXPECT_EQ(p->end_x, 12);

    // Away from the start cell the steps follow the queue and are cut the same way.
    char more[] = "3377";
    // The record names (11,10) as its start, but the steps count from the queued destination
    // (12,10): two times '3' takes y from 10 to 8, and "77" is cut.
    EXPECT_EQ(p->QueueWalk(11, 10, 12, 8, more, 0), 2);
    EXPECT_STREQ(more, "33");
    EXPECT_EQ(p->end_y, 8);

    std::string hundred(100, '1');
    std::vector<char> text(hundred.begin(), hundred.end());
    text.push_back(0);
    EXPECT_EQ(p->QueueWalk(10, 10, 110, 10, text.data(), 0), 0);
    // Still the two steps of each earlier walk: the refused one queued nothing.
    EXPECT_EQ(p->QueuedSteps(), 4);

    // Bytes that are no step end the walk.
    char odd[] = "1x1";
    EXPECT_EQ(p->QueueWalk(12, 8, 14, 8, odd, 0), 1);
    EXPECT_STREQ(odd, "1");
}

TEST_F(Movement, AWalkAwayFromItsStartThatWouldFillTheRingRestartsThere) {
    CCharacter* p = Person(0, 2001, 10, 10);
    // With 97 entries waiting, three more would make 100, one above the 99 the ring holds. As the
    // walk starts on another cell than the figure's, the old queue is thrown away and the figure
    // is set down at (30,30).
    for (int i = 0; i < 97; ++i) p->QueueAction(10, 0);
    ASSERT_EQ(p->QueuedSteps(), 97);
    char digits[] = "777";
    EXPECT_EQ(p->QueueWalk(30, 30, 33, 33, digits, 4), 3);
    EXPECT_EQ(p->x, 30);
    EXPECT_EQ(p->y, 30);
    EXPECT_EQ(p->begin, 0);
    EXPECT_EQ(p->end, 3);
    EXPECT_EQ(Codes(*p), (std::vector<int>{6, 6, 6}));
    const MapSlot& cell = g_winGame->m_map.CellSlot(30, 30);
    ASSERT_NE(cell.occupants, nullptr);
    EXPECT_EQ(cell.occupants->character, p);
    // The cell lists have to follow the jump, or the figure would still be found on the cell it
    // left.
    EXPECT_EQ(g_winGame->m_map.CellSlot(10, 10).occupants, nullptr);
}

TEST_F(Movement, AFullRingDropsWhatDoesNotFitAndNeverPassesBegin) {
    CCharacter* p = Person(0, 2001, 10, 10);
    // The ring has 100 places and holds 99 entries; one stays free so that begin equal to end can
    // mean empty. From 40, the 97 actions bring end to 37 and two steps bring it to 39, just
    // behind begin.
    p->begin = p->end = 40;   // the ring wraps in the middle
    for (int i = 0; i < 97; ++i) p->QueueAction(10, 0);
    // On the start cell: two steps fit; the destination follows them, not the record's.
    char digits[] = "1111";
    EXPECT_EQ(p->QueueWalk(10, 10, 14, 10, digits, 0), 2);
    EXPECT_STREQ(digits, "11");
    EXPECT_EQ(p->QueuedSteps(), 99);
    EXPECT_EQ(p->end_x, 12);
    EXPECT_EQ(p->end, 39);
    // Full: steps, actions, attacks, hits and rushes are dropped; nothing passes begin.
    p->QueueSteps("333", 0);
    p->QueueAction(65, 0);
    p->QueueAttack(71, 0, 0);
    p->QueueHitAction(1, 1, 1, 0, 0, 0, 0);
    p->QueueRush(21, 0, 0, 10, 10, 12, 10);
    EXPECT_EQ(p->QueuedSteps(), 99);
    EXPECT_EQ(p->begin, 40);
    EXPECT_EQ(p->end_x, 12);
    EXPECT_EQ(p->end_y, 10);
    // Steps from the destination, `count` digits of the text.
    p->ClearSteps();
    // ClearSteps empties the queue but keeps the destination (12,10). From there '7' leads to
    // (12,11) and '1' to (13,11); the count of 2 leaves "23" unread.
    p->QueueSteps("7123", 2);
    EXPECT_EQ(Codes(*p), (std::vector<int>{6, 0}));
    EXPECT_EQ(p->end_x, 13);
    EXPECT_EQ(p->end_y, 11);
}

// Code 63 is not appended: it drops what is waiting and stands alone in the queue, whether it
// comes through QueueAction or QueueAttack. The destination returns to the current cell only if
// both of its coordinates differ from it.
TEST_F(Movement, TheDeathCodeReplacesTheQueue) {
    CCharacter* p = Person(0, 2001, 10, 10);
    p->QueueAction(10, 0);
    p->QueueAction(65, 0);
    p->end_x = 11;   // only x differs: the destination stays
    p->QueueAction(63, 4);
    EXPECT_EQ(Codes(*p), std::vector<int>{63});
    EXPECT_EQ(p->m_steps[0].value, 4);
    EXPECT_EQ(p->end_x, 11);
    // Both differ: back on the current cell.
    p->end_x = 12;
    p->end_y = 12;
    p->QueueAttack(63, 0, 0);
    EXPECT_EQ(p->end_x, 10);
    EXPECT_EQ(p->end_y, 10);
    EXPECT_EQ(p->cur_x, 10);
}

TEST_F(Movement, TheOwnFigureFacesItsTargetWhenItAttacks) {
    CCharacter& hero = *g_heroCharacter;
    CCharacter* target = Person(3, 2001, 5, 5);
    // The code is 10 plus the direction from the hero on (5,5) to the target, counted from 0 for
    // right through 2 for up. A target at (6,4) is up and to the right, direction 1, so 11. A
    // target on the hero's own cell gives 10.
    const struct { int tx, ty, code; } cases[] = {{6, 6, 17}, {6, 5, 10}, {6, 4, 11}, {4, 6, 15}, {4, 5, 14},
                                                  {4, 4, 13}, {5, 6, 16}, {5, 4, 12}, {5, 5, 10}};
    for (const auto& c : cases) {
        hero.ClearSteps();
        // Only the destination is moved, while the target's x and y stay at (5,5). The hero faces
        // the cell the target is heading for.
        target->end_x = c.tx;
        target->end_y = c.ty;
        hero.QueueAttack(69, 2001, 3);
        ASSERT_EQ(hero.QueuedSteps(), 1);
        EXPECT_EQ(static_cast<uint8_t>(hero.m_steps[hero.begin].entryCode), c.code) << c.tx << "," << c.ty;
        // The stored slot is one above the index in g_characters: Person put the target in slot 3.
        EXPECT_EQ(hero.m_steps[hero.begin].targetSlot, 4);
        EXPECT_EQ(hero.m_steps[hero.begin].value, 3);
    }
    // Another figure keeps the code; an unknown target keeps it too.
    hero.ClearSteps();
    hero.QueueAttack(69, 4242, 0);
    EXPECT_EQ(Codes(hero), std::vector<int>{69});
}

TEST_F(Movement, HitsNeedAPostureAndThrownHitsATargetOnAKnownCell) {
    CCharacter* p = Person(0, 2001, 10, 10);
    CCharacter* target = Person(1, 2002, 14, 9);
    // Weapon 50 gives no posture for an ordinary hit, so nothing is queued unless the fifth
    // argument marks a skill. Weapon 60, set further down, has one.
    p->weapon = 50;
    p->QueueHitAction(1, 0, 0, 0, 0, 0, 2002);   // no posture: nothing
    p->QueueHitAction(1, 0, 0, 0, 1, 0, 2002);   // a skill still plays
    EXPECT_EQ(Codes(*p), std::vector<int>{76});
    p->ClearSteps();
    p->weapon = 60;
    p->QueueHitAction(6, 2, 1, 3, 0, 9, 4242);   // thrown at nobody
    p->QueueHitAction(6, 2, 1, 3, 0, 9, 0);
    EXPECT_EQ(p->QueuedSteps(), 0);
    target->y = 0;                               // on a zero coordinate
    p->QueueHitAction(6, 2, 1, 3, 0, 9, 2002);
    EXPECT_EQ(p->QueuedSteps(), 0);
    target->y = 9;
    p->QueueHitAction(6, 2, 1, 3, 0, 9, 2002);
    // The hero is not in g_characters but in g_heroCharacter, and is found by his id 1000 all the
    // same.
    p->QueueHitAction(6, 2, 1, 3, 0, 9, 1000);   // the hero is a target too
    ASSERT_EQ(Codes(*p), (std::vector<int>{66, 66}));
    const StepEntry& e = p->m_steps[p->begin];
    // The target's cell is copied into the entry when the hit is queued.
    EXPECT_EQ(e.targetX, 14);
    EXPECT_EQ(e.targetY, 9);
    EXPECT_EQ(e.param2, 2);
    EXPECT_EQ(e.lightBase, 3);
    EXPECT_EQ(p->m_steps[p->begin + 1].targetX, 5);
}

TEST_F(Movement, ACounterGrowsWithTheFrameTime) {
    CCharacter* p = Person(0, 2001, 10, 10);
    // The counter grows by frame time * 300 / 1000 in whole numbers: 33 gives 9.9, cut to 9, and
    // 100 gives 30. A frame time of 0 still adds 10, so the animation goes on.
    for (const auto& [frameTime, growth] : std::vector<std::pair<int, int>>{{33, 9}, {0, 10}, {100, 30}}) {
        p->action = 1;
        p->LoadAnimation();
        p->CountChar = 0;
        p->Update(nullptr, frameTime);
        EXPECT_EQ(p->CountChar, growth) << frameTime;
    }
    g_mainWindow->m_animSpeed = 2;
    p->CountChar = 0;
    p->Update(nullptr, 33);
    // The speed is multiplied in before the division: 19.8 is cut to 19, where doubling the cut 9
    // would give 18.
    EXPECT_EQ(p->CountChar, 19);   // 2 * 33 * 300 / 1000
}

TEST_F(Movement, ASpeechBubbleLastsThreeHundredUpdates) {
    CCharacter* p = Person(0, 2001, 10, 10);
    std::strcpy(p->m_speech, "hello");
    p->m_speechAge = 1;
    // The age starts at 1 and reaches 299 after these updates; the next one makes it 300 and
    // clears the text. The uneven frame times show that updates are counted, not milliseconds.
    for (int i = 0; i < 298; ++i) p->Update(nullptr, i % 2 ? 10 : 90);
    EXPECT_STREQ(p->m_speech, "hello");
    p->Update(nullptr, 33);
    EXPECT_EQ(p->m_speechAge, 0);
    EXPECT_STREQ(p->m_speech, "");
}

TEST_F(Movement, APersonWalksCellByCellWithAnInterpolatedOffset) {
    CCharacter* p = Person(0, 2001, 10, 10);
    char digits[] = "18";
    p->QueueWalk(10, 10, 12, 11, digits, 0);
    p->Update(nullptr, 33);   // starts the first step
    EXPECT_EQ(p->action, 2);
    EXPECT_EQ(p->CountDir, 0);
    EXPECT_EQ(p->maxframe, 4);
    EXPECT_EQ(p->framecount, 10);
    std::vector<int> offsets;
    int updates = 1;
    // The cell changes only when the step is complete, so x stays 10 while the offset moves. The
    // bound of 20 ends the loop if the step never finishes.
    while (p->x == 10 && updates < 20) {
        p->Update(nullptr, 33);
        offsets.push_back(p->deltax);
        ++updates;
    }
    EXPECT_EQ(p->x, 11);
    EXPECT_EQ(offsets.back(), 0);   // the step completed: the offset is gone
    // The last offset is left out of the comparison because arriving sets it back to 0.
    for (size_t i = 1; i + 1 < offsets.size(); ++i) EXPECT_LT(offsets[i], offsets[i - 1]);
    EXPECT_EQ(RunUntilIdle(*p) > 0, true);
    EXPECT_EQ(p->x, 12);
    EXPECT_EQ(p->y, 11);
    EXPECT_EQ(p->LastDir, 7);
    EXPECT_EQ(p->action, p->status);
    const MapSlot& cell = g_winGame->m_map.CellSlot(12, 11);
    ASSERT_NE(cell.occupants, nullptr);
    EXPECT_EQ(cell.occupants->character, p);
    EXPECT_EQ(g_winGame->m_map.CellSlot(11, 10).occupants, nullptr);
    // The draw list follows the pixel position.
    int tx = 0, ty = 0;
    g_winGame->m_map.CellToTile(12, 11, &tx, &ty);
    EXPECT_EQ(p->cur_x2, tx);
    EXPECT_EQ(p->cur_y2, ty);
}

TEST_F(Movement, TheOwnStepMovesTheViewAndRecentresPastItsWindow) {
    CCharacter& hero = *g_heroCharacter;
    g_mainWindow->base_canvas_x = 192;
    g_mainWindow->base_canvas_y = 64;
    hero.QueueSteps("1", 0);
    hero.Update(nullptr, 33);
    hero.Update(nullptr, 33);
    EXPECT_LT(g_winGame->m_heroOffsetX, 0);
    // The hero's offset is negative while he walks right, so subtracting it slides the view to the
    // right along with him.
    EXPECT_EQ(g_mainWindow->m_viewX, 192 - g_winGame->m_heroOffsetX);
    RunUntilIdle(hero);
    EXPECT_EQ(hero.x, 6);
    // 192 + 48 = 240 left the window: the view is centred again and the map asked for a view.
    EXPECT_EQ(g_mainWindow->base_canvas_x, 96);
    EXPECT_EQ(g_mainWindow->base_canvas_y, 64);
    EXPECT_EQ(g_mainWindow->m_viewX, 96);
    EXPECT_EQ(g_winGame->m_heroOffsetX, 0);

    // Inside the window the view only scrolls: one step up adds 32.
    hero.QueueSteps("3", 0);
    RunUntilIdle(hero);
    EXPECT_EQ(hero.y, 4);
    EXPECT_EQ(g_mainWindow->base_canvas_x, 96);
    EXPECT_EQ(g_mainWindow->base_canvas_y, 96);

    // A step that ends on the window's edge centres the view too: the next step, walked from
    // there, would slide the view past the canvas. Between steps the view stays inside.
    hero.QueueSteps("3", 0);
    RunUntilIdle(hero);
    // A second step up would take the base from 96 to 128, so it is centred back to 64.
    EXPECT_EQ(g_mainWindow->base_canvas_y, 64);
    // Two steps left, 48 each, would take the base from 96 down to 0; the view ends centred at 96
    // again.
    for (const char* step : {"5", "5"}) {
        hero.QueueSteps(step, 0);
        RunUntilIdle(hero);
    }
    EXPECT_EQ(g_mainWindow->base_canvas_x, 96);
    EXPECT_EQ(g_mainWindow->base_canvas_y, 64);
}

TEST_F(Movement, WithLocalActionTheOwnStepEndsOnTheEighthUpdate) {
    // This clock is never advanced, so the step's progress comes from the frame times handed to
    // Update.
    clock_facade::ManualClock clock(5000);
    g_localAction = 1;
    CCharacter& hero = *g_heroCharacter;
    hero.QueueSteps("1", 0);
    hero.Update(nullptr, 33);   // the first update starts the step: 260 ms, clock 33 ahead
    EXPECT_EQ(hero.m_stepTime, 260);
    int n = 1;
    while (hero.x == 5 && n < 20) {
        hero.Update(nullptr, 33);
        ++n;
    }
    // Eight updates of 33 ms make 264 and pass the 260 of the step; seven make 231 and do not.
    EXPECT_EQ(n, 8);
}

TEST_F(Movement, TheAreaAndHelpBytesOfTheHerosNewCell) {
    CMapGrid& grid = g_winGame->m_map;
    std::strcpy(grid.m_areaNames[2], "Harbour");
    std::strcpy(grid.m_areaNames[19], "Far");
    // The area byte counts from 1: 3 picks the name at index 2. The 25 set below is above the last
    // name and picks index 19.
    grid.SetArea(6, 5, 3);
    grid.SetHelp(6, 5, 4);
    grid.SetArea(7, 5, 25);   // above 20: the last name
    g_heroCharacter->QueueSteps("1", 0);
    RunUntilIdle(*g_heroCharacter);
    EXPECT_STREQ(g_winGame->m_areaText, "Harbour");
    // The player is shown the area he enters in the notice plate.
    ASSERT_NE(g_winGame->m_noticePopup, nullptr);
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 1);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "Harbour");
    g_winGame->m_noticePopup->m_shown = 0;
    EXPECT_EQ(m_sent, std::vector<std::string>{"tips 4\r\n"});
    // One step back and one forward enter cell (6,5) a second time, so its help byte is met again
    // without another request.
    g_heroCharacter->QueueSteps("5", 0);
    g_heroCharacter->QueueSteps("1", 0);
    RunUntilIdle(*g_heroCharacter);
    g_heroCharacter->QueueSteps("1", 0);
    RunUntilIdle(*g_heroCharacter);
    EXPECT_EQ(m_sent.size(), 1u);   // each tip once
    EXPECT_STREQ(g_winGame->m_areaText, "Far");
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "Far");
}

TEST_F(Movement, AnIdleNpcWandersOneCellOutAndBackAndKeepsRecordsInOrder) {
    // The time moves only where the test advances it. That keeps the NPC out on its cell while
    // RunUntilIdle plays the step, as the wait before the way home cannot run down.
    clock_facade::ManualClock clock(100000);
    CCharacter* npc = Person(0, 3001, 20, 20);
    npc->is_player = 0;
    npc->cType = 130;
    npc->m_mayWander = 1;
    npc->m_lastWanderTime = clock.Now();
    // Every neighbour but one is taken: the NPC can only step onto the free one.
    for (int d = 0; d < 8; ++d) {
        static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        // Direction 4, the cell to the left, stays free. Its step digit is one higher, hence the
        // '5' expected below.
        if (d != 4) g_winGame->m_map.SetBlock(20 + dx[d], 20 + dy[d], 1);
    }
    int steps = 0;
    // The start of a wander depends on random draws, so the loop allows up to 4000 updates of 100
    // ms and stops at the first step.
    for (int i = 0; i < 4000 && steps == 0; ++i) {
        clock.Advance(100);
        npc->Update(nullptr, 33);
        if (npc->m_wanderStep) ++steps;
    }
    ASSERT_EQ(npc->m_wanderStep, '5');
    const uint32_t out = npc->m_lastWanderTime;
    EXPECT_GT(out - 100000, 4000u);
    RunUntilIdle(*npc);
    EXPECT_EQ(npc->x, 19);

    // Two records arrive while it is out: both wait, in order.
    const uint8_t turn[] = {7, 94, 0xB9, 0x0B, 0, 0, 3};
    // Both records name the NPC in bytes 2 to 5, lowest first: B9 0B 00 00 is 0x0BB9, or 3001. The
    // first byte is the record's length and the second its type.
    const uint8_t hit[] = {8, 104, 0xB9, 0x0B, 0, 0, 9, 0};
    EXPECT_TRUE(npc->DeferIfBusy(CRecordReader(turn, sizeof turn)));
    EXPECT_TRUE(npc->DeferIfBusy(CRecordReader(hit, sizeof hit)));
    ASSERT_EQ(npc->m_deferred.size(), 2u);
    // Not before 250 ms, then home first.
    npc->m_lastWanderTime = clock.Now();
    // 200 ms are too few and the NPC stays out; 100 more pass the 250 and start the step home.
    // m_wanderStep drops to 0 as that step begins, while x is still 19, so the records must go on
    // waiting.
    clock.Advance(200);
    npc->Update(nullptr, 33);
    EXPECT_EQ(npc->m_wanderStep, '5');
    clock.Advance(100);
    npc->Update(nullptr, 33);
    EXPECT_EQ(npc->m_wanderStep, 0);
    EXPECT_EQ(npc->m_deferred.size(), 2u);
    while (npc->x != 20) npc->Update(nullptr, 33);
    EXPECT_EQ(npc->m_deferred.size(), 2u);   // nothing replays while the step runs
    // Home and standing: one record per update, oldest first.
    npc->Update(nullptr, 33);
    EXPECT_EQ(npc->m_deferred.size(), 1u);
    // The turn record carries 3, and the stored direction is one lower.
    EXPECT_EQ(npc->LastDir, 2);              // the turn of the first record
    EXPECT_EQ(npc->m_deferred[0][1], 104);
    npc->Update(nullptr, 33);
    EXPECT_TRUE(npc->m_deferred.empty());
}

TEST_F(Movement, FrameDurationsByKindAndAction) {
    // A bare figure on no map is enough, since the duration is worked out from the fields and
    // globals set in the loop.
    CCharacter c;
    c.id = 5;
    c.iFlag = CCharacter::kPerson;
    c.m_framesPerStep = 8;
    struct Case {
        const char* what;
        int cloth, hair, cType, action, weapon, maxframe, countDir, layered, moveSpeed;
        int framecount;
        int override = 0;   // the developer frame-duration override, 0 off
    };
    // Each row gives one figure's state and the frame duration it must get. The idle variant
    // depends on the length of its set: 30 frames give 25, 8 frames give 30. Layered figures have
    // their own values, 23 for walking instead of 10 and 14 for striking instead of 20. In the
    // override rows the players take the set value, while the monster and the NPC keep 32 and 40.
    const Case cases[] = {
        {"npc standing", 10010, 0, 128, 1, 60, 4, -1, 0, 0, 40},
        {"npc idle variant, long set", 10010, 0, 128, 5, 60, 30, -1, 0, 0, 25},
        {"npc idle variant", 10010, 0, 128, 5, 60, 8, -1, 0, 0, 30},
        {"monster walking, nothing queued", 99, 1001, 130, 2, 60, 4, 2, 0, 12, 99},
        {"monster walking, no speed", 99, 1001, 130, 2, 60, 4, 2, 0, 0, 23},
        {"monster striking", 99, 1001, 130, 6, 60, 7, -2, 0, 0, 32},
        {"monster other, short set", 99, 1001, 130, 12, 60, 4, -2, 0, 0, 16},
        {"monster standing", 99, 1001, 130, 1, 60, 4, -1, 0, 0, 48},
        {"player standing", 10010, 0, 0, 1, 60, 4, -1, 0, 0, 30},
        {"player walking", 10010, 0, 0, 2, 60, 4, 0, 0, 0, 10},
        {"player dead", 10010, 0, 0, 3, 60, 4, -2, 0, 0, 22},
        {"player striking", 10010, 0, 0, 6, 60, 4, -2, 0, 0, 20},
        {"player striking, posture 63", 10010, 0, 0, 7, 63, 4, -2, 0, 0, 24},
        {"player casting", 10010, 0, 0, 9, 60, 4, -2, 0, 0, 20},
        {"layered walking", 10010, 0, 0, 2, 60, 4, 0, 1, 0, 23},
        {"layered striking", 10010, 0, 0, 6, 60, 4, -2, 1, 0, 14},
        {"layered action 8", 10010, 0, 0, 8, 60, 4, -2, 1, 0, 48},
        {"ambient 50", 100, 50, 0, 1, 0, 4, -1, 0, 0, 16},
        {"ambient 51", 100, 51, 0, 1, 0, 4, -1, 0, 0, 8},
        {"player standing, override", 10010, 0, 0, 1, 60, 4, -1, 0, 0, 5, 5},
        {"player walking, override", 10010, 0, 0, 2, 60, 4, 0, 0, 0, 7, 7},
        {"monster striking, no override", 99, 1001, 130, 6, 60, 7, -2, 0, 0, 32, 5},
        {"npc standing, no override", 10010, 0, 128, 1, 60, 4, -1, 0, 0, 40, 5},
    };
    for (const Case& k : cases) {
        c.cloth = k.cloth;
        c.hair = k.hair;
        c.cType = static_cast<uint8_t>(k.cType);
        c.action = k.action;
        c.weapon = k.weapon;
        c.maxframe = k.maxframe;
        c.CountDir = k.countDir;
        c.m_moveSpeed = k.moveSpeed;
        // The ring is emptied for each row, as the walking monster's row counts on nothing being
        // queued.
        c.begin = c.end = 0;
        g_layeredCharacters = k.layered;
        g_debugFrameCount = k.override != 0;
        g_d_framecount = k.override != 0 ? k.override : 1;
        c.SetFrameDuration();
        EXPECT_EQ(c.framecount, k.framecount) << k.what;
    }
    // SetUp resets g_layeredCharacters but neither of the two override globals, so they must be
    // put back here or later tests would run with the last row's override.
    g_layeredCharacters = 0;
    g_debugFrameCount = 0;
    g_d_framecount = 1;
    // Effects have none of their own.
    c.iFlag = CCharacter::kFlyingEffect;
    c.framecount = 7;
    c.SetFrameDuration();
    EXPECT_EQ(c.framecount, 7);
}

// A thrown hit (kind 6) sends one dart when its strike reaches frame 4, however many updates that
// frame lasts. The generated strike sets have four frames; the figure is given eight.
TEST_F(Movement, AThrownHitSendsOneDart) {
    CCharacter* c = Person(0, 77, 8, 5);
    Person(1, 78, 12, 5);
    // An id of -1 marks a retired entry that still lies in the table, so it is not counted.
    const auto flying = [] {
        int n = 0;
        for (const CCharacter* r : g_characters) n += r && r->id != -1 && r->iFlag == CCharacter::kFlyingEffect;
        return n;
    };
    for (int frameTime : {33, 16}) {
        c->QueueHitAction(6, 0, 0, 0, 0, 9, 78);
        c->Update(nullptr, frameTime);
        ASSERT_EQ(c->action, 6);
        // Four frames are numbered 0 to 3 and would never reach frame 4. The change has to follow
        // the first update, which starts the strike and sets its own maxframe.
        c->maxframe = 8;
        int launched = 0, framesAtFour = 0;
        for (int n = 0; n < 200 && c->action == 6; ++n) {
            // Launches are added up update by update, because a dart that ends its flight during
            // the strike would be missing from a single count at the end.
            const int before = flying();
            c->Update(nullptr, frameTime);
            framesAtFour += c->cur_frame == 4;
            launched += flying() - before;
        }
        EXPECT_GT(framesAtFour, 1) << frameTime;   // frame 4 lasts several updates
        EXPECT_EQ(launched, 1) << frameTime;
        // Retires the darts of this pass, so the next frame time starts with none in the air.
        for (CCharacter* r : g_characters)
            if (r && r->iFlag == CCharacter::kFlyingEffect) r->id = -1;
    }
}
