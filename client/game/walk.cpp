// Click-to-walk and the other walking requests of the game screen: a click walks along a path,
// a held button walks by direction (or turns when the way is shut), and each request is sent
// and at once played on the hero's own figure.
#include "client/game/walk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/ui/text_ring.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"
#include "client/map/world_map_wnd.h"

namespace {

constexpr int kDirX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr uint32_t kHeldWalkMs = 200;   // a button held this long walks by direction
constexpr int kPathDigits = 100;

int Sign(int v) { return (v > 0) - (v < 0); }

// The hero's step time: the two fast bodies walk a cell in 250 ms, the rest in 260.
uint32_t StepTime(const CCharacter* hero) { return hero->cloth == 10002 || hero->cloth == 11002 ? 250 : 260; }

bool RingEmpty(const CCharacter* c) { return c->begin == c->end; }

// Steps the hero may not take: out of the grid, blocked, or (while other players show and no
// held button walks) onto a cell someone stands on.
bool StepRefused(const CMapGrid& map, int x, int y) {
    if (!map.IsCellInside(x, y)) return true;
    if (map.GetBlock(x, y) > 0) return true;
    return map.CellSlot(x, y).main && g_showOtherPlayers && !(g_hero && g_hero->m_heldButtonWalk == 1);
}

// Steps that cannot go now wait for the auto-pilot, from position 1 of the pending text.
void DeferSteps(const char* steps, size_t limit) {
    std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
    const size_t n = strnlen(steps, limit);
    std::memcpy(g_pendingSteps + 1, steps, n < size_t(kPendingSteps) - 2 ? n : size_t(kPendingSteps) - 2);
    g_pendingStepIndex = 1;
}

void PutWalkMarker(CMouseCursor* cursor, int x, int y) {
    if (!cursor || cursor->m_mode != 18) return;
    cursor->m_markerX = x;
    cursor->m_markerY = y;
}

// A walk by direction: the click's held-button branch, or the team-follow walk toward a point.
struct DirectionWalk {
    uint32_t turnMargin;    // turn instead of walking a path while now is within this of the move time
    bool waitForAction;     // the hero's action time also holds the walk back
    uint32_t moveDelay;     // the walk itself moves the next walk time on (0: the send does)
    bool convertEcho;
    bool marker;            // the cursor's walk marker follows
};

// Faces the hero toward the digit with "go >d" when it does not face that way already.
void Turn(CWinGame* game, CCharacter* hc, char digit, uint32_t now) {
    g_hero->m_clickPathFailed = 1;
    if (hc->CountDir == -1 && hc->LastDir + 1 == digit - '0') return;
    if (!ClockAfter(now, game->m_nextMoveTime)) return;
    char line[16];
    const int n = std::snprintf(line, sizeof line, "go >%c%c%c", digit, 13, 10);
    if (!g_checkMap) SendCommand(line, n);
    game->m_nextMoveTime = now + 100;
    if (g_debugEcho) AddToMainChat(line);
}

void WalkByDirection(CWinGame* game, CCharacter* hc, int screenX, int screenY, int targetX, int targetY,
                     const DirectionWalk& how) {
    const uint32_t now = timeGetTime();
    const char digit = DirectionDigit(screenX, screenY);
    char digits[3] = {digit, 0, 0};
    if (std::abs(targetX - hc->end_x) >= 2 || std::abs(targetY - hc->end_y) >= 2) digits[1] = digit;
    int fx = hc->end_x, fy = hc->end_y;
    StepCell(digit, &fx, &fy);
    const bool held = !ClockAfter(now, game->m_nextMoveTime) || !RingEmpty(hc) ||
                      (how.waitForAction && !ClockAfter(now, hc->m_actionBusyUntil));
    const int perRequest = g_hero->m_stepsPerRequest > 0 ? g_hero->m_stepsPerRequest : 1;
    if (StepRefused(game->m_map, fx, fy)) {
        // The way is shut: walk round it along a path, or turn toward the point.
        char path[kPathDigits + 1] = {};
        WalkingPathFinder(game).FindPath(hc->end_x, hc->end_y, targetX, targetY, path, kPathDigits);
        if (!path[0] || !ClockAfter(now, game->m_nextMoveTime - how.turnMargin)) {
            Turn(game, hc, digit, now);
            return;
        }
        if (held) {
            DeferSteps(path, kPendingSteps - 2);
            return;
        }
        if (how.marker) PutWalkMarker(game->m_cursor, targetX, targetY);
        if (std::strlen(path) > size_t(perRequest)) path[perRequest] = 0;
        WalkSend send;
        send.steps = path;
        send.echoLine = 268;
        send.convertEcho = how.convertEcho;
        send.moveDelay = how.moveDelay;
        SendHeroWalk(send);
        return;
    }
    if (digits[1]) {
        int sx = fx, sy = fy;
        StepCell(digit, &sx, &sy);
        if (StepRefused(game->m_map, sx, sy) || perRequest == 1) digits[1] = 0;
    }
    if (held) {
        DeferSteps(digits, sizeof digits);
        return;
    }
    if (how.marker) PutWalkMarker(game->m_cursor, targetX, targetY);
    WalkSend send;
    send.steps = digits;
    send.echoLine = 269;
    send.convertEcho = how.convertEcho;
    send.moveDelay = how.moveDelay;
    SendHeroWalk(send);
}

}  // namespace

