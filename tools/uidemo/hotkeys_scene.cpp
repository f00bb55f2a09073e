// The hot-key bar scene of the UI demo: the bar's twenty slots (both key switches on) filled from
// the act scenario's records and by hand, drawn over the real engine, fonts and a generated game
// folder: key labels, a skill in each cooldown phase, an item stack's total and an item cooling
// down (the scenario's Herb moves from the pet slot F3 to E, since a name keeps one slot), 1.5
// seconds into the cooldowns (injected clock):
//   uidemo --scene hotkeys OUT.png --scenario tools/testserver/scenarios/act.scenario [--check]
// --check verifies that the labels, the counts and the overlays drew.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_wnd.h"
#include "client/game/win_game.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr);
    for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
    SceneNeeds need("hotkeys");
    CWinGame* game = g_winGame;
    CSkillWnd* skills = game->m_skillWnd;
    CItemBag* bag = game->m_itemBag;
    need(skills && bag, "the skill window and the bag");
    if (need.Ok()) {
        CHotKeyBar& bar = game->m_hotkeyBar;
        bar.m_letterKeys = bar.m_digitKeys = 1;
        // Slash in its first phase on Q, a second skill in its last phase on W, the Herb (45 in
        // all) on E and a cooling Tonic on 0.
        SkillEntry* slash = skills->FindSkill(2101);
        need(slash != nullptr, "the scenario's skill");
        if (slash) {
            bar.SetSkillSlotById(0, 2101);
            slash->icon = RegisterSkillIcon(2101);
            slash->baseDelay = 2;
            slash->cooldownLength = 6000;
            slash->cooldownDeadline = timeGetTime() + 4500;
            SkillEntry& roar = skills->m_skillGroups[0].skills[1];
            roar = *slash;
            roar.id = 2102;
            roar.icon = RegisterSkillIcon(2102);
            roar.cooldownDeadline = timeGetTime() + 2500;
            bar.SetSkillSlotById(1, 2102);
        }
        // A third stack by hand: Tonic, cooling down for three seconds.
        bag->m_ids[20] = 0x600;
        std::snprintf(bag->m_names[20], sizeof bag->m_names[20], "Tonic");
        bag->m_counts[20] = 7;
        bag->m_kinds[20] = 6;
        bag->m_templateIds[20] = 600;
        bag->m_cooldownSeconds[20] = 3;
        bag->m_cooldownStart[20] = timeGetTime();
        bar.SetItemSlot(2, "Herb");
        bar.SetItemSlot(10, "Tonic");
        clock.Advance(1500);
        bar.m_hoverSlot = 1;
        bar.Draw(canvas);
        const int ox = 0, oy = 0;
        need(HasColour(canvas, ox + bar.m_x[0] + 21, oy + bar.m_y[0] + 21, 14, 16, 0x00FF00, 40), "the key label");
        need(HasColour(canvas, ox + bar.m_x[0] + 1, oy + bar.m_y[0] + 1, 14, 16, 0xFFFFFF, 40), "the white count");
        need(HasColour(canvas, ox + bar.m_x[1] + 1, oy + bar.m_y[1] + 1, 14, 16, 0xFF0000, 40), "the red count");
        need(HasColour(canvas, ox + bar.m_x[2], oy + bar.m_y[2], 20, 16, 0xFFFFFF, 40), "the item total");
        need(Drew(canvas, bar.m_x[10], bar.m_y[10], 36, 36), "the cooling item");
    }
    scene.text.DrawLargeText(12, 8, "Hot-key bar: labels, skill cooldowns (first and last phase), item totals", 0xFFFFFF,
                             0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the hot-key bar");
    FreeSceneWorld();
    FreeSkillIcons();
    return code;
}

}  // namespace

int RunHotKeysScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "hotkeys", DrawScene); }
