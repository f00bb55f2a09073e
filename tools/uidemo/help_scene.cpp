// The help scene of the UI demo: the help book over a generated game folder, opened the way the
// H key opens it, with the outline opened and a page chosen by clicks on the tree (a Chinese and
// ASCII page with its links underlined) and a row hovered, drawn once into a PNG:
//   uidemo --scene help OUT.png [--check]
// --check verifies that the tree, the page, a link and the page title were drawn.
#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/quest/help_wnd.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x202838;

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    bool ok = true;
    g_winGame = CWinGame::Create();
    {
        g_winGame->ToggleHelpWnd();
        CHelpWnd* w = g_winGame->m_helpWnd;
        auto click = [&](int row) {
            const int x = w->m_x + CHelpWnd::kTreeX + 20, y = w->m_y + CHelpWnd::kTreeY + (row - 1) * 17 + 4;
            w->OnLButtonDown(0, LPARAM(x | (y << 16)));
        };
        click(1);  // the root opens
        click(3);  // "Fighting" opens: its folder "Advanced" first, then its pages
        click(5);  // "Fight": page 12
        const int hx = w->m_x + CHelpWnd::kTreeX + 20, hy = w->m_y + CHelpWnd::kTreeY + 5 * 17 + 4;
        w->OnMouseMove(0, LPARAM(hx | (hy << 16)));  // "Skills" hovered
        const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
        scene.text.DrawLargeText(ox + 20, oy + 20, "The help book", 0xFFFFFF, 0, true);
        w->DrawAt(scene.canvas, ox, oy);
        const int wx = ox + w->m_x, wy = oy + w->m_y;
        ok &= w->IsOpen() && std::strcmp(w->m_data->m_pageTitle, "Fight") == 0;
        ok &= HasColour(scene.canvas, wx + CHelpWnd::kTreeX, wy + CHelpWnd::kTreeY, 106, 17 * 6, 0xFFFF64);   // selected row
        ok &= HasColour(scene.canvas, wx + CHelpWnd::kTextX, wy + CHelpWnd::kTextY, 201, 305, 0xFFFFFF);     // page text
        ok &= HasColour(scene.canvas, wx + CHelpWnd::kTextX, wy + CHelpWnd::kTextY, 201, 305, 0xFF0000);     // page link
        ok &= Drew(scene.canvas, wx + CHelpWnd::kPageTitleX, wy + CHelpWnd::kPageTitleY, 196, 17);           // title
    }
    const int code = scene.Finish(out, kBackground, check, ok, "the help book");
    delete g_winGame;
    g_winGame = nullptr;
    return code;
}

}  // namespace

int RunHelpScene(int argc, char** argv) { return RunPlainScene(argc, argv, "help", DrawScene); }
