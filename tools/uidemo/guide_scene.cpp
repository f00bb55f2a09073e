// The tutorial guide scene of the UI demo: the guide figure at the right edge of the game area
// with its balloon open on the first of two pages of a tip, over a generated game folder (the
// guide's tip files are written into it):
//   uidemo --scene guide OUT.png [--check]
// --check verifies the figure, the balloon's text and its page buttons drew.
#include <cstdio>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/quest/tutorial_guide.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr);
    SceneNeeds need("guide");
    CTutorialGuide* guide = g_winGame->m_tutorialGuide = new CTutorialGuide(13);
    guide->SetActive(true);
    guide->m_x = 700;  // in from the edge, so the whole balloon shows
    const std::string text =
        "Click the ground to walk there. Hold the button down and the hero keeps walking "
        "towards the mouse. Monsters show their names when the mouse rests on them; click one "
        "to fight it. Open the bag with the B key.";
    std::vector<uint8_t> record = {7, 0};
    for (char c : std::string("Walking\0\0\0\0\0\0\0\0\0\0\0\0\0", 20)) record.push_back(uint8_t(c));
    record.insert(record.end(), text.begin(), text.end());
    record.push_back(0);
    guide->AddTip(CRecordReader(record.data(), record.size()));
    clock.Advance(5000);
    guide->Update(timeGetTime());
    guide->OnLButtonDown(0, LPARAM((guide->m_x + 10) | ((guide->m_y + 10) << 16)));
    need(guide->m_balloonOpen && guide->m_pageCount == 2, "a balloon of two pages");
    guide->Draw(scene.canvas);
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    need(Drew(scene.canvas, ox + guide->m_x, oy + guide->m_y, CTutorialGuide::kFigureW, CTutorialGuide::kFigureH),
         "the figure");
    need(HasColour(scene.canvas, ox + guide->m_x - 180, oy + guide->m_y - 100, 180, 90, 0x000000, 40), "the page text");
    need(HasColour(scene.canvas, ox + guide->m_x - 180, oy + guide->m_y - 124, 180, 30, 0xFFFF00, 60), "the title");
    scene.text.DrawLargeText(12, 8, "Tutorial guide: a tip of two pages", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, 0x305030, check, need.Ok(), "the guide scene");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunGuideScene(int argc, char** argv) { return RunPlainScene(argc, argv, "guide", DrawScene); }