CPathFinder& WalkingPathFinder(CWinGame* game) {
    if (!game->m_pathFinder) {
        game->m_pathFinder = new CPathFinder();
        game->m_pathFinder->SetGrid(&game->m_map);
    }
    return *game->m_pathFinder;
}

void AddToMainChat(const char* text) {
    if (g_winGame && g_winGame->m_chatLists[0]) g_winGame->m_chatLists[0]->AddLine(text, 0);
}

void ScreenPointToCell(int heroX, int heroY, int screenX, int screenY, int* cellX, int* cellY) {
    *cellX = (heroX * 48 + screenX - 406) / 48;
    *cellY = (heroY * 32 - screenY + 318) / 32;
}

char DirectionDigit(int screenX, int screenY) {
    if (screenX == 432) return screenY < 304 ? '7' : '3';
    const int slope = (304 - screenY) * 100 / (screenX - 432);
    if (screenX > 432) {
        if (slope >= 233) return '7';
        if (slope >= 42) return '8';
        if (slope >= -42) return '1';
        if (slope < -233) return '3';
        return '2';
    }
    if (slope >= 233) return '3';
    if (slope >= 42) return '4';
    if (slope >= -42) return '5';
    if (slope < -233) return '7';
    return '6';
}

char StepDigitToward(int dx, int dy) {
    for (int d = 0; d < 8; ++d)
        if (kDirX[d] == Sign(dx) && kDirY[d] == Sign(dy)) return static_cast<char>('1' + d);
    return 0;
}

bool StepCell(char digit, int* x, int* y) {
    if (digit < '1' || digit > '8') return false;
    *x += kDirX[digit - '1'];
    *y += kDirY[digit - '1'];
    return true;
}

void ClearHeroAutomation(CHero* hero) {
    if (!hero) return;
    hero->m_attackTargetId = 0;
    hero->m_autoAttack = 0;
    hero->m_pendingAction = 0;
    hero->m_attackTarget = nullptr;
    hero->m_pickupCellX = 0;
    hero->m_pickupCellY = 0;
}

void SendHeroWalk(const WalkSend& send) {
    CWinGame* game = g_winGame;
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!game || !hc || !hero || !send.steps || !send.steps[0]) return;
    const uint32_t now = timeGetTime();
    char line[kPendingSteps + 40];
    std::snprintf(line, sizeof line, "go %d,%d %.*s%c%c", hc->end_x, hc->end_y, kPendingSteps, send.steps, 13, 10);
    game->m_lastWalkTime = now;
    if (send.moveDelay) game->m_nextMoveTime = now + send.moveDelay;
    if ((send.debugEcho && g_debugEcho) || (send.commandEcho && g_walkMessage)) AddToMainChat(line);
    if (!g_checkMap) {
        SendStampedCommand(line);
        hero->m_walkOutstanding = 1;
    }
    if (send.actionTime) game->m_actionCommandTime = now;
    if (g_mainWindow) g_mainWindow->RecordSentLine(send.steps);
    if (g_runMode > 0) return;
    hero->m_walkRingEnd = hc->end;
    hero->m_walkEndX = hc->end_x;
    hero->m_walkEndY = hc->end_y;
    hc->QueueSteps(send.steps, 0);
    if (!send.echoLine) return;
    char echo[256];
    FormatLanguageLine(echo, sizeof echo, send.echoLine, "Walking to %d,%d.", hc->end_x, hc->end_y);
    if (send.convertEcho) ConvertTextInPlace(echo);
    if (g_walkMessage) AddToMainChat(echo);
}

