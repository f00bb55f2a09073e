// The ambient areas of a map: creatures that wander a rectangle or a diamond of cells.
#include <algorithm>
#include <cstdio>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/map/map_grid.h"
#include "client/shell/main_window.h"
#include "client/ui/text_helpers.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

void CAmbientArea::SetRect(int x1, int y1, int x2, int y2) {
    left = std::min(x1, x2);
    right = std::max(x1, x2);
    top = std::min(y1, y2);
    bottom = std::max(y1, y2);
}

bool CAmbientArea::Contains(int x, int y) const { return PointInShape(x, y, shape, left, top, right, bottom); }

void CAmbientArea::AddCreature(int kind, int x, int y) {
    if (creatureCount >= kMaxCreatures || !Contains(x, y)) return;
    CCharacter*& slot = creatures[creatureCount];
    delete slot;   // a creature dropped before left nothing behind but its slot
    slot = new CCharacter();
    CCharacter* c = slot;
    c->Reset();
    c->id = 0;
    c->iFlag = CCharacter::kPerson;
    c->cloth = 100;
    c->hair = kind;
    c->LoadAnimation();
    // A creature whose picture does not load (freed by the load, or without frames) cannot be
    // shown: the slot goes to the next one.
    if (c->id == -1 || !c->counts[0]) {
        c->ReleaseResources();
        delete c;
        slot = nullptr;
        return;
    }
    c->x = c->end_x = c->cur_x = x;
    c->y = c->end_y = c->cur_y = y;
    if (kind < 20) c->m_alpha = 100;
    if (m_grid) m_grid->MoveToTile(x, y, c, 1);
    // The area becomes the creature's wander area.
    c->rush_index = shape;
    c->rush_bx = left;
    c->rush_by = top;
    c->rush_ex = right;
    c->rush_ey = bottom;
    c->rush_dx = c->rush_dy = 0;
    const int frames = c->maxframe > 0 ? c->maxframe : 1;
    c->cur_frame = RandNext() % frames;
    c->CountChar = c->cur_frame * (c->framecount > 0 ? c->framecount : 16);
    c->rush = 0;
    ++creatureCount;
}

void CAmbientArea::Update() {
    for (int i = 0; i < creatureCount && i < kMaxCreatures; ++i)
        if (creatures[i]) creatures[i]->UpdateAmbientCreature(m_grid);
}

void CAmbientArea::Draw(WCanvas& canvas) {
    const CCharacter* hero = g_heroCharacter;
    CWinGame* game = g_winGame;
    if (!hero || !game || !g_mainWindow) return;
    const int ox = g_mainWindow->m_viewX, oy = g_mainWindow->m_viewY;
    auto at = [&](int cx, int cy, int* sx, int* sy) {
        *sx = ox + 48 * (cx - hero->x) + 406;
        *sy = oy + 32 * (hero->y - cy) + 286;
    };
    if (creatureCount > 0 && creatures[0]) {
        const CCharacter* c = creatures[0];
        int sx = 0, sy = 0;
        at(c->x, c->y, &sx, &sy);
        char text[48];
        std::snprintf(text, sizeof text, "rdx=%d\nrdy=%d", c->rush_dx, c->rush_dy);
        g_mainWindow->DrawText(sx, sy, WString(text), 0xFFFFFF, 0, false);
        canvas.SetPos(sx, sy).Draw(game->m_blockImage2, kDrawBlend);
    }
    auto mark = [&](int cx, int cy) {
        int sx = 0, sy = 0;
        at(cx, cy, &sx, &sy);
        canvas.SetPos(sx, sy).Draw(game->m_blockImage, kDrawBlend);
    };
    if (shape != 1) {
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y) mark(x, y);
        return;
    }
    // The inscribed diamond, line by line from its horizontal axis outwards.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (Contains(x, y)) mark(x, y);
}

void CAmbientArea::Release() {
    for (CCharacter*& c : creatures) {
        if (!c) continue;
        if (m_grid && c->m_onTile) m_grid->RemoveFromTile(c->cur_x2, c->cur_y2, c);
        c->ReleaseResources();
        delete c;
        c = nullptr;
    }
    creatureCount = 0;
    shape = 0;
    left = top = right = bottom = 0;
}
