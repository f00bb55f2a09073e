// The world map object's auto-walk on the hero's map: a coarse route over blocks of 7 x 5 cells,
// fine paths between free cells of consecutive blocks, the planning thread that searches again
// with the strict test when the quick route fails, and the per-frame continuation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "client/actor/auto_pilot.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/map/map_grid.h"
#include "client/map/world_map_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/ui/dialog_services.h"
#include "client/ui/mouse_cursor.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

namespace {

constexpr int kLineUnreachable = 817, kLinePlanningBusy = 818, kLineArrived = 819, kLineNearTarget = 821,
              kLineNoWayYet = 89;
// Fine paths hold up to 100 step digits, so their buffers have one byte more for the terminator.
constexpr int kFineDigits = 100;
// A block has 7 x 5 = 35 cells, so it takes 33 blocked ones to count as a wall.
constexpr int kMostlyBlocked = 32;   // blocked cells of 35 beyond which a block is a wall
constexpr uint32_t kHeldWalkMs = 200;

int HeroMap() { return g_hero ? g_hero->m_mapId : -1; }
bool RingEmpty(const CCharacter& c) { return c.begin == c.end; }

void Notice(int line) {
    if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(LanguageLine(line));
}

// Follows step digits from (x, y); false when a cell on the way is blocked. (x, y) ends where
// the walk ends.
template <class Blocks>
bool WalkDigits(const Blocks& blocks, const char* digits, int* x, int* y) {
    // StepCell moves the position before the cell is tested, so after a failure x and y may name
    // the blocked cell itself. Callers use them only when the result is true.
    for (const char* p = digits; *p; ++p) {
        if (!StepCell(*p, x, y)) return false;
        if (!blocks.IsCellInside(*x, *y) || blocks.GetBlock(*x, *y) != 0) return false;
    }
    return true;
}

// The digits of a coarse route are the same as those of cell steps, but each moves one whole
// block.
bool MoveBlock(char digit, int* bx, int* by) { return StepCell(digit, bx, by); }

// Cells are tried from the middle of the block, a whole column before the next. Block (2, 1)
// starts at cell (14, 5), so (17, 7) comes first, then (17, 6), (17, 5), (17, 8), (17, 9) and then
// (16, 7). When no cell is free, x and y stay unchanged, so a caller that must notice this presets
// them.
template <class Blocks>
void PickFreeCellOf(const Blocks& blocks, int bx, int by, int* x, int* y) {
    static constexpr int kColumns[CWorldMapWnd::kBlockWidth] = {3, 2, 1, 0, 4, 5, 6};
    static constexpr int kRows[CWorldMapWnd::kBlockHeight] = {2, 1, 0, 3, 4};
    const int x0 = CWorldMapWnd::kBlockWidth * bx, y0 = CWorldMapWnd::kBlockHeight * by;
    for (int dx : kColumns)
        for (int dy : kRows)
            if (blocks.IsCellInside(x0 + dx, y0 + dy) && blocks.GetBlock(x0 + dx, y0 + dy) == 0) {
                *x = x0 + dx;
                *y = y0 + dy;
                return;
            }
}

// Steps are stored from index 1, because an index of 0 means that none are waiting. The copy stops
// early enough to leave a zero in the last byte. An empty string still sets the index to 1, so
// callers that may pass one reset it afterwards.
void DeferSteps(const char* steps) {
    std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
    std::memcpy(g_pendingSteps + 1, steps, strnlen(steps, kPendingSteps - 2));
    g_pendingStepIndex = 1;
}

}  // namespace

// What the planning thread works on: its own copies, so that nothing it reads changes under it.
struct CWorldMapWnd::PlanningJob {
    int32_t counts[kCoarseSize][kCoarseSize] = {};
    BlockLayer blocks;
    int startX = 0, startY = 0, goalX = 0, goalY = 0;
    // Used only to read the live pending flag, through which the main thread can call the search
    // off.
    CWorldMapWnd* world = nullptr;
};

void CWorldMapWnd::PickFreeCell(int bx, int by, int* x, int* y) const {
    if (const CMapGrid* grid = Grid()) PickFreeCellOf(*grid, bx, by, x, y);
}

