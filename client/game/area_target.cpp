// The area-skill target marker's drawing: a rectangle of cells between the anchor and the
// corner, outlined in green and filled with the block picture, and the marks of the attackable
// characters inside it (the character drawing gives them a red ring).
#include <algorithm>

#include "client/actor/character.h"
#include "client/game/screen_shake.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"

namespace {
constexpr WPixel kOutline = 0x7E54;
constexpr int kFillAlpha = 100;

// Every character in use but the selected and the hovered one.
template <class Visit>
void ForMarkable(Visit visit) {
    for (CCharacter* c : g_characters)
        if (c && c->id != -1 && c != g_selectedCharacter && c != g_hoverCharacter) visit(*c);
}
}  // namespace

bool CAreaTarget::Covers(int x, int y) const {
    return x >= std::min(m_centreX, m_cornerX) && x <= std::max(m_centreX, m_cornerX) &&
           y >= std::min(m_centreY, m_cornerY) && y <= std::max(m_centreY, m_cornerY);
}

void CAreaTarget::DrawOutline(WCanvas& canvas) {
    if (!g_heroCharacter || !g_mainWindow) return;
    const int hx = g_heroCharacter->x, hy = g_heroCharacter->y;
    const int ox = g_mainWindow->base_canvas_x, oy = g_mainWindow->base_canvas_y;
    const int minX = std::min(m_centreX, m_cornerX), maxX = std::max(m_centreX, m_cornerX);
    const int minY = std::min(m_centreY, m_cornerY), maxY = std::max(m_centreY, m_cornerY);
    const int cols = maxX - minX + 1, rows = maxY - minY + 1;
    const int left = (minX - hx) * 48 + ox + 406;
    const int bottom = (hy - minY + 10) * 32 + oy;

    WLine across(cols * 48, 0, kOutline), up(0, -32 * rows, kOutline);
    canvas.SetPos(left, bottom).Draw(across, 0);
    canvas.SetPos(left, bottom - 32 * rows).Draw(across, 0);
    canvas.SetPos(left, bottom).Draw(up, 0);
    canvas.SetPos(left + 48 * cols, bottom).Draw(up, 0);

    m_picture.m_sprite.SetUserData(kFillAlpha);
    for (int i = 0; i < cols; ++i)
        for (int k = 0; k < rows; ++k)
            canvas.SetPos(left + 48 * i, (hy - minY + 9) * 32 + oy - 32 * k).Draw(m_picture.m_sprite, kDrawBlend);

    CWinGame* game = g_winGame;
    ForMarkable([&](CCharacter& c) {
        c.m_inAreaTarget = game && game->IsAttackable(c) && Covers(c.x, c.y) ? 1 : 0;
    });
}

void CAreaTarget::SetActive(uint8_t flag) {
    m_active = flag;
    if (flag == 0) ForMarkable([](CCharacter& c) { c.m_inAreaTarget = 0; });
}
