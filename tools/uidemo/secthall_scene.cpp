// The sect hall scene of the UI demo: the sect hall over a generated game folder, filled by its
// handler's five kinds of entries, drawn once per tab (three above, two below):
//   uidemo --scene secthall OUT.png [--check]
// --check verifies each tab drew its caption and its entries.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/quest/toff_hall_wnd.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kStepX = 370, kStepY = 300, kTop = 40;

std::vector<uint8_t> Named(std::vector<uint8_t> p, const char* name) {
    for (size_t i = 0; i < 12; ++i) p.push_back(i < std::strlen(name) ? uint8_t(name[i]) : 0);
    return p;
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene(3 * kStepX + 2 * kGameAreaOriginX, 2 * kStepY + kTop + 2 * kGameAreaOriginY);
    if (!scene.Ready()) return 1;
    MakeSceneWorld(nullptr);
    SceneNeeds need("sect hall");
    CToffHallWnd* w = g_winGame->m_toffHallWnd = new CToffHallWnd(nullptr, 0, 0, 0, 0);
    auto message = [&](const std::vector<uint8_t>& p) { w->OnMessage(CRecordReader(p.data(), p.size())); };
    message({0});
    const char* names[] = {"Ash", "Kit", "Moss", "Fern"};
    for (int k = 0; k < 4; ++k) {
        for (int sub = 1; sub <= 3; ++sub) message(Named({uint8_t(sub), uint8_t(k + 1), uint8_t(k * 2 + 1)}, names[k]));
        message(Named({4, uint8_t(k + 1), uint8_t(k + 3), uint8_t(40 - 9 * k), 0, 0, 0}, names[k]));
        message(Named({5, uint8_t(k + 1), uint8_t(90 - k), uint8_t(k * 10), 1, 0, 0}, names[k]));
    }
    message(Named({1, 5, 12}, "Nobody"));  // no such sect: entry 0
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    for (int tab = 0; tab < CToffHallWnd::kTabs; ++tab) {
        w->SetTab(tab);
        const int x = (tab % 3) * kStepX, y = kTop + (tab / 3) * kStepY;
        const int sx = w->m_x, sy = w->m_y;
        w->SetX(x);
        w->SetY(y);
        w->DrawAt(scene.canvas, ox, oy);
        w->SetX(sx);
        w->SetY(sy);
        need(HasColour(scene.canvas, ox + x + 17, oy + y + 234, 320, 34, 0x000000, 40), ("tab " + std::to_string(tab) + "'s caption").c_str());
        need(HasColour(scene.canvas, ox + x + 18, oy + y + 70, 320, 60, 0x000000, 40), ("tab " + std::to_string(tab) + "'s entries").c_str());
    }
    scene.text.DrawLargeText(12, 8, "Sect hall: the five ranking tabs", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, 0x283028, check, need.Ok(), "the sect hall scene");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunSectHallScene(int argc, char** argv) { return RunPlainScene(argc, argv, "secthall", DrawScene); }