void SendTargetWalk(const char* path, int echoLine, uint32_t moveDelay) {
    if (!g_hero || !path) return;
    const int perRequest = g_hero->m_stepsPerRequest > 0 ? g_hero->m_stepsPerRequest : 1;
    char steps[kPathDigits + 1];
    std::snprintf(steps, sizeof steps, "%s", path);
    if (std::strlen(steps) > size_t(perRequest)) {
        steps[perRequest] = 0;
        ClearPendingSteps();
    }
    WalkSend send;
    send.steps = steps;
    send.echoLine = echoLine;
    send.moveDelay = moveDelay;
    send.debugEcho = false;
    send.commandEcho = true;
    send.actionTime = true;
    SendHeroWalk(send);
}

void CWinGame::UpdateActionClock() {
    const uint32_t now = timeGetTime();
    if (m_actionClock < 0) m_actionClock = 0;
    m_actionClock += static_cast<int32_t>((now - m_actionClockTime) / 100);
    m_actionClockTime = now;
}

void CWinGame::ClickToWalk(int screenX, int screenY) {
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!hc || !hero) return;
    hc->m_autoAttackPending = 0;
    if (hc->if_die || hc->iBusy) return;
    int cx, cy;
    ScreenPointToCell(hc->x, hc->y, screenX, screenY, &cx, &cy);
    if (!m_map.IsCellInside(cx, cy)) {
        if (m_cursor) m_cursor->m_mode = 0;
        return;
    }
    // Block editing of the test map: a Ctrl-click frees the cell.
    if ((GetKeyState(VK_CONTROL) & 0x8000) && g_checkMap && m_blockEditMode > 0) {
        m_map.SetBlock(cx, cy, 0);
        m_blockMapModified = 1;
        return;
    }
    if (cx == hc->end_x && cy == hc->end_y) return;
    const uint32_t now = timeGetTime();
    if (hero->m_heldButtonWalk == 1 && ClockAfter(m_nextMoveTime - StepTime(hc), now)) return;
    if (hero->m_confused) {
        cx = 2 * hc->x - cx;
        cy = 2 * hc->y - cy;
    }
    // A click ends the world map's auto-walk.
    if (m_worldMapWnd && m_worldMapWnd->AutoWalkUnderWay()) {
        char text[20];
        FormatLanguageLine(text, sizeof text, 267, "%cYAuto-walk ends.", 27);
        ConvertTextInPlace(text);
        AddToMainChat(DisplayText(text));
        m_worldMapWnd->ResetAutoWalk();
    }
    ClearHeroAutomation(hero);
    ClearPendingSteps();
    if (m_cursor) {
        m_cursor->m_markerX = cx;
        m_cursor->m_markerY = cy;
    }
    if (hero->m_walkOutstanding || hero->m_walkBlocked || hc->rush != 0) return;
    hero->m_clickPathFailed = 0;

    const bool byDirection = hero->m_heldButtonWalk == 1 ||
                             (g_leftButtonHeld && now - g_leftButtonDownTime >= kHeldWalkMs) ||
                             (g_rightButtonHeld && now - g_rightButtonDownTime >= kHeldWalkMs);
    if (byDirection) {
        if (!RingEmpty(hc)) return;
        WalkByDirection(this, hc, screenX, screenY, cx, cy, {StepTime(hc), true, 0, true, true});
        return;
    }

    // A click: along the path, the first steps now and the rest left to the auto-pilot.
    char path[kPathDigits + 1] = {};
    WalkingPathFinder(this).FindPath(hc->end_x, hc->end_y, cx, cy, path, kPathDigits);
    if (!path[0]) {
        // No way there: one step toward the target when that cell is free.
        hero->m_clickPathFailed = 1;
        if (!ClockAfter(now, m_nextMoveTime)) return;
        const int dx = Sign(cx - hc->end_x), dy = Sign(cy - hc->end_y);
        const int sx = hc->end_x + dx, sy = hc->end_y + dy;
        if ((dx == 0 && dy == 0) || StepRefused(m_map, sx, sy)) return;
        PutWalkMarker(m_cursor, sx, sy);
        const char step[2] = {StepDigitToward(dx, dy), 0};
        WalkSend send;
        send.steps = step;
        send.echoLine = 270;
        SendHeroWalk(send);
        return;
    }
    if (!ClockAfter(now, m_nextMoveTime) || !RingEmpty(hc) || !ClockAfter(now, hc->m_actionBusyUntil)) {
        DeferSteps(path, kPendingSteps - 2);
        return;
    }
    PutWalkMarker(m_cursor, cx, cy);
    const int perRequest = hero->m_stepsPerRequest > 0 ? hero->m_stepsPerRequest : 1;
    if (std::strlen(path) > size_t(perRequest)) {
        std::snprintf(g_pendingSteps, sizeof g_pendingSteps, "%.99s", path);
        g_pendingStepIndex = perRequest;
        path[perRequest] = 0;
    }
    WalkSend send;
    send.steps = path;
    send.echoLine = 266;
    SendHeroWalk(send);
}

