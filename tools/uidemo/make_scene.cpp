// The make scene of the UI demo: the crafting records of a test-server scenario build the
// compound window's recipe tree; the Short sword (made with a second item) is chosen and its make
// action opens the make window with the recipe's materials. A material of the bag (kind 15) is
// dropped into the first slot and the server's rate of 42 % arrives. Both windows side by side:
//   uidemo --scene make OUT.png --scenario tools/testserver/scenarios/compound.scenario [--check]
// --check verifies the rate queries, the dropped item's icon and that both windows drew.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/items/compound_wnd.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/make_wnd.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x302820;
constexpr int kLeft = 20, kRight = 290, kTop = 40;
constexpr int kMaterialSlot = 10;

LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

void Feed(std::vector<uint8_t> payload, int type) {
    std::vector<uint8_t> rec(300, 0);
    rec[0] = uint8_t(payload.size() + 2);
    rec[1] = uint8_t(type);
    for (size_t i = 0; i < payload.size(); ++i) rec[i + 2] = payload[i];
    DispatchServerMessage(rec.data(), rec.size());
}

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene(kRight + 260 + 2 * kGameAreaOriginX, kTop + 470 + 2 * kGameAreaOriginY);
    if (!scene.Ready()) return 1;
    clock_facade::ManualClock clock(100000);
    std::vector<std::string> sent;
    MakeSceneWorld(&sent);
    SceneNeeds need("make");

    for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
    CCompoundWnd* compound = g_winGame->m_compoundWnd;
    CTreeNode* group = nullptr;
    CTreeNode* subgroup = nullptr;
    CCompoundWnd::Recipe* sword = nullptr;
    if (compound && compound->FindGroup(70, &group) && compound->FindSubgroup(group, 1, &subgroup))
        sword = compound->FindRecipe(subgroup, 11);
    need(sword && sword->secondItemId != 0, "the Short sword with its second item");
    // A gem of the material kind in the bag, two pieces.
    CItemBag* bag = g_winGame->m_itemBag;
    bag->m_ids[kMaterialSlot] = 0x2a10;
    bag->m_templateIds[kMaterialSlot] = 1200;
    bag->m_counts[kMaterialSlot] = 2;
    bag->m_kinds[kMaterialSlot] = CMakeWnd::kMaterialKind;
    std::snprintf(bag->m_names[kMaterialSlot], CItemBag::kNameSize, "%s", "Gem");
    if (need.Ok()) {
        compound->Show(true);
        compound->SelectRecipe(sword);
        compound->MakeAction();
        CMakeWnd* make = g_winGame->m_makeWnd;
        need(make && make->IsOpen(), "the make window opened by the make action");
        if (make) {
            StartItemCarry(kMaterialSlot);
            make->OnLButtonDown(0, At(*make, CMakeWnd::kSlotLeft + 10, CMakeWnd::kSlotTop + 10));
            Feed({9, 0x46, 0, 0, 0, 42, 0}, 96);   // sub-type 9: a rate of 42 %
            need(sent == std::vector<std::string>{"pf4 ? 11 0# 0# 0#\r\n", "pf4 ? 11 2a10# 0# 0#\r\n"}, "the rate queries");
            need(make->m_rate == 42, "the rate");
            const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
            DrawWindowAt(*compound, scene.canvas, kLeft, kTop);
            DrawWindowAt(*make, scene.canvas, kRight, kTop);
            need(Drew(scene.canvas, ox + kLeft, oy + kTop, compound->m_width, compound->m_height), "the compound window");
            need(Drew(scene.canvas, ox + kRight, oy + kTop, make->m_width, make->m_height), "the make window");
            // One rope of the two needed: the make button is drawn disabled.
            need(make->m_makeButton->m_state == kButtonDisabled, "the disabled make button");
            // The dropped gem's icon and the white rate under the slots.
            need(HasColour(scene.canvas, ox + kRight + CMakeWnd::kSlotLeft, oy + kTop + CMakeWnd::kSlotTop, 34, 34, 0x00AFAF, 48),
                 "the dropped gem (mkgame's cyan icon)");
            need(HasColour(scene.canvas, ox + kRight + 55, oy + kTop + 332, 40, 16, 0xFFFFFF, 40), "the rate");
        }
    }
    scene.text.DrawLargeText(12, 8, "Compound window's make action: the make window with a dropped material", 0xFFFFFF, 0,
                             true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the make scene");
    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunMakeScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "make", DrawScene); }
