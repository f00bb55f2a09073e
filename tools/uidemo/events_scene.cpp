// The events scene of the UI demo: the gourd window made and filled by hand with a player named
// (nothing opens it in play), the gourd channels, the vote window with its candidates and a
// candidate's text, and the dice window with its bar half full, filled by the records of the
// events scenario; drawn once into a PNG over the real engine, fonts and a generated game folder:
//   uidemo --scene events OUT.png --scenario tools/testserver/scenarios/events.scenario [--check]
// --check verifies that each window drew, with its white or black text.
#include <cstdint>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/quest/compete_wnd.h"
#include "client/quest/gourd_channel_wnd.h"
#include "client/quest/gourd_wnd.h"
#include "client/quest/throw_sice_wnd.h"
#include "client/shell/send_command.h"
#include "client/ui/list_box.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;
constexpr int kWidth = 1080, kHeight = 760;

// A record as the server sends it: length, type, payload.
void Feed(int type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> r = {uint8_t(payload.size() + 2), uint8_t(type)};
    r.insert(r.end(), payload.begin(), payload.end());
    r.resize(r.size() + 8, 0);
    DispatchServerMessage(r.data(), r.size());
}

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene(kWidth, kHeight);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    bool ok = true;
    {
        clock_facade::ManualClock clock(1000, 1700000000);
        MakeSceneWorld(nullptr, 1000);
        // The scenario's first batch: the channels and the gourd; then its replies.
        for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
        for (std::vector<uint8_t> r : ScenarioRecords(scenario, "reply")) {
            // The second dice offer would replace the first: the scene shows the first.
            if (r.size() > 2 && r[1] == 84 && r.size() > 3 && r[3] == 0xa2) continue;
            DispatchServerMessage(r.data(), r.size());
        }
        CWinGame& game = *g_winGame;
        CGourdWnd* gourd = game.m_gourdWnd;
        CGourdChannelWnd* channels = game.m_gourdChannelWnd;
        CCompeteWnd* vote = game.m_competeWnd;
        CThrowSiceWnd* dice = game.m_throwSiceWnd;
        if (!gourd || !channels || !vote || !dice) return 1;
        gourd->Show(true);
        channels->m_selected = 1;
        // Bo selected, with his text.
        vote->m_list->m_selected = 0;
        Feed(160, {2, 12, 0, 0, 0, 0, 0, 0, 0, 'V', 'o', 't', 'e', ' ', 'B', 'o', '!', 0});
        clock.Advance(5000);

        const int ox = 20, oy = 40;
        scene.text.DrawLargeText(ox, 8, "Gourd, gourd channels, vote and dice windows", 0xFFFFFF, 0, true);
        DrawWindowAt(canvas, *gourd, ox, oy);
        ok &= DrewWindow(canvas, *gourd, ox, oy, 0xFFFFFF);
        DrawWindowAt(canvas, *channels, ox, oy + 200);
        ok &= DrewWindow(canvas, *channels, ox, oy + 200, 0x000000);
        DrawWindowAt(canvas, *vote, ox + 440, oy);
        ok &= DrewWindow(canvas, *vote, ox + 440, oy, 0xFFFFFF);
        DrawWindowAt(canvas, *dice, ox + 700, oy);
        ok &= DrewWindow(canvas, *dice, ox + 700, oy, 0xFFFFFF);
    }
    const int code = scene.Finish(out, kBackground, check, ok, "an event window");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunEventsScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "events", DrawScene); }
