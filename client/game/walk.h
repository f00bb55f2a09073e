#pragma once
// The hero's walking requests: screen points to walking cells, step digits, and the one way a
// walk goes to the server and, before the server answers, into the hero's own step ring.
#include <cstdint>

class CHero;
class CPathFinder;
class CWinGame;

// The walking cell under a point of the game area, from the hero's current cell (drawn with its
// left edge at x 406 and its bottom at y 318; cell y grows upward on the screen).
void ScreenPointToCell(int heroX, int heroY, int screenX, int screenY, int* cellX, int* cellY);
// The step digit '1'..'8' pointing from the screen centre (432, 304) toward a point.
char DirectionDigit(int screenX, int screenY);
// The digit of a step by (dx, dy), each of them -1, 0 or 1 and not both 0.
char StepDigitToward(int dx, int dy);
// Moves (x, y) one step in the digit's direction; false (nothing moved) for a non-digit.
bool StepCell(char digit, int* x, int* y);
// True when `a` lies after `b` on the millisecond clock (wrapping).
inline bool ClockAfter(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// The game screen's walking path finder, made on first use over the screen's map grid.
CPathFinder& WalkingPathFinder(CWinGame* game);
// A line at the end of the main chat list (nothing before the game screen exists).
void AddToMainChat(const char* text);

// What every walk clears: the attack, approach, pending action and pick-up of the hero.
void ClearHeroAutomation(CHero* hero);

// How a walk request goes out (SendHeroWalk).
struct WalkSend {
    const char* steps = "";     // the digits sent
    int echoLine = 0;           // language line echoed with the new destination (0 none)
    bool convertEcho = true;    // the echo passes through the text conversion
    uint32_t moveDelay = 0;     // when set, the next walk waits this long from now
    bool debugEcho = true;      // with the debug echo on, the command goes to the chat too
    bool commandEcho = false;   // with WalkMessage on, the command goes to the chat too
    bool actionTime = false;    // the walk counts as the player's last action
};
// "go x,y steps" from the hero's destination: sent stamped (not in the test-map mode), the
// walk marked outstanding, the steps recorded and, unless the server moves the hero, queued
// on the hero's figure at once, with the echo line under WalkMessage.
void SendHeroWalk(const WalkSend& send);

// A walk toward a target (an item to pick up, a character to attack): at most the hero's steps
// per request go now and nothing is kept pending; the next walk waits `moveDelay` ms when set.
void SendTargetWalk(const char* path, int echoLine, uint32_t moveDelay);
