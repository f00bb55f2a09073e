// Stand-in: the scene drawing and the lozenge ground, until the map's own scene layer exists.
// The scene walks the per-tile draw lists from the front row (lowest on the screen) to the
// back and lets each listed figure draw itself, then lets the figures other than the hero's own
// (which the frame loop updates) take their frame's step.
#include <memory>
#include <vector>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "platform/engine/shapes.h"

namespace {
// The rows and columns of the ground canvas grid around origin (a, b), as the ground render
// lays them out; `visit` gets the tile and the lozenge's top-left corner on the ground canvas.
template <class Visit>
void ForEachGroundTile(int a, int b, bool frontFirst, Visit visit) {
    const int columns = CWinGame::kGroundCanvasWidth / 48 + 1, rows = CWinGame::kGroundCanvasHeight / 16 + 1;
    for (int k = 0; k < rows + 6; ++k) {
        const int r = frontFirst ? rows + 2 - k : k - 3;
        for (int c = -3; c <= columns + 2; ++c) {
            const int p = r % 2, h = r / 2;
            const int tx = p + h + c + a, ty = c - h + b;
            visit(tx, ty, (p + 2 * c) * 32 - 32, 16 * r);
        }
    }
}
}  // namespace

void CWinGame::DrawScene(WCanvas& canvas) {
    if (!g_heroCharacter) return;
    std::vector<CCharacter*> listed;
    ForEachGroundTile(m_map.m_viewTileX - 10, m_map.m_viewTileY, true,
                      [&](int tx, int ty, int, int) {
                          if (tx < 0 || ty < 0 || tx >= CMapGrid::kColumns || ty >= CMapGrid::kRows) return;
                          const MapSlot& slot = m_map.TileSlot(tx, ty);
                          if (slot.main) listed.push_back(slot.main);
                          for (OccupantNode* n = slot.occupants; n; n = n->next)
                              if (n->character) listed.push_back(n->character);
                      });
    // The area marker goes under the figures, and marks them before they draw their rings.
    if (m_areaTarget.m_active) {
        canvas.Change();
        m_areaTarget.DrawOutline(canvas);
    }
    for (CCharacter* c : listed) c->Draw(canvas, &m_map);
    // The creatures of the map's ambient areas wander by their areas' own update.
    for (CCharacter* c : listed)
        if (c != g_heroCharacter && c->id >= 0 && c->cloth != 100) c->Update(&canvas, 0);
    for (int i = 0; i < m_map.m_ambientAreaCount && i < CMapGrid::kMaxAmbientAreas; ++i) m_map.m_ambientAreas[i].Update();
    // Last, the hero's automation for this frame.
    g_heroCharacter->UpdateAutoPilot(canvas);
}

void CWinGame::DrawLozenges(WCanvas& canvas) {
    const int ox = m_map.m_screenOffsetX - 272, oy = m_map.m_screenOffsetY - 128;
    const int width = m_map.m_width, height = m_map.m_height;
    WLozenge black(RgbTo565(0), 16);
    ForEachGroundTile(m_map.m_viewTileX - 10, m_map.m_viewTileY, false, [&](int tx, int ty, int x, int y) {
        canvas.SetPos(ox + x, oy + y);
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) {
            canvas.Draw(black, 0);
            return;
        }
        WLozenge tile = m_groundTiles.GetTile(m_map.GetTile(tx, ty));
        canvas.Draw(tile, 0);
    });
}
