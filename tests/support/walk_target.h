#pragma once
// The world map's walk target (map, cell x, cell y), or (-1, -1, -1) without a world map: where
// a link or a list entry sent the hero walking.
#include <tuple>

#include "client/game/win_game.h"
#include "client/map/world_map_wnd.h"

inline std::tuple<int, int, int> WalkTarget() {
    const CWorldMapWnd* w = g_winGame ? g_winGame->m_worldMapWnd : nullptr;
    if (!w) return {-1, -1, -1};
    return {w->m_targetMap, w->m_targetX, w->m_targetY};
}