// Arrival is judged by blocks, not cells: the end must lie in the target's block or one next to
// it. For a target x of 30, block 4, any end x from 21 to 41 counts.
bool CWorldMapWnd::Arrived(int endX, int endY) const {
    return HeroMap() == m_targetMap && std::abs(endX / kBlockWidth - m_targetX / kBlockWidth) <= 1 &&
           std::abs(endY / kBlockHeight - m_targetY / kBlockHeight) <= 1;
}

// The result is 1 when the near walk was chosen or steps were deferred, and 0 otherwise, so 0
// covers both a walk just sent and a refusal. Checks that merely refuse come first, then the
// earlier walk is cancelled, and only then is the new one planned.
int CWorldMapWnd::GoTo(int x, int y) {
    CWinGame* game = g_winGame;
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    const CMapGrid* grid = Grid();
    // A target on a wall nobody stands on cannot be reached: a blocked cell nobody stands on,
    // in a block whose cells are nearly all blocked or beyond the map's edge.
    const bool unreachable =
        grid && (!grid->IsCellInside(x, y) ||
                 (grid->GetBlock(x, y) != 0 && CountShutCellsInBlock(x / kBlockWidth, y / kBlockHeight) > kMostlyBlocked &&
                  !grid->CellSlot(x, y).occupants));
    // A press held on the world map walks on to the cell its walk leads to on this map; a place
    // that cannot be reached gives it none, so that nothing walks there while the press is held
    // or after it.
    if (m_heldWalk) {
        m_heldWalkMap = unreachable ? -1 : HeroMap();
        m_heldWalkX = unreachable ? -1 : x;
        m_heldWalkY = unreachable ? -1 : y;
    }
    if (!game || !hc || !hero || !grid) return 0;
    if (hc->if_die || hc->iBusy) return 0;
    // The test map's block editing: a Ctrl-click frees a cell.
    if (g_checkMap && (GetKeyState(VK_CONTROL) & 0x8000) && game->m_blockEditMode > 0) {
        game->m_map.SetBlock(0, 0, 0);
        game->m_blockMapModified = 1;
        return 0;
    }
    // The earlier automation and waiting steps are dropped before the next refusals, so even a
    // click that starts no walk stops the old one.
    ClearHeroAutomation(hero);
    hc->m_autoAttackPending = 0;
    std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
    g_pendingStepIndex = 0;
    if (game->m_cursor) {
        game->m_cursor->m_markerX = m_hoverCellX;
        game->m_cursor->m_markerY = m_hoverCellY;
    }
    if (hero->m_walkOutstanding || hero->m_stallOpen || hc->rush != 0) return 0;
    int region = 0, index = 0;
    if (!FindSubMap(HeroMap(), &region, &index)) return 0;
    const uint32_t now = timeGetTime();
    // The unsigned difference stays right when the clock wraps: pressed at 4294967200 and read at
    // 100 gives 196 ms, still short of held.
    const bool held = (g_leftButtonHeld && now - g_leftButtonDownTime >= kHeldWalkMs) ||
                      (g_rightButtonHeld && now - g_rightButtonDownTime >= kHeldWalkMs);
    // A held press moves step by step toward the place and skips the planning. An unreachable
    // place goes on to the notice below.
    if (!unreachable && (hero->m_heldButtonWalk == 1 || held)) return DirectionStep(x, y);

    if (unreachable) {
        Notice(kLineUnreachable);
        // Clearing the flag makes a search still running discard its route. With the target map at
        // -1, ContinueWalk no longer treats a standing hero as stuck.
        m_planningPending.store(0, std::memory_order_release);
        m_targetMap = m_targetX = m_targetY = -1;
        return 0;
    }
    // No new walk starts before the planning result is taken.
    if (m_planningPending.load(std::memory_order_acquire)) {
        // ContinueWalk takes a planning result only while the coarse route is empty.
        std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
        return 0;
    }
    // A search that was called off may still be running. Starting another now would make
    // StartPlanning wait for it on the main thread.
    if (m_planningRunning.load(std::memory_order_acquire)) {
        Notice(kLinePlanningBusy);
        return 0;
    }
    CPathFinder& finder = WalkingPathFinder(game);
    const int hx = hc->end_x, hy = hc->end_y;
    m_waypointOriginX = hx;
    m_waypointOriginY = hy;
    const int hbx = hx / kBlockWidth, hby = hy / kBlockHeight, tbx = x / kBlockWidth, tby = y / kBlockHeight;

    char fine[kFineDigits + 1] = {};
    // A hero at (30, 12) is in block (4, 2), so targets in blocks 3 to 5 across and 1 to 3 down
    // are near.
    if (std::abs(hbx - tbx) < 2 && std::abs(hby - tby) < 2) {
        // Near: the game screen's walk to a cell leads there (the steps beyond one command wait
        // for the auto-pilot).
        if (game->WalkToCell(x, y)) m_replan = 0;
        // Only the exact target cell ends the journey here; a jump point on the way to another map
        // leaves the target in place.
        if (HeroMap() == m_targetMap && x == m_targetX && y == m_targetY) {
            AddRouteLine(kLineArrived, "%cGYou have arrived.");
            ClearRoute();
            m_targetMap = m_targetX = m_targetY = -1;
        }
        return 1;
    }

    std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    // The flag must be down before CheckCoarsePath, which raises it when it cuts the route; it is
    // read again below.
    m_planningPending.store(0, std::memory_order_release);
    m_planningAnnounced = 0;
    m_coarseGoalX = x;
    m_coarseGoalY = y;
    char coarse[CPathFinder::kPool] = {};
    finder.SetCoarseGrid(MakeCoarseGrid());
    finder.FindCoarsePath(hbx, hby, tbx, tby, coarse, kRouteSize, 0);
    char checked[kFineDigits + 1] = {};
    CheckCoarsePath(hx, hy, x, y, coarse, checked);
    std::snprintf(m_coarseRoute, sizeof m_coarseRoute, "%.99s", coarse);
    CoarsePathToWaypoints();
    // An empty route means that no search succeeded or that the first block was already shut. An
    // empty search result raises no flag in CheckCoarsePath, so it is raised here, and planning
    // starts from the hero's cell.
    if (!m_coarseRoute[0]) {
        m_planningPending.store(1, std::memory_order_release);
        m_legStartX = hx;
        m_legStartY = hy;
    }
    // The thread searches from the cell where the checked route was cut, while the hero already
    // walks the part before it.
    if (m_planningPending.load(std::memory_order_acquire)) {
        m_planningAnnounced = 1;
        // The planning start must be read from the leg start now, because the leg start is set
        // back to the hero's cell below.
        m_planStartBlockX = m_legStartX / kBlockWidth;
        m_planStartBlockY = m_legStartY / kBlockHeight;
        m_planGoalBlockX = tbx;
        m_planGoalBlockY = tby;
        // An older result has to go before the thread starts, or ContinueWalk could take it for
        // the new one.
        ClearPlanningResult();
        StartPlanning();
        m_replan = 0;
    }
    m_coarseStep = 0;
    if (m_coarseRoute[0]) {
        m_legStartX = hx;
        m_legStartY = hy;
        FollowCoarsePath(fine, kFineDigits);
        // A route whose steps are used up is emptied, which lets ContinueWalk pick up the thread's
        // continuation.
        if (size_t(m_coarseStep) >= strnlen(m_coarseRoute, sizeof m_coarseRoute))
            std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    }
    if (!fine[0]) return 0;
    return SendFineSteps(fine, x, y);
}

