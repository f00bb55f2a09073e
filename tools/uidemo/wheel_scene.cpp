// The lottery wheel scene of the UI demo: the wheel's large layout (title, text, play, spin and
// close buttons), which no record of the running program opens (the server's draws use the small
// one), over a generated game folder. Two looks side by side: spinning after the play button,
// with the spin button ready; and landed on the prize the server named, the other prizes dimmed:
//   uidemo --scene wheel OUT.png [--check]
// --check verifies the title, the eight prizes, the spin line and the highlight on the prize.
#include <cstdio>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/quest/ernie_wnd.h"
#include "client/net/record_reader.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tools/imgcodec/indexed_image.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;
constexpr int kSpinningX = 20, kLandedX = 300, kTop = 60;

void Message(CErnieWnd& w, std::vector<uint8_t> payload) { w.OnMessage(CRecordReader(payload.data(), payload.size())); }

// Record 145 sub-type 2 from its sub-type byte: marker, key, item id, value, four bytes, name.
std::vector<uint8_t> Prize(int marker, int32_t key, int32_t itemId, const char* name) {
    std::vector<uint8_t> p = {CErnieWnd::kPrize, uint8_t(marker)};
    for (int32_t v : {key, itemId})
        for (int b = 0; b < 4; ++b) p.push_back(uint8_t(v >> (8 * b)));
    p.insert(p.end(), {0, 0, 0, 1, 0, 0});
    for (int i = 0; i < PrizeSlot::kNameSize; ++i) p.push_back(uint8_t(*name ? *name++ : 0));
    return p;
}

int Rgb(int index) { return int(imgcodec::StandardRgb(index)); }

int DrawScene(const char* out, bool check) {
    SceneCanvas scene(kLandedX + 220 + 2 * kGameAreaOriginX, 400);
    if (!scene.Ready()) return 1;
    clock_facade::ManualClock clock(100000);
    std::vector<std::string> sent;
    MakeSceneWorld(&sent);
    SceneNeeds need("lottery wheel");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    WCanvas scratch(1000, 800);  // frames between the looks

    CErnieWnd* w = g_winGame->m_ernieWnd = new CErnieWnd(nullptr, 0, 0, 0, 0);
    w->Show(true);
    w->SetRolling(1);
    // Off the picture between the looks: the texts of the frames in between go to the scene's
    // text drawer, whatever canvas the frame draws on.
    w->SetX(4000);
    w->SetY(4000);
    const int items[CErnieWnd::kSlots] = {500, 501, 600, 700, 701, 800, 900, 1200};
    for (int k = 0; k < CErnieWnd::kSlots; ++k) Message(*w, Prize(k + 1, 100 + k, items[k], "Prize"));
    need(w->IsReady(), "a loaded wheel");
    // Play turns the highlight round; spin asks the server to stop it.
    w->OnLButtonDown(0, LPARAM((w->m_x + 90) | ((w->m_y + 95) << 16)));
    for (int i = 0; i < 12; ++i) {
        clock.Advance(150);
        w->Draw(scratch);
    }
    DrawWindowAt(*w, scene.canvas, kSpinningX, kTop);
    need(w->m_spinning != 0, "the spin");
    w->OnLButtonDown(0, LPARAM((w->m_x + 104) | ((w->m_y + 230) << 16)));
    need(sent == std::vector<std::string>{"zgdict rock start\r\n"}, "the spin line");

    // The server names marker 6: the highlight slows and lands there.
    Message(*w, {CErnieWnd::kStop, 6});
    for (int i = 0; i < 400 && !w->HasLanded(); ++i) {
        clock.Advance(100);
        w->Draw(scratch);
    }
    need(w->HasLanded() && w->m_slots[w->m_current].marker == 6, "the landing on marker 6");
    DrawWindowAt(*w, scene.canvas, kLandedX, kTop);

    const int title = Rgb(imgcodec::kWhite);
    need(HasColour(scene.canvas, ox + kLandedX + 18, oy + kTop + 8, 163, 20, title, 40), "the title");
    int icons = 0;
    for (int k = 0; k < CErnieWnd::kSlots; ++k)
        icons += Drew(scene.canvas, ox + kSpinningX + CErnieWnd::kSlotX[k] + 4, oy + kTop + CErnieWnd::kSlotY[k] + 4, 24, 24);
    need(icons == CErnieWnd::kSlots, "the eight prizes");
    need(Drew(scene.canvas, ox + kLandedX + 94, oy + kTop + 224, 40, 18), "the spin button");
    const int slot = w->m_current;
    const int hx = ox + kLandedX + CErnieWnd::kSlotX[slot] - 2, hy = oy + kTop + CErnieWnd::kSlotY[slot] - 2;
    bool lit = false;
    for (int colour : {imgcodec::kYellow, imgcodec::kGold, imgcodec::kWhite}) lit = lit || HasColour(scene.canvas, hx, hy, 40, 4, Rgb(colour), 40);
    need(lit,
         "the highlight on the prize");

    scene.text.DrawLargeText(12, 8, "Lottery wheel, large layout: spinning, and landed on the prize", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the lottery wheel scene");
    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunWheelScene(int argc, char** argv) { return RunPlainScene(argc, argv, "wheel", DrawScene); }
