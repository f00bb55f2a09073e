// The launcher `play`: brings the game folder up to date and starts the client.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "launcher/common.h"
#include "launcher/gbk_big5.h"
#include "launcher/play_app.h"
#include "launcher/worker.h"
#include "platform/engine/application.h"
#include "platform/engine/window.h"
#include "platform/win32/quit_signals.h"

int main(int argc, char** argv) {
    // A request to end from outside (SIGTERM, SIGINT, SIGHUP) ends the launcher at its next
    // turn, whatever box is open.
    WatchForQuitSignals();
    ParseEngineArgs(&argc, argv);
    // A launcher nobody can see cannot be answered: without a display it says so and ends
    // before it touches the game folder. (SDL's dummy or offscreen driver asked for on purpose
    // runs it without one.)
    std::string displayProblem;
    if (!WWindow::OpenDisplay(&displayProblem)) {
        std::fprintf(stderr, "play: %s\n", displayProblem.c_str());
        return 1;
    }
    // The dialog draws at most every 33 ms: between turns the loop rests, even without a display.
    if (WApplication::Options().frameCapMs < 0) WApplication::Options().frameCapMs = 10;
    LoadGbkBig5Tables(LauncherFolder());
    std::vector<std::string> args(argv + 1, argv + argc);
    int code;
    {
        CPlayApp app;
        code = app.Run(args);
        g_launcherStop = 1;
    }
    // The dialog has gone: a worker that waited for a box has woken, a suspended download slot
    // too, and transfers and download loops stop at the flag. The workers touch only what they
    // co-own, so they may finish what they were doing (a log line, a file closed) meanwhile; one
    // held up longer ends with the process, and the log says so.
    if (!WaitForAllWorkers(3000)) {
        const std::string line = std::to_string(RunningWorkers()) + " workers still ran as the launcher ended\n";
        WriteLauncherEndLog(line.c_str());
    }
    std::fflush(nullptr);
    _exit(code);
}