// Steps are sent at once only when both the move time and the hero's busy time have passed;
// otherwise they wait in the pending steps. Either way the walk is under way, so no new plan is
// asked for.
int CWorldMapWnd::SendFineSteps(const char* steps, int x, int y) {
    CWinGame* game = g_winGame;
    CCharacter* hc = g_heroCharacter;
    const uint32_t now = timeGetTime();
    if (!ClockAfter(now, game->m_nextMoveTime) || !ClockAfter(now, hc->m_actionBusyUntil)) {
        DeferSteps(steps);
        m_replan = 0;
        return 1;
    }
    if (game->m_cursor && game->m_cursor->m_mode == 18) {
        game->m_cursor->m_markerX = x;
        game->m_cursor->m_markerY = y;
    }
    SendPilotWalk(steps, 90);
    m_replan = 0;
    return 0;
}

// Takes one step toward the cell while a press is held: straight on if the next cell is free, else
// the first steps of a path round the obstacle, else just a turn. The hero's step ring must be
// empty first.
int CWorldMapWnd::DirectionStep(int x, int y) {
    CWinGame* game = g_winGame;
    CCharacter* hc = g_heroCharacter;
    if (!RingEmpty(*hc)) return 0;
    // The digit by the slope rule of the walk toward the mouse, applied to the cell difference
    // (cell y grows upward on the screen).
    const int dx = x - hc->end_x, dy = y - hc->end_y;
    if (dx == 0 && dy == 0) return 0;
    // A target 3 cells to the right and 2 up gives the point (435, 302).
    const char digit[2] = {DirectionDigit(432 + dx, 304 - dy), 0};
    const uint32_t now = timeGetTime();
    if (!ClockAfter(now, game->m_nextMoveTime)) {
        DeferSteps(digit);
        return 1;
    }
    int nx = hc->end_x, ny = hc->end_y;
    StepCell(digit[0], &nx, &ny);
    const CMapGrid& map = game->m_map;
    // A cell with someone in it counts as shut only when other players are shown and the hero's
    // held-button walk is off.
    const bool free = map.IsCellInside(nx, ny) && map.GetBlock(nx, ny) == 0 &&
                      !(map.CellSlot(nx, ny).main && g_showOtherPlayers && !(g_hero && g_hero->m_heldButtonWalk == 1));
    if (free) {
        WalkSend send;
        send.steps = digit;
        send.moveDelay = 500;
        SendHeroWalk(send);
        return 0;
    }
    // The way is shut: round it along a path, or turn toward the target.
    char path[kFineDigits + 1] = {};
    WalkingPathFinder(game).FindPath(hc->end_x, hc->end_y, x, y, path, kFineDigits);
    if (path[0]) {
        // With 4 steps per request, a path of 12 digits is cut to its first 4, and at least one
        // step is kept. A later call searches again from the new position.
        const int perRequest = g_hero->m_stepsPerRequest > 0 ? g_hero->m_stepsPerRequest : 1;
        if (std::strlen(path) > size_t(perRequest)) path[perRequest] = 0;
        WalkSend send;
        send.steps = path;
        send.moveDelay = 500;
        SendHeroWalk(send);
        return 0;
    }
    // LastDir counts from 0 and the digits from 1, so digit 5 matches LastDir 4. When they match
    // and CountDir is -1, no turn is sent.
    if (!(hc->CountDir == -1 && hc->LastDir + 1 == digit[0] - '0')) {
        char line[16];
        const int n = std::snprintf(line, sizeof line, "go >%c%c%c", digit[0], 13, 10);
        if (!g_checkMap) SendCommand(line, n);
    }
    // Calls during the next 100 ms defer their step instead of sending another turn.
    game->m_nextMoveTime = now + 100;
    return 0;
}

