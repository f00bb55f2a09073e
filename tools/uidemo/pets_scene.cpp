// The pets scene of the UI demo: the pet page with Ash selected, the pet quality window with
// Ash's aptitudes and its two skills' running timers, and the card of the linked pet Kit, all
// filled by the records of the pet scenario of the test server and drawn side by side into a
// PNG over the real engine, fonts and a generated game folder; below them the pet command bar
// (Ash selected: its mode markers, the performable Roar cooling down with its red seconds
// and shade) and the capture window twice, while its bar runs and after a successful throw:
//   uidemo --scene pets OUT.png --scenario tools/testserver/scenarios/pets.scenario [--check]
// --check verifies that the windows, the list, the timers' red seconds, the card's values, the
// bar's cooldown seconds and both capture looks drew.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/catch_pet_wnd.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/character/pet_exchange_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/shell/send_command.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;
// Quality window, card and person window side by side.
constexpr int kQualityX = 0, kCardX = 256, kPersonX = 500, kTop = 60;
// The command bar and the two capture windows in a row below.
constexpr int kLowTop = 600, kBarX = 10, kCatchX = 380, kCaughtX = 600;
constexpr int32_t kRoar = 580016;

// Pixels of the rectangle tinted red: small glyphs blend their edges with what lies behind.
int RedTint(const WCanvas& canvas, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const WPixel p = canvas.GetPixel(x, y);
            const int r = ((p >> 11) & 0x1F) << 3, g = ((p >> 5) & 0x3F) << 2, b = (p & 0x1F) << 3;
            n += r > 100 && r > 2 * g && r > 2 * b;
        }
    return n;
}

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene(kPersonX + 310 + 2 * kGameAreaOriginX, kLowTop + 180 + 2 * kGameAreaOriginY);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr);
    g_heroCharacter->id = 5;

    for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
    SceneNeeds need("pets");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    g_winGame->TogglePersonWnd(1, false);
    CPersonWnd* person = g_winGame->m_personWnd;
    need(person && person->IsOpen() && person->m_petCount == 3, "the pet page with three pets");
    if (need.Ok()) {
        person->SelectPet(1);   // Ash
        // Roar (shown on the command bar) cooling down for 8 s with a 2 s delay at its end.
        for (CPetSkill& s : person->m_pets[1].skills)
            if (s.skillId == kRoar) {
                s.cooldownMs = 8000;
                s.baseCooldown = 2;
            }
        CPersonWnd::OnPetQuality();
        CPetQualityWnd* quality = g_winGame->m_petQualityWnd;
        // The timers start when the window first draws; two seconds later Howl is in its first
        // phase.
        CPetQualityWnd::RunSkillTimers(person->m_pets[1], timeGetTime());
        clock.Advance(2000);
        // The linked pet: the server's answers to "show_pet_hyperlink" fill the card.
        CPetExchangeWnd::RequestLinkedPet(0x4001);
        for (std::vector<uint8_t> r : ScenarioRecords(scenario, "reply"))
            if (r[1] == 161 && r[2] >= 23 && r[2] <= 25) DispatchServerMessage(r.data(), r.size());
        CPetExchangeWnd* card = g_winGame->m_petExchangeWnd;
        need(card && card->IsOpen() && card->m_pet == person->m_petCard, "the card of the linked pet");
        if (need.Ok()) {
            // The quality window shows Ash again beside Kit's card.
            CPersonWnd::FillQualityWindow(*quality, person->m_pets[1]);
            quality->SetX(kQualityX);
            quality->SetY(kTop);
            card->SetX(kCardX);
            card->SetY(kTop);
            person->SetX(kPersonX);
            person->SetY(kTop);
            for (CWidget* w : {static_cast<CWidget*>(quality), static_cast<CWidget*>(card), static_cast<CWidget*>(person)}) {
                w->DrawAt(canvas, ox, oy);
                need(Drew(canvas, ox + w->m_x, oy + w->m_y, w->m_width, w->m_height), "a window");
            }
            need(HasColour(canvas, ox + kPersonX + 20, oy + kTop + 116, 70, 50, 0xFFFFFF, 60), "the pet list");
            need(RedTint(canvas, ox + kQualityX + 21, oy + kTop + 258, 90, 20) > 5, "the timers' seconds");
            need(HasColour(canvas, ox + kCardX + 82, oy + kTop + 62, 100, 150, 0xFFFFFF, 60), "the card's values");
        }
        // The command bar of record 44 with Ash (the hero's pet entry 0) selected.
        CPetCmdWnd* bar = g_winGame->m_petCmdWnd;
        need(bar && bar->IsOpen(), "the pet command bar");
        if (bar && need.Ok()) {
            g_hero->m_selectedPet = 0;
            bar->SetX(kBarX);
            bar->SetY(kLowTop + 30);
            bar->DrawAt(canvas, ox, oy);
            need(Drew(canvas, ox + kBarX, oy + kLowTop + 30, CPetCmdWnd::kBarWidth, 36), "the command bar");
            need(RedTint(canvas, ox + kBarX + CPetCmdWnd::kSkillX, oy + kLowTop + 30, 20, 18) > 3, "Roar's red seconds");
        }
        // The capture window while its bar runs (six ticks in: the second picture), and after a
        // successful throw.
        auto* capture = new CCatchPetWnd(nullptr, 0, 0, 0, 0);
        g_winGame->m_catchPetWnd = capture;
        capture->Show(true);
        CCatchPetWnd::s_tick = 5;
        capture->SetX(kCatchX);
        capture->SetY(kLowTop);
        capture->DrawAt(canvas, ox, oy);
        need(Drew(canvas, ox + kCatchX, oy + kLowTop, capture->m_width, capture->m_height), "the running capture window");
        capture->m_phase = CCatchPetWnd::kThrown;
        capture->SetResult(1);
        capture->SetX(kCaughtX);
        capture->DrawAt(canvas, ox, oy);
        need(Drew(canvas, ox + kCaughtX, oy + kLowTop, capture->m_width, capture->m_height), "the capture window's success");
    }
    scene.text.DrawLargeText(12, 8, "Pets: quality window, card, pet page; command bar; capture window running and caught", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the pets scene");

    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunPetsScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "pets", DrawScene); }
