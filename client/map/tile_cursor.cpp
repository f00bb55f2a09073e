/*
 * Moves a carried map object with the mouse and puts it into the map grid on a click. OnMouseMove
 * turns the pointer into a tile through SnapPoint, finds that tile's drawing position by the
 * ground walk and fetches the preview. OnLButtonDown and Draw reuse those fields, so a move has to
 * come first. A placement empties objectWord, after which Usable turns the handlers and Draw away
 * until a new word is set.
 */
#include "client/map/tile_cursor.h"

#include "client/game/win_game.h"
#include "client/ui/animation.h"
#include "platform/engine/canvas.h"

namespace {

// The ground renderer's tile order around the view tile (vx, vy): rows from the front (106,
// lowest on the screen) to the back, columns from the right; `visit` returns true to stop.
template <class Visit>
void ForEachViewTile(int vx, int vy, Visit visit) {
    for (int n = 106; n >= -30; --n) {
        // The test is against zero because n % 2 is -1 for a negative odd row.
        const int p = n % 2 != 0 ? 1 : 0;
        for (int c = 23; c >= -10; --c)
            if (visit(n, c, p, vx + n / 2 + p + c, vy - n / 2 + c)) return;
    }
}

}  // namespace

CTileCursor::CTileCursor() = default;
CTileCursor::~CTileCursor() = default;

bool CTileCursor::Usable(int32_t word) { return (word & 0x3FC) != 0 && CMapGrid::ObjectImage(word) != 0; }

bool CTileCursor::SnapPoint(int x, int y, int* cOut, int* dOut) {
    int c = (x + 16) / 32, d = (y + 8) / 16;
    // Diamond centres are the points where c + d is even. On an odd sum, a and b (y doubled for
    // the 2:1 shape) choose the neighbour: (40, 5) gives c = 1, d = 0, a = 24, b = 26, and a + b
    // over 32 moves d to 1.
    if ((c + d) % 2 != 0) {
        const int a = (x + 16) - 32 * c, b = 2 * ((y + 8) - 16 * d);
        if (a == b || a + b == 32) return false;
        if (a < b) {
            if (a + b < 32) --c;
            if (a + b > 32) ++d;
        } else {
            if (a + b < 32) --d;
            if (a + b > 32) ++c;
        }
    }
    *cOut = c;
    *dOut = d;
    return true;
}

int CTileCursor::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!enabled || !Usable(objectWord) || !g_winGame) return 0;
    int c = 0, d = 0;
    if (!SnapPoint(int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF), &c, &d)) return 0;
    CMapGrid& map = g_winGame->m_map;
    const int vx = map.m_viewTileX, vy = map.m_viewTileY;
    // c + d is even after SnapPoint, so both halves are exact: (5, 3) gives vx + 6 and vy + 1.
    tileX = (c + d) / 2 + vx + 2;
    tileY = vy + (c - d) / 2;
    ForEachViewTile(vx, vy, [&](int n, int column, int p, int a, int b) {
        if (a != tileX || b != tileY || a < 0 || b < 0 || a >= map.m_width || b >= map.m_height) return false;
        screenX = 32 * (p + 2 * column) + 48;
        screenY = 16 * (n + 2);
        return true;
    });
    // Tried again on each move until Prepare returns 1. A preview once set is kept, which is why a
    // placement clears it.
    if (!preview) {
        const int group = CMapGrid::ObjectGroup(objectWord), image = CMapGrid::ObjectImage(objectWord);
        CMapObjectImages& images = g_winGame->m_objectImages;
        if (images.Prepare(group, image, g_winGame->m_frameCount, screenX, screenY, 2) == 1)
            preview = images.Loaded(group, image);
    }
    return 0;
}

int CTileCursor::OnLButtonDown(WPARAM, LPARAM) {
    if (!enabled || !Usable(objectWord) || !g_winGame) return 0;
    g_winGame->m_map.SetObject(tileX, tileY, objectWord);
    if (g_winGame->m_cursor) g_winGame->m_cursor->m_mode = 0;
    // The placed image was just used: it keeps its slot like an image drawn this frame.
    g_winGame->m_objectImages.Prepare(CMapGrid::ObjectGroup(objectWord), CMapGrid::ObjectImage(objectWord),
                                      g_winGame->m_frameCount, screenX, screenY, 2);
    // The record is taken before the fields are cleared below.
    auto placed = std::make_unique<Placement>();
    placed->tileX = tileX;
    placed->tileY = tileY;
    for (int i = 0; i < 4; ++i) placed->kept[i] = kept[i];
    placed->objectWord = objectWord;
    placements.push_back(std::move(placed));
    tileX = tileY = 0;
    for (int32_t& k : kept) k = 0;
    objectWord = 0;
    preview = nullptr;
    return 1;
}

void CTileCursor::Draw(WCanvas& canvas) {
    if (!enabled || !Usable(objectWord) || !preview || !preview->m_frames || preview->m_frameCount <= 0 || !g_winGame)
        return;
    const CMapGrid& map = g_winGame->m_map;
    canvas.SetPos(map.m_screenOffsetX + screenX - 1, map.m_screenOffsetY + screenY + 15).Draw(preview->m_frames[0], kDrawOpaque);
}