// Proves a coarse route block by block with real fine paths. At the first leg that fails, the
// route is cut before that block, the last cell reached becomes the leg start, and planning is
// requested: a route of four digits whose third leg fails keeps two. A null grid or buffer leaves
// everything untouched.
void CWorldMapWnd::CheckCoarsePath(int sx, int sy, int gx, int gy, char* coarse, char* fine) {
    const CMapGrid* grid = Grid();
    if (!grid || !coarse || !fine) return;
    CPathFinder& finder = WalkingPathFinder(g_winGame);
    fine[0] = 0;
    int cx = sx, cy = sy, px = 0, py = 0;
    int bx = sx / kBlockWidth, by = sy / kBlockHeight;
    const size_t digits = strnlen(coarse, CPathFinder::kPool);
    for (size_t i = 0; i < digits; ++i) {
        const auto cut = [&] {
            m_legStartX = cx;
            m_legStartY = cy;
            coarse[i] = 0;
            m_planningPending.store(1, std::memory_order_release);
        };
        if (!MoveBlock(coarse[i], &bx, &by)) return cut();
        PickFreeCell(bx, by, &px, &py);
        if (grid->GetBlock(px, py) != 0) return cut();
        // The last leg is tested against the goal itself, because reaching some free cell of its
        // block would not prove that the goal can be reached.
        if (i + 1 == digits) {
            px = gx;
            py = gy;
        }
        char leg[kFineDigits + 1] = {};
        finder.FindPath(cx, cy, px, py, leg, kFineDigits);
        int ex = cx, ey = cy;
        // The leg must end exactly on the wanted cell, since the next one is searched from there.
        // A path that stops short counts as a failure.
        if (!leg[0] || !WalkDigits(*grid, leg, &ex, &ey) || ex != px || ey != py) return cut();
        const size_t have = std::strlen(fine);
        std::snprintf(fine + have, size_t(kFineDigits + 1) - have, "%s", leg);
        cx = px;
        cy = py;
    }
}

