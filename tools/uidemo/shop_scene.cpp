// The shop scene of the UI demo: the NPC shop window in each of its looks, filled by the records
// of the shop scenario in the order the test server sends them (the records on entering, then
// the replies of each "on" group), over the real engine, fonts and a generated game folder:
// the ordinary shop with the hover box describing its rope, the kind-1 shop's goods and pets
// tabs, the advanced shop with its keeper, hot-sale column and category tabs (the hot-sale gem
// described), and the sign shop.
//   uidemo --scene shop OUT.png --scenario tools/testserver/scenarios/shop.scenario [--check]
// --check verifies that every look drew, and that the kind-1 stock numbers and the advanced
// shop's keeper and hover box show.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/shell/send_command.h"
#include "client/trade/buy_wnd.h"
#include "client/ui/hover_box.h"
#include "platform/win32/clock.h"
#include "tools/testserver/scenario.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 960;
constexpr int kBackground = 0x203040;

LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

// The scenario's records by stage: stage 0 the "ingame" records, stage k the replies of the
// k-th "on" group.
std::vector<std::vector<std::vector<uint8_t>>> Stages(const std::string& path) {
    std::vector<std::vector<std::vector<uint8_t>>> stages(1);
    std::vector<ScenarioStep> steps;
    std::string error;
    if (!LoadScenario(path, &steps, &error)) {
        std::fprintf(stderr, "uidemo: %s\n", error.c_str());
        return stages;
    }
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const ScenarioStep& step : steps) {
        if (step.command == "on") stages.emplace_back();
        if (step.command != "ingame" && step.command != "reply") continue;
        std::vector<uint8_t> payload;
        if (!InGamePayload(step, now, &payload) || payload.size() > 252) continue;
        std::vector<uint8_t> record(300, 0);
        record[0] = static_cast<uint8_t>(payload.size() + 2);
        record[1] = static_cast<uint8_t>(std::atoi(step.args[0].c_str()));
        std::copy(payload.begin(), payload.end(), record.begin() + 2);
        stages.back().push_back(record);
    }
    return stages;
}

void Feed(const std::vector<std::vector<uint8_t>>& stage) {
    for (std::vector<uint8_t> r : stage) DispatchServerMessage(r.data(), r.size());
}

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene(kWidth, kHeight);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr, 1000);
    const auto stages = Stages(scenario);
    SceneNeeds need("shop");
    need(stages.size() >= 9, "the scenario's stages");
    CBuyWnd* shop = g_winGame->m_buyWnd;
    CHoverBox* hover = g_winGame->m_hoverBox;
    need(shop && hover, "the window");
    // Places the shop, rests the mouse at a window point (description asked for and answered
    // by the next stage), and draws the window and the hover box.
    auto show = [&](int x, int y, int mx, int my, const char* what) {
        shop->m_x = x;
        shop->m_y = y;
        hover->ResetAt(nullptr, 0);
        if (mx >= 0) shop->OnMouseMove(0, At(*shop, mx, my));
        return what;
    };
    auto draw = [&](const char* what) {
        hover->DrawAt(canvas, -kGameAreaOriginX, -kGameAreaOriginY);
        shop->Draw(canvas);
        need(Drew(canvas, shop->m_x, shop->m_y, shop->m_width, shop->m_height), what);
    };
    if (need.Ok()) {
        Feed(stages[0]);
        int x = 0, y = 0;
        shop->CellOrigin(1, &x, &y);
        show(12, 40, x + 10, y + 10, "");
        Feed(stages[1]);  // the rope's description
        draw("the ordinary shop");
        shop->Show(false);
        Feed(stages[2]);  // the kind-1 shop
        show(282, 40, -1, -1, "");
        draw("the kind-1 goods tab");
        need(HasColour(canvas, shop->m_x + 13 + 38 + 20, shop->m_y + 74 + 24, 16, 16, 0xFFFFFF, 40),
             "the stock number");
        shop->OnLButtonDown(0, At(*shop, shop->m_petsTab->m_x + 30, shop->m_petsTab->m_y + 8));
        shop->OnLButtonDown(0, At(*shop, 60, 90));
        show(552, 40, -1, -1, "");
        draw("the pets tab");
        shop->Show(false);
        Feed(stages[4]);  // list 1
        shop->Show(false);
        Feed(stages[5]);  // the advanced shop
        show(12, 540, 360, 94 + 2 * 53 + 20, "");
        Feed(stages[6]);  // the hot gem's description
        shop->OnLButtonDown(0, At(*shop, 98 + 38 + 10, 58 + 10));
        draw("the advanced shop");
        need(Drew(canvas, shop->m_x + 230, shop->m_y - 120, 120, 110), "the keeper");
        // Right of the window; near the screen's bottom the box is raised to stay on the screen.
        need(Drew(canvas, shop->m_x + shop->m_width + 1, shop->m_y - 40, 100, 400), "the hover box");
        shop->Show(false);
        Feed(stages[7]);  // the shop of id -2
        shop->Show(false);
        Feed(stages[8]);  // the sign shop
        show(822, 40, -1, -1, "");
        draw("the sign shop");
    }
    scene.text.DrawLargeText(12, 8, "Shop: ordinary (rope described), kind 1 goods and pets, sign shop", 0xFFFFFF, 0,
                             true);
    scene.text.DrawLargeText(12, 400, "Advanced shop: keeper, category tabs, hot-sale column (gem described)",
                             0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the shop scene");
    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunShopScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "shop", DrawScene); }
