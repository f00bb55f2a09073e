// The mobile bank scene of the UI demo: the ingot exchange and the security-time window side by
// side over a generated game folder, filled by their records (rate 3 x 7 / 2, a balance of
// 12,345 hundredths, 2 ingots and 50 hundredths typed; a limit of 1 hour with a new one of
// 2 hours waiting):
//   uidemo --scene bank OUT.png [--check]
// --check verifies both backs, the typed amount, the preview and the countdown line drew.
#include <cstdint>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/items/item_wnd.h"
#include "client/trade/mobile_bank_safe_wnd.h"
#include "client/trade/mobile_bank_wnd.h"
#include "client/ui/edit_box.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x304030;
constexpr int kBankX = 20, kSafeX = 290, kTop = 50;

void Feed(int type, std::vector<uint8_t> payload) {
    std::vector<uint8_t> rec(300, 0);
    rec[0] = uint8_t(payload.size() + 2);
    rec[1] = uint8_t(type);
    for (size_t i = 0; i < payload.size(); ++i) rec[i + 2] = payload[i];
    DispatchServerMessage(rec.data(), rec.size());
}

std::vector<uint8_t> SubAndInts(int sub, std::vector<int32_t> values) {
    std::vector<uint8_t> p = {uint8_t(sub)};
    for (int32_t v : values)
        for (int b = 0; b < 4; ++b) p.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    return p;
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene(kSafeX + 260 + 2 * kGameAreaOriginX, kTop + 360 + 2 * kGameAreaOriginY);
    if (!scene.Ready()) return 1;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr);
    SceneNeeds need("mobile bank");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;

    g_hero->m_money = 1234567;
    Feed(69, SubAndInts(7, {12345}));
    Feed(162, SubAndInts(24, {3, 7, 2}));
    CMobileBankWnd* bank = g_winGame->m_mobileBankWnd;
    need(bank && bank->IsOpen() && bank->m_rate == 10, "the exchange opened at rate 10");
    if (!bank) return 1;
    bank->m_boxA->SetText("2");
    bank->m_boxB->SetText("50");
    need(bank->Preview() == 25, "the preview of 25");
    DrawWindowAt(*bank, scene.canvas, kBankX, kTop);

    CItemWnd::RequestBankSafeTime();
    Feed(162, SubAndInts(25, {3600, 600, 7200, 5459}));
    CMobileBankSafeWnd* safe = g_winGame->m_mobileBankSafeWnd;
    need(safe && safe->IsOpen(), "the security time opened");
    if (!safe) return 1;
    safe->HoursBox()->SetText("1");
    safe->MinutesBox()->SetText("30");
    DrawWindowAt(*safe, scene.canvas, kSafeX, kTop);

    need(Drew(scene.canvas, ox + kBankX, oy + kTop, 240, 340), "the exchange");
    need(Drew(scene.canvas, ox + kSafeX, oy + kTop, 250, 350), "the security time");
    need(HasColour(scene.canvas, ox + kBankX + 83, oy + kTop + 210, 30, 18, 0xFFFFFF, 60), "the typed ingots");
    need(HasColour(scene.canvas, ox + kBankX + 110, oy + kTop + 236, 40, 16, 0xFFFFFF, 60), "the preview");
    need(HasColour(scene.canvas, ox + kSafeX + 20, oy + kTop + 213, 200, 16, 0x00FF00, 60), "the change countdown");

    scene.text.DrawLargeText(12, 8, "Mobile bank: the ingot exchange and the account security time", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the mobile bank scene");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunBankScene(int argc, char** argv) { return RunPlainScene(argc, argv, "bank", DrawScene); }