// Turns each route digit into one cell, starting at the waypoint origin, which must be set
// beforehand. A block without a free cell repeats the previous waypoint, and digits beyond
// kWaypoints get none.
void CWorldMapWnd::CoarsePathToWaypoints() {
    int bx = m_waypointOriginX / kBlockWidth, by = m_waypointOriginY / kBlockHeight;
    int x = 0, y = 0;
    const size_t digits = strnlen(m_coarseRoute, sizeof m_coarseRoute);
    for (size_t i = 0; i < digits && i < size_t(kWaypoints); ++i) {
        MoveBlock(m_coarseRoute[i], &bx, &by);
        PickFreeCell(bx, by, &x, &y);
        m_waypointX[i] = x;
        m_waypointY[i] = y;
    }
}

// Each call turns one coarse digit into fine steps and returns 0, or returns 1 with an empty
// output. The block is counted from the leg start, so that cell must lie in the block the previous
// digit led to.
int CWorldMapWnd::FollowCoarsePath(char* out, int maxLength) {
    if (!out) return 1;
    out[0] = 0;
    const CMapGrid* grid = Grid();
    if (!grid || !g_winGame) return 1;
    const size_t digits = strnlen(m_coarseRoute, sizeof m_coarseRoute);
    // Any failed leg discards the whole route and asks ContinueWalk for a new plan from where the
    // hero stands.
    const auto fail = [&] {
        std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
        m_replan = 1;
        out[0] = 0;
        return 1;
    };
    if (m_coarseStep < 0 || size_t(m_coarseStep) >= digits) return fail();
    int bx = m_legStartX / kBlockWidth, by = m_legStartY / kBlockHeight;
    MoveBlock(m_coarseRoute[m_coarseStep], &bx, &by);
    // A block without a free cell fails the leg like a blocked one.
    int px = -1, py = -1;
    PickFreeCell(bx, by, &px, &py);
    if (px < 0 || grid->GetBlock(px, py) != 0) return fail();
    const bool pending = m_planningPending.load(std::memory_order_acquire) != 0;
    // Only a complete route aims at the exact goal. While a result is awaited or ready, the route
    // is the first part of a longer one and ends on the free cell from which the thread plans on.
    const bool lastStep = size_t(m_coarseStep) + 1 == digits && !HasPlanningResult() && !pending;
    if (lastStep) {
        px = m_coarseGoalX;
        py = m_coarseGoalY;
    }
    const int limit = maxLength < kFineDigits ? maxLength : kFineDigits;
    char leg[kFineDigits + 1] = {};
    WalkingPathFinder(g_winGame).FindPath(m_legStartX, m_legStartY, px, py, leg, limit);
    int ex = m_legStartX, ey = m_legStartY;
    if (!leg[0] || !WalkDigits(*grid, leg, &ex, &ey)) return fail();
    std::snprintf(out, size_t(limit) + 1, "%s", leg);
    // A leg toward the goal that stops short asks for a new plan, unless it ends close enough to
    // the target to count as arrival.
    if ((ex != px || ey != py) && px == m_coarseGoalX && py == m_coarseGoalY && !pending && !Arrived(ex, ey)) m_replan = 1;
    if (lastStep && Arrived(ex, ey)) {
        AddRouteLine(kLineNearTarget, "%cGYou are near the target.");
        ClearRoute();
        m_targetMap = m_targetX = m_targetY = -1;
    }
    // Step and leg start advance together, and only on success; ContinueAfterDeferredSteps
    // compares the hero's position with this cell.
    ++m_coarseStep;
    m_legStartX = ex;
    m_legStartY = ey;
    return 0;
}

