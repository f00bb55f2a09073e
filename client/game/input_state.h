#pragma once
// What the game screen's keyboard and hover handlers remember between calls: the Tab cycle, the
// pick-up and "act" throttles, the mouse point the scene work reads and the "desc loop" request
// times of the four state-icon rows.
#include <cstdint>

class CCharacter;
class CWinGame;

// Tab targeting: the valid entries of CWinGame::m_tabCandidates, the next one to select (0
// rebuilds the list first) and the hero's facing when the list was built (-1: none).
extern int g_tabCount;
extern int g_tabIndex;
extern int g_tabFacing;
// The last pick-up sweep (Space) and the last "act" line (F5 to F8), millisecond clock.
extern uint32_t g_lastPickupTime;
extern uint32_t g_lastActTime;
// The mouse point of the last move that got past the popup menus and the chat links.
extern int32_t g_mouseX, g_mouseY;
// The last "desc loop" request of the hero's two icon rows and of the target's two.
extern uint32_t g_stateDescTimes[4];

// Rebuilds the Tab list around the hero: attackable characters within 8 cells, nearest first,
// equal distances ordered by the hero's facing. Returns the number of candidates.
int BuildTabCandidates(CWinGame& game, CCharacter* const* characters, int count, const CCharacter& hero);

// The chat line takes the focus for a private line to `id`, whom the private-target box names;
// what the player has typed in the line stays, to go to that player.
void AddressPrivately(CWinGame& game, int32_t id);

// A chat item link pinned open at (x, y): its description is asked for once per item id.
void PinChatItemLink(CWinGame& game, int x, int y, int kind, int itemId);
