// The GM help scene of the UI demo: the GM help window over a generated game folder with the
// third category chosen and a request typed:
//   uidemo --scene gmhelp OUT.png [--check]
// --check verifies the chosen category's caption colour, the typed text and the send button.
#include <cstdio>

#include "client/game/win_game.h"
#include "client/quest/gm_help_wnd.h"
#include "client/ui/multi_line_edit.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    MakeSceneWorld(nullptr);
    SceneNeeds need("GM help");
    CGMHelpWnd* w = g_winGame->m_gmHelpWnd = new CGMHelpWnd(nullptr, 0, 0, 0, 0);
    w->Show(true);
    w->OnLButtonDown(0, LPARAM((w->m_x + 83 + 2 * 66 + 10) | ((w->m_y + 55) << 16)));
    need(w->m_category == 2, "the third category chosen");
    w->m_edit->SetText("Another player keeps selling me broken swords.");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    w->DrawAt(scene.canvas, ox, oy);
    const int wx = ox + w->m_x, wy = oy + w->m_y;
    need(HasColour(scene.canvas, wx + 237, wy + 48, 50, 18, 0xFFFF8E, 40), "the chosen caption");
    need(HasColour(scene.canvas, wx + 100, wy + 48, 50, 18, 0xFFB63C, 40), "another caption");
    need(HasColour(scene.canvas, wx + 26, wy + 75, 370, 20, 0xFFFFFF, 40), "the request");
    need(Drew(scene.canvas, wx + 203, wy + 316, 64, 22), "the send button");
    scene.text.DrawLargeText(12, 8, "GM help: a request under the third category", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, 0x202830, check, need.Ok(), "the GM help scene");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunGmHelpScene(int argc, char** argv) { return RunPlainScene(argc, argv, "gmhelp", DrawScene); }
