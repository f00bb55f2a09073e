// The person scene of the UI demo: the person window's status page filled by the records of a
// test-server scenario (attributes and free points, level and experience, combat values, two
// titles, the signature, equipped items), with the hero figure, one point added to the 3rd
// attribute (its row green, the apply button flashing) and the title list open, drawn once into
// a PNG over the real engine, fonts and a generated game folder:
//   uidemo --scene person OUT.png --scenario tools/testserver/scenarios/person.scenario [--check]
// --check verifies that the window, the figure, the equipment icons, the green row and the
// title list drew.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/person_wnd.h"
#include "client/dispatch/dispatch.h"
#include "client/items/item_image_cache.h"
#include "client/shell/send_command.h"
#include "client/game/win_game.h"
#include "client/ui/list_box.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;
constexpr int kHeroId = 5;   // the demo server's Ardent

LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

void Press(CPersonWnd& w, const CImageButton* b) {
    w.OnLButtonDown(0, At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2));
}

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr, kHeroId);
    // The hero as the demo server dresses it: body 10010, posture 60, and a long title.
    g_heroCharacter->cloth = 10010;
    g_heroCharacter->weapon = 60;
    std::snprintf(g_heroCharacter->m_title, sizeof g_heroCharacter->m_title, "Keeper of the Old Bridge");

    for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
    SceneNeeds need("person");
    g_winGame->TogglePersonWnd(0, false);
    CPersonWnd* w = g_winGame->m_personWnd;
    need(w && w->IsOpen(), "the window");
    if (need.Ok()) {
        Press(*w, w->m_plusButtons[3]);   // the row at y 176: the 3rd attribute
        Press(*w, w->m_titleButton);
        const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
        w->DrawAt(canvas, ox, oy);
        const int x = ox + w->m_x, y = oy + w->m_y;
        need(Drew(canvas, x, y, w->m_width, w->m_height), "the page");
        // The figure: pixels of the patch behind it that differ from the window's back picture.
        int figure = 0;
        for (int py = 109; py < 109 + CPersonWnd::kPreviewHeight; ++py)
            for (int px = 61; px < 61 + CPersonWnd::kPreviewWidth; ++px)
                figure += canvas.GetPixel(x + px, y + py) != w->m_frameBitmap.GetPixel(px, py);
        need(figure > 200, "the hero figure");
        const int helmX = x + CPersonWnd::m_equipSlotX[1], helmY = y + CPersonWnd::m_equipSlotY[1];
        need(HasColour(canvas, helmX + 8, helmY + 8, 24, 24, 0xFFFFFF, 40), "the equipment icons");
        need(HasColour(canvas, x + 230, y + 177, 30, 14, 0x00FF00, 40), "the green attribute row");
        const CListBox* list = w->m_titleList;
        need(w->m_titleListOpen && HasColour(canvas, x + list->m_rect.m_x, y + list->m_rect.m_y,
                                             list->m_rect.m_width, list->m_rect.m_height, 0xFFFFFF, 40),
             "the title list");
    }
    scene.text.DrawLargeText(12, 8, "Person window: the status page", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the person scene");

    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunPersonScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "person", DrawScene); }