bool CWinGame::WalkToCell(int cellX, int cellY) {
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!hc || !hero || g_checkMap) return false;
    if (hc->if_die || hc->iBusy || hc->rush != 0) return false;
    if (cellX == hc->end_x && cellY == hc->end_y) return false;
    if (hero->m_confused) {
        cellX = 2 * hc->x - cellX;
        cellY = 2 * hc->y - cellY;
    }
    ClearHeroAutomation(hero);
    ClearPendingSteps();
    char path[kPathDigits + 1] = {};
    WalkingPathFinder(this).FindPath(hc->end_x, hc->end_y, cellX, cellY, path, kPathDigits);
    if (!path[0]) return false;
    // Too early for a walk: the path waits for the auto-pilot, which sends it in time.
    const uint32_t now = timeGetTime();
    if (!ClockAfter(now, m_nextMoveTime) || !ClockAfter(now, hc->m_actionBusyUntil)) {
        DeferSteps(path, sizeof path);
        return true;
    }
    PutWalkMarker(m_cursor, cellX, cellY);
    // The hero's steps per command go now; the rest wait for the auto-pilot, which sends each
    // of them once.
    const int perRequest = hero->m_stepsPerRequest > 0 && hero->m_stepsPerRequest < kPathDigits ? hero->m_stepsPerRequest : 1;
    if (std::strlen(path) > size_t(perRequest)) {
        std::snprintf(g_pendingSteps, sizeof g_pendingSteps, "%.99s", path);
        g_pendingStepIndex = perRequest;
        path[perRequest] = 0;
    }
    WalkSend send;
    send.steps = path;
    send.echoLine = 266;
    send.moveDelay = 500;
    SendHeroWalk(send);
    return true;
}

void CWinGame::WalkTowardMouse(int screenX, int screenY) {
    CCharacter* hc = g_heroCharacter;
    CHero* hero = g_hero;
    if (!hc || !hero || hc->if_die || hc->iBusy || !RingEmpty(hc)) return;
    // The point comes from the server: held to the game area before any arithmetic on it.
    screenX = std::clamp(screenX, 0, kGameAreaWidth - 1);
    screenY = std::clamp(screenY, 0, kGameAreaHeight - 1);
    int cx, cy;
    ScreenPointToCell(hc->x, hc->y, screenX, screenY, &cx, &cy);
    hero->m_attackTarget = nullptr;
    hero->m_pendingAction = 0;
    hero->m_clickPathFailed = 0;
    WalkByDirection(this, hc, screenX, screenY, cx, cy, {250, false, 500, false, false});
}
