// The treasure box scene of the UI demo: the treasure box window over a generated game folder,
// given the server's box data directly (no record carries it yet). Three looks side by side: the
// bronze box closed and waiting for its key; the box opening after the key was dropped (its last
// frame with sparks and lights fading); and the roulette of eight prizes with the highlight
// stopped on the prize won:
//   uidemo --scene ark OUT.png [--check]
// --check verifies the key's line, the sparks, the lights, the prizes and the highlight.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/item_bag.h"
#include "client/character/ark_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tools/imgcodec/indexed_image.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x202020;
// The three looks: the box's window places (the box shows 64, 89 into them) and the roulette's.
constexpr int kClosedX = -40, kOpeningX = 200, kRouletteX = 560, kTop = -30, kRouletteY = 80;


void Data(CArkWnd& w, std::vector<uint8_t> payload) { w.OnServerData(CRecordReader(payload.data(), payload.size())); }

std::vector<uint8_t> Prize(int key, int32_t itemId, int templateId) {
    return {2, uint8_t(key), uint8_t(itemId), uint8_t(itemId >> 8), 0, 0, uint8_t(templateId), uint8_t(templateId >> 8)};
}

int Rgb(int index) { return int(imgcodec::StandardRgb(index)); }

int DrawScene(const char* out, bool check) {
    SceneCanvas scene(kRouletteX + 200 + 2 * kGameAreaOriginX, 340);
    if (!scene.Ready()) return 1;
    clock_facade::ManualClock clock(100000);
    std::vector<std::string> sent;
    MakeSceneWorld(&sent);
    SceneNeeds need("treasure box");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    WCanvas scratch(1000, 800);  // frames between the looks

    CArkWnd* w = g_winGame->m_arkWnd = new CArkWnd(0, 0, 0, 0);
    Data(*w, {1, 2, 0x00, 0x05, 0, 0});  // a bronze box, item 0x500
    DrawWindowAt(*w, scene.canvas, kClosedX, kTop);
    need(Drew(scene.canvas, ox + kClosedX + 64, oy + kTop + 89, 220, 210), "the closed box");

    // The bronze key dropped on the box.
    CItemBag* bag = g_winGame->m_itemBag;
    bag->m_ids[0] = 0x62;
    bag->m_templateIds[0] = 6703;
    bag->m_counts[0] = 1;
    std::snprintf(bag->m_names[0], CItemBag::kNameSize, "Bronze key");
    StartItemCarry(0);
    w->OnLButtonDown(0, LPARAM((w->m_x + 64 + 100) | ((w->m_y + 89 + 100) << 16)));
    need(sent == std::vector<std::string>{"openbox 62# 500#\r\n"}, "the key's line");
    for (int i = 0; i < 4; ++i) {
        clock.Advance(501);
        w->Draw(scratch);
    }
    for (int i = 0; i < 60; ++i) w->Draw(scratch);  // the first light has faded into the second
    DrawWindowAt(*w, scene.canvas, kOpeningX, kTop);
    need(w->m_boxFrame == CArkWnd::kBoxFrames - 1, "the last box frame");
    const int sx = ox + kOpeningX + 120, sy = oy + kTop + 90;
    need(HasColour(scene.canvas, sx - 10, sy - 10, 170, 110, Rgb(imgcodec::kRed), 8) ||
             HasColour(scene.canvas, sx - 10, sy - 10, 170, 110, Rgb(imgcodec::kCyan), 8),
         "the sparks");
    need(HasColour(scene.canvas, ox + kOpeningX + 64, oy + kTop + 89, 220, 210, Rgb(imgcodec::kGold), 40), "the lights");

    // The roulette takes over at the step the game screen makes before it draws the window.
    for (int i = 0; i < 200 && w->m_stage != CArkWnd::kRoulette; ++i) {
        w->Draw(scratch);
        w->StepStage();
    }
    const int templates[8] = {500, 501, 600, 700, 701, 800, 900, 1200};
    for (int k = 0; k < 8; ++k) Data(*w, Prize(k + 1, 0x700 + k, templates[k]));
    Data(*w, {4});
    for (int i = 0; i < 30; ++i) {
        clock.Advance(100);
        w->Draw(scratch);
    }
    Data(*w, {5, 6});  // the prize of key 6
    for (int i = 0; i < 200 && !w->m_stopped; ++i) {
        clock.Advance(100);
        w->Draw(scratch);
    }
    need(w->m_stopped && w->m_cells[w->m_currentCell].key == 6, "the roulette stopped on the prize");
    DrawWindowAt(*w, scene.canvas, kRouletteX, kRouletteY);
    const int cell = w->m_currentCell;
    const int hx = ox + kRouletteX + CArkWnd::kCellX[cell] - 5, hy = oy + kRouletteY + CArkWnd::kCellY[cell] - 5;
    need(HasColour(scene.canvas, hx, hy, 42, 4, Rgb(imgcodec::kYellow), 8) ||
             HasColour(scene.canvas, hx, hy, 42, 4, Rgb(imgcodec::kWhite), 8),
         "the highlight");
    int icons = 0;
    for (int k = 0; k < 8; ++k)
        icons += Drew(scene.canvas, ox + kRouletteX + CArkWnd::kCellX[k] + 4, oy + kRouletteY + CArkWnd::kCellY[k] + 4, 24, 24);
    need(icons == 8, "the eight prizes");

    scene.text.DrawLargeText(12, 8, "Treasure box: closed, opening, the roulette stopped on the prize", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the treasure box scene");
    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunArkScene(int argc, char** argv) { return RunPlainScene(argc, argv, "ark", DrawScene); }