// ---- the planning thread ----

void CWorldMapWnd::StartPlanning() {
    const CMapGrid* grid = Grid();
    if (!grid) return;
    // Assigning to a std::thread that is still joinable ends the program, so the finished one is
    // joined first.
    if (m_planningThread.joinable()) m_planningThread.join();
    auto job = std::make_shared<PlanningJob>();
    std::memcpy(job->counts, m_coarseGrid, sizeof job->counts);
    job->blocks = BlockLayer::CopyOf(*grid);
    job->startX = m_planStartBlockX;
    job->startY = m_planStartBlockY;
    job->goalX = m_planGoalBlockX;
    job->goalY = m_planGoalBlockY;
    job->world = this;
    try {
        // The lambda holds its own share of the job, which therefore outlives this method.
        m_planningThread = std::thread([this, job] { CoarsePathThread(*job); });
    } catch (const std::system_error& e) {
        // No thread to plan on: nobody waits for a result that cannot come.
        AppendLog("kverror.txt", "route: the planning thread cannot start: %s\n", e.what());
        // Left raised, the flag would make GoTo refuse every later walk that needs planning.
        m_planningPending.store(0, std::memory_order_release);
    }
}

// Runs the strict coarse search on the job's copies and touches the world object mainly through
// its atomic flags. The running flag admits one search at a time, which also guards the path
// finder kept between searches.
void CWorldMapWnd::CoarsePathThread(PlanningJob& job) {
    uint8_t idle = 0;
    if (!m_planningRunning.compare_exchange_strong(idle, 1, std::memory_order_acq_rel)) return;
    if (!m_planningPathFinder) m_planningPathFinder = std::make_unique<CPathFinder>();
    CPathFinder& finder = *m_planningPathFinder;
    finder.m_busy = 1;
    finder.SetBlockLayer(&job.blocks);
    CoarseGrid coarse;
    coarse.counts = job.counts;
    coarse.context = &job;
    // The callbacks are plain function pointers and cannot capture, so the job travels as the
    // context.
    coarse.planningPending = [](void* context) {
        return static_cast<PlanningJob*>(context)->world->m_planningPending.load(std::memory_order_acquire) != 0;
    };
    coarse.pickFreeCell = [](void* context, int bx, int by, int* x, int* y) {
        PickFreeCellOf(static_cast<PlanningJob*>(context)->blocks, bx, by, x, y);
    };
    finder.SetCoarseGrid(coarse);
    char route[CPathFinder::kPool] = {};
    finder.FindCoarsePath(job.startX, job.startY, job.goalX, job.goalY, route, kRouteSize, 1);
    // The path finder outlives the job, so its pointers into the job are removed before the job
    // goes.
    finder.SetBlockLayer(nullptr);
    finder.SetCoarseGrid(CoarseGrid{});
    // Limits the route to kRouteSize - 1 digits, what ContinueWalk's buffer can hold.
    route[kRouteSize - 1] = 0;
    if (m_planningPending.load(std::memory_order_acquire)) {
        HandOverPlanningResult(route);
    } else {
        // Nobody waits for it any more: the main thread drops the route when it sees this.
        ClearPlanningResult();
        m_planningDropped.store(1, std::memory_order_release);
    }
    // The flag falls only after the result is handed over, so a main thread that sees it down can
    // already take the route. The running flag follows last, once the path finder is free again.
    m_planningPending.store(0, std::memory_order_release);
    m_planningRunning.store(0, std::memory_order_release);
}

