// The tutorial history scene of the UI demo: the history window over a generated game folder
// whose history.dat holds three read tips, turned to the second one:
//   uidemo --scene history OUT.png [--check]
// --check verifies the title, the text, the "2 \ 3" label and the buttons drew.
#include <cstdio>

#include "client/game/win_game.h"
#include "client/quest/tutorial_history_wnd.h"
#include "platform/win32/path.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

TutorialTip Tip(int id, const char* title, const char* text) {
    TutorialTip t;
    t.id = id;
    std::snprintf(t.title, sizeof t.title, "%s", title);
    std::snprintf(t.text, sizeof t.text, "%s", text);
    return t;
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    MakeSceneWorld(nullptr);
    SceneNeeds need("history");
    for (const char* folder : {"menu", "menu\\tutorial", "menu\\tutorial\\history"}) MakeResolvedFolder(folder);
    WriteTutorialTips(kTutorialHistoryPath,
                      {Tip(2, "Walking", "Click the ground to walk there."),
                       Tip(3, "Fighting", "Click a monster to fight it. Skills sit on the bar below."),
                       Tip(5, "Trading", "Talk to a merchant to buy and sell.")},
                      "wb");
    CTutorialHistoryWnd* w = g_winGame->m_tutorialHistoryWnd = new CTutorialHistoryWnd(nullptr, 0, 0, 0, 0);
    w->Show(true);
    CTutorialHistoryWnd::OnUpClick();
    char label[32];
    w->FormatLabel(label, sizeof label);
    need(std::string(label) == "2 \\ 3", "the label 2 \\ 3");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    w->DrawAt(scene.canvas, ox, oy);
    const int wx = ox + w->m_x, wy = oy + w->m_y;
    need(HasColour(scene.canvas, wx + 37, wy + 27, 140, 22, 0xFFFFFF, 40), "the title");
    need(Drew(scene.canvas, wx + 16, wy + 55, 256, 30), "the text");
    need(HasColour(scene.canvas, wx + 174, wy + 180, 40, 18, 0xFFFFFF, 40), "the label");
    need(Drew(scene.canvas, wx + 32, wy + 203, 40, 16), "the up button");
    scene.text.DrawLargeText(12, 8, "Tutorial history: the second of three read tips", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, 0x203040, check, need.Ok(), "the history scene");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunHistoryScene(int argc, char** argv) { return RunPlainScene(argc, argv, "history", DrawScene); }
