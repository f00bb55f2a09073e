// The unreached scene of the UI demo: the windows nothing in the client opens, each made in its
// game-screen slot and filled by the records of the unreached-windows scenario: the group window
// with its members and one selected, the check-state window with its entries sorted and one
// selected, the donation window naming the organisation with an amount typed, and the second chat
// window with a line in its view; drawn once into a PNG over the real engine, fonts and a
// generated game folder:
//   uidemo --scene unreached OUT.png --scenario tools/testserver/scenarios/unreached_windows.scenario [--check]
// --check verifies that each window drew, with its white text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/social/chat_help_wnd.h"
#include "client/social/check_org_state_wnd.h"
#include "client/social/group_menu_wnd.h"
#include "client/social/org_donate_wnd.h"
#include "client/ui/edit_box.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;
constexpr int kWidth = 1000, kHeight = 860;
constexpr int32_t kHero = 101;
constexpr uint8_t kOrgRecord = 149, kCheckEntry = 'a';

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene(kWidth, kHeight);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    bool ok = true;
    {
        clock_facade::ManualClock clock(1000, 1700000000);
        MakeSceneWorld(nullptr, kHero);
        g_heroCharacter->real_id = kHero;
        g_hero->m_teamLeader = 1;
        g_hero->m_money = 80000;
        CWinGame& game = *g_winGame;
        ToggleGroupMenuWnd();
        game.m_checkOrgStateWnd = new CCheckOrgStateWnd(nullptr, 0, 0, 0, 0);
        game.m_orgDonateWnd = new COrgDonateWnd(nullptr, 0, 0, 0, 0);
        // The check-state entries go to the window's handler; the other records to the dispatcher.
        for (std::vector<uint8_t> r : ScenarioRecords(scenario)) {
            if (r.size() > 2 && r[1] == kOrgRecord && r[2] == kCheckEntry)
                game.m_checkOrgStateWnd->OnData(CRecordReader(r.data() + 2, r.size() - 2));
            else
                DispatchServerMessage(r.data(), r.size());
        }
        CGroupMenuWnd* group = game.m_groupMenuWnd;
        CCheckOrgStateWnd* states = game.m_checkOrgStateWnd;
        COrgDonateWnd* donate = game.m_orgDonateWnd;
        if (!group || !game.m_orgWnd || group->m_teams[1].id[0] == 0) return 1;
        // Bo selected: the group's leader may expel his team.
        group->OnLButtonDown(0, LPARAM((group->m_x + 60 + 4) | ((group->m_y + 30 + 89 + 5) << 16)));
        states->Show(true);
        states->Sort(CCheckOrgStateWnd::kSortA);
        states->m_selected = 1;
        donate->Show(true);
        donate->m_amountBox->SetText("2500");
        auto chat = std::make_unique<CChatHelpWnd>(nullptr, 0, 0, 0, 0);
        chat->AddToMessages(0, "", "Type below and press Send.");
        clock.Advance(5000);

        const int ox = 10, oy = 40;
        scene.text.DrawLargeText(ox, 8, "Group, organisation check-state, donation and second chat windows", 0xFFFFFF, 0, true);
        DrawWindowAt(canvas, *group, ox, oy);
        ok &= DrewWindow(canvas, *group, ox, oy);
        DrawWindowAt(canvas, *states, ox + 510, oy);
        ok &= DrewWindow(canvas, *states, ox + 510, oy);
        DrawWindowAt(canvas, *donate, ox, oy + 440);
        ok &= DrewWindow(canvas, *donate, ox, oy + 440);
        DrawWindowAt(canvas, *chat, ox + 260, oy + 440);
        ok &= DrewWindow(canvas, *chat, ox + 260, oy + 440);
        chat->Show(false);
    }
    const int code = scene.Finish(out, kBackground, check, ok, "an unreached window");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunUnreachedScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "unreached", DrawScene); }
