// Position fixes of the hero's figure: the server's walk end wins over the local one.
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/map/map_grid.h"
#include "client/map/view_update.h"
#include "client/shell/main_window.h"
#include "client/ui/chat_list.h"

namespace {

// "路径" (the route) in the client's code page.
const char kRouteWord[] = "\xc2\xb7\xbe\xb6";

constexpr int kDirX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

constexpr int kViewHomeX = 96, kViewHomeY = 64;   // the committed view of a view computed afresh

int RingIndex(int i) { return i >= 0 && i < CCharacter::kSteps ? i : 0; }

// Steps 1 and 2 of both fixes: the figure moves to the server's walk end, on its cell and tile.
void PlaceOnWalkEnd(CCharacter* c, CHero* hero, CWinGame* game) {
    CMapGrid& grid = game->m_map;
    grid.RemoveFromCell(c->x, c->y, c);
    grid.RemoveFromCell(c->end_x, c->end_y, c);
    grid.AddToCell(hero->m_walkEndX, hero->m_walkEndY, c, 1);
    grid.MoveToTile(hero->m_walkEndX, hero->m_walkEndY, c);
    c->x = hero->m_walkEndX;
    c->y = hero->m_walkEndY;
}

// The figure stands again: the game screen is shown without a step offset, the set reloaded, and
// the view and the ground follow the cell. The view is computed afresh around the cell, so the
// committed view goes back to its home: the steps walked since the walk began moved it, and
// kept, it would show the ground and every figure that many cells off.
void Settle(CCharacter* c, CWinGame* game) {
    game->Show(1);
    game->m_heroOffsetX = game->m_heroOffsetY = 0;
    c->LoadAnimation();
    UpdateViewAndGround(game, c->x, c->y);
    if (CMainWindow* main = g_mainWindow) {
        main->base_canvas_x = kViewHomeX;
        main->base_canvas_y = kViewHomeY;
        main->MoveCanvasTo(kViewHomeX, kViewHomeY);
    }
}

template <class... Args>
void Say(CChatList* chat, const char* format, Args... args) {
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    chat->AddLine(line, 0);
}

}  // namespace

void CorrectHeroPosition(int direction, int action) {
    CCharacter* c = g_heroCharacter;
    CHero* hero = g_hero;
    CWinGame* game = g_winGame;
    if (!c || !hero || !game) return;
    PlaceOnWalkEnd(c, hero, game);
    if (direction >= 1 && direction <= 8)
        c->LastDir = direction - 1;
    else if (c->CountDir >= 0)
        c->LastDir = c->CountDir;
    c->CountDir = -2;
    c->begin = RingIndex(hero->m_walkRingEnd);
    c->action = action;
    c->CountChar = 0;
    Settle(c, game);

    // The steps still queued must end on the destination; the log shows where they go astray.
    int cx = c->x, cy = c->y, i = c->begin;
    for (; i != c->end; i = (i + 1) % CCharacter::kSteps) {
        const int code = static_cast<uint8_t>(c->m_steps[i].entryCode);
        if (code < 8) {
            cx += kDirX[code];
            cy += kDirY[code];
        }
    }
    if (cx == c->end_x && cy == c->end_y) return;
    CChatList* chat = game->m_chatLists[0];
    if (!chat) return;
    Say(chat, "run_begin:%d now begin:%d m:%d end:%d cur_x:%d cur_y:%d end_x:%d end_y:%d x1:%d y1:%d",
        hero->m_walkRingEnd, c->begin, i, c->end, c->cur_x, c->cur_y, c->end_x, c->end_y, cx, cy);
    for (int k = c->begin; k != c->end; k = (k + 1) % CCharacter::kSteps)
        Say(chat, "%s%d:%d", kRouteWord, k, static_cast<uint8_t>(c->m_steps[k].entryCode));
}

void SnapHeroToServerPosition() {
    CCharacter* c = g_heroCharacter;
    CHero* hero = g_hero;
    CWinGame* game = g_winGame;
    if (!c || !hero || !game) return;
    PlaceOnWalkEnd(c, hero, game);
    c->end_x = hero->m_walkEndX;
    c->end_y = hero->m_walkEndY;
    std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
    g_pendingStepIndex = 0;
    c->CountDir = -1;
    c->begin = RingIndex(hero->m_walkRingEnd);
    c->action = 1;
    c->CountChar = 0;
    Settle(c, game);
}
