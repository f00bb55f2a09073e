// The pets scene of the UI demo: the pet page with Ash selected, the pet quality window with
// Ash's aptitudes and its two skills' running timers, and the card of the linked pet Kit, all
// filled by the records of the pet scenario of the test server and drawn side by side into a
// PNG over the real engine, fonts and a generated game folder:
//   uidemo --scene pets OUT.png --scenario tools/testserver/scenarios/pets.scenario [--check]
// --check verifies that the three windows, the list, the timers' red seconds and the card's
// values drew.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/person_wnd.h"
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
    SceneCanvas scene(kPersonX + 310 + 2 * kGameAreaOriginX, SceneCanvas::kHeight);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr);
    g_heroCharacter->id = 5;

    for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
    SceneNeeds need("pets");
    g_winGame->TogglePersonWnd(1, false);
    CPersonWnd* person = g_winGame->m_personWnd;
    need(person && person->IsOpen() && person->m_petCount == 3, "the pet page with three pets");
    if (need.Ok()) {
        person->SelectPet(1);   // Ash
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
            const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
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
    }
    scene.text.DrawLargeText(12, 8, "Pets: quality window, card, pet page", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the pets scene");

    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunPetsScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "pets", DrawScene); }
