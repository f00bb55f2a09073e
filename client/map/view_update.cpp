#include "client/map/view_update.h"

#include "client/game/win_game.h"
#include "client/map/map_grid.h"

void UpdateViewAndGround(CWinGame* game, int x, int y, bool force) {
    CMapGrid& grid = game->m_map;
    // The view alone: no background render is asked for, the ground is rendered here if needed.
    grid.ComputeView(x, y);
    const int gx = game->m_groundRenderTile[0].load(std::memory_order_acquire);
    const int gy = game->m_groundRenderTile[1].load(std::memory_order_acquire);
    if (!force && gx != -1000 && grid.GroundCovers(gx, gy)) return;
    game->RenderGroundNow(grid.m_viewTileX, grid.m_viewTileY);
}