// The flag is lowered before the join, so a search that checks it can end early and its route is
// discarded. After the return no planning thread uses this object.
void CWorldMapWnd::StopPlanning() {
    m_planningPending.store(0, std::memory_order_release);
    if (m_planningThread.joinable()) m_planningThread.join();
}

// ---- the per-frame continuation ----

void CWorldMapWnd::ContinueWalk(CCharacter& hc) {
    CWinGame* game = g_winGame;
    if (!game) return;
    // The exchange reads and resets the flag in one step, so one dropped search clears the route
    // once.
    if (m_planningDropped.exchange(0, std::memory_order_acq_rel)) ClearRoute();
    const bool ringEmpty = RingEmpty(hc);
    // A walk that stands with a route left is stuck: it is planned again.
    if (ringEmpty && g_pendingStepIndex == 0 && m_targetMap != -1 && hc.action == 1 && m_coarseRoute[0]) {
        m_replan = 1;
        std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    }
    bool pending = m_planningPending.load(std::memory_order_acquire) != 0;
    if (pending) m_replan = 0;
    if (m_replan && ringEmpty && !pending && !m_coarseRoute[0] && game->m_map.m_scrollX == 0 && game->m_map.m_scrollY == 0) {
        // Reset before the call, because planning may ask for another attempt and that request
        // must survive.
        m_replan = 0;
        GoToMapPos(m_targetMap, m_targetX, m_targetY);
        // The call may have started a search, so the earlier reading of the flag is out of date.
        pending = m_planningPending.load(std::memory_order_acquire) != 0;
    }
    if (!pending && !m_coarseRoute[0] && g_pendingStepIndex == 0) {
        // The planning thread handed a coarse route over: it is followed from the leg start.
        char route[kRouteSize];
        if (TakePlanningResult(route, sizeof route)) {
            std::snprintf(m_coarseRoute, sizeof m_coarseRoute, "%s", route);
            m_coarseStep = 0;
            // The origin is saved before FollowCoarsePath moves the leg start on; the waypoints
            // are counted from it.
            m_waypointOriginX = m_legStartX;
            m_waypointOriginY = m_legStartY;
            char path[kFineDigits + 1] = {};
            FollowCoarsePath(path, kFineDigits);
            CoarsePathToWaypoints();
            if (size_t(m_coarseStep) >= strnlen(m_coarseRoute, sizeof m_coarseRoute))
                std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
            DeferSteps(path);
            // Without this reset an empty path would look like waiting steps and hold up the
            // stages that need index 0.
            if (!path[0]) g_pendingStepIndex = 0;
        }
    }
    // The hero has used up the part already walkable while the search goes on. Clearing the
    // announced flag keeps the line from appearing again for this search.
    if (pending && m_planningAnnounced && !m_coarseRoute[0] && g_pendingStepIndex == 0) {
        AddRouteLine(kLineNoWayYet, "%cYNo way there.");
        m_planningAnnounced = 0;
        m_replan = 0;
    }
}

// Joins the legs of a coarse route: the next one is followed only if the hero's end cell is
// exactly where the last one was to finish. A hero anywhere else, or a route with no step left,
// drops the route and any planning result and asks for a new plan.
void CWorldMapWnd::ContinueAfterDeferredSteps(CCharacter& hc) {
    const size_t coarse = strnlen(m_coarseRoute, sizeof m_coarseRoute);
    if (coarse && size_t(m_coarseStep) < coarse && hc.end_x == m_legStartX && hc.end_y == m_legStartY) {
        char path[kFineDigits + 1] = {};
        FollowCoarsePath(path, kFineDigits);
        DeferSteps(path);
        if (!path[0]) g_pendingStepIndex = 0;
        // The length measured at the start is used, because a failed leg has already emptied the
        // route.
        if (size_t(m_coarseStep) >= coarse) std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    } else if (coarse) {
        std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
        ClearRoute();
        ClearPlanningResult();
        // Must come after ClearRoute, which resets this flag.
        m_replan = 1;
    }
}
