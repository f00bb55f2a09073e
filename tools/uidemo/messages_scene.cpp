// The messages scene of the UI demo: the message windows filled by the records of the messages
// scenario on 21 February 2008 (UTC): the system message window on its announcements page, the
// online message window in its New Year look and, made a day later, in its normal look, the
// notice box with the system message, and the tips banner at full opacity; drawn once into a PNG
// over the real engine, fonts and a generated game folder:
//   uidemo --scene messages OUT.png --scenario tools/testserver/scenarios/messages.scenario [--check]
// --check verifies that each window drew, with its white text.
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/quest/notice_wnd.h"
#include "client/quest/online_msg_wnd.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/quest/tips_wnd.h"
#include "client/shell/send_command.h"
#include "client/ui/game_area.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;
constexpr int64_t kNewYearDay = 1203589805;  // 2008-02-21 10:30:05
constexpr int64_t kDayAfter = 1203681600;    // 2008-02-22 12:00:00
constexpr int kWidth = 1080, kHeight = 1000;

int DrawScene(const char* out, const std::string& scenario, bool check) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SceneCanvas scene(kWidth, kHeight);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    bool ok = true;
    {
        clock_facade::ManualClock clock(1000, kNewYearDay);
        MakeSceneWorld(nullptr, 1000);
        for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
        CWinGame& game = *g_winGame;
        // The system message arrived last of the first batch; a few category lines join it.
        CSysMsnWnd* sys = game.m_sysMsnWnd;
        COnLineMsgWnd* newYear = game.m_onLineMsgWnd;
        CNoticeWnd* notice = game.m_noticeWnd;
        CTipsWnd* tips = game.m_tipsWnd;
        if (!sys || !newYear || !notice || !tips) return 1;
        sys->AddLine("The market opens at dawn.");
        sys->Toggle(nullptr);
        // The online message as the first batch left it: the New Year look.
        newYear->AddText(
            "\t<16777215,http://127.0.0.1:8000/news.html=0\tH\nHappy New Year, traveller!\nThe lantern fair lasts "
            "until the 21st.\n\x1bYGifts\x1bN wait in every town.");
        // The banner at full opacity: forty frames drawn elsewhere first.
        tips->SetText("Welcome, traveller!\nMind the wolves at night.");
        tips->Show(true);
        {
            WCanvas scratch(800, 600);
            for (int n = 0; n < 40; ++n) tips->Draw(scratch);
        }
        // The notice box with the player's long message.
        notice->SetContent("", 31, "Meet me at the old well by the mill after dusk; bring the map, the rope and two "
                                   "torches, and tell nobody.");

        const int ox = 20, oy = 40;
        scene.text.DrawLargeText(ox, 8, "System messages, online messages, notice box and tips banner", 0xFFFFFF, 0,
                                 true);
        DrawWindowAt(canvas, *sys, ox, oy);
        ok &= DrewWindow(canvas, *sys, ox, oy);
        DrawWindowAt(canvas, *newYear, ox + 470, oy);
        ok &= DrewWindow(canvas, *newYear, ox + 470, oy);
        DrawWindowAt(canvas, *notice, ox, oy + 380);
        ok &= DrewWindow(canvas, *notice, ox, oy + 380);
        DrawWindowAt(canvas, *tips, ox, oy + 500);
        ok &= DrewWindow(canvas, *tips, ox, oy + 500);
    }
    {
        // Made a day later, the window takes its normal look.
        clock_facade::ManualClock clock(1000, kDayAfter);
        COnLineMsgWnd normal(nullptr, 0, 0, 0, 0);
        normal.AddText("\t<16777215,http://127.0.0.1:8000/news.html=0\tH\nThe fair is over; thank you for coming.");
        DrawWindowAt(canvas, normal, 20 + 470, 40 + 400);
        ok &= DrewWindow(canvas, normal, 20 + 470, 40 + 400);
    }
    const int code = scene.Finish(out, kBackground, check, ok, "a message window");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunMessagesScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "messages", DrawScene); }
