#include "client/map/view_update.h"

#include "client/game/win_game.h"
#include "client/map/map_grid.h"

void RenderGroundNow(CWinGame* game, int vx, int vy) { game->RenderGroundNow(vx, vy); }

void UpdateViewAndGround(CWinGame* game, int x, int y, bool clearFirst) {
    CMapGrid& grid = game->m_map;
    // The view is taken without asking the map worker: the ground is rendered here if needed.
    grid.UpdateView(x, y);
    const int vx = grid.m_viewTileX, vy = grid.m_viewTileY;
    const int gx = game->m_groundRenderTile[0].load(std::memory_order_acquire);
    const int gy = game->m_groundRenderTile[1].load(std::memory_order_acquire);
    const long sx = 32L * (gx + gy - vx - vy);
    const long sy = 16L * (gx - gy - vx + vy);
    if (-640 < sx && sx < -128 && -320 < sy && sy < -64) return;
    if (clearFirst) grid.ClearGroundCanvas();
    game->RenderGroundNow(vx, vy);
}
