/*
 * Hands a map destination to the game screen's world map window, which stays there for later
 * walks; without a game screen nothing happens.
 */
#include "client/game/map_walk.h"

#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/chat_list.h"
#include "client/map/world_map_wnd.h"

void StartMapWalk(int map, int x, int y) {
    if (!g_winGame) return;
    if (!g_winGame->m_worldMapWnd) g_winGame->m_worldMapWnd = new CWorldMapWnd();
    g_winGame->m_worldMapWnd->GoToMapPos(map, x, y);
}

void WalkToMapPosition(int map, int x, int y) {
    // StartMapWalk's own check only ends that call, and m_chatLists is read through g_winGame
    // below.
    if (!g_winGame) return;
    StartMapWalk(map, x, y);
    char line[512];
    FormatLanguageLine(line, sizeof line, 43, "%c", 27);
    if (CChatList* chat = g_winGame->m_chatLists[0]) chat->AddLine(line, 0);
}
