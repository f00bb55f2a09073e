// The launcher `play`: brings the game folder up to date and starts the client.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "launcher/common.h"
#include "launcher/gbk_big5.h"
#include "launcher/play_app.h"
#include "platform/engine/application.h"

int main(int argc, char** argv) {
    ParseEngineArgs(&argc, argv);
    LoadGbkBig5Tables(LauncherFolder());
    std::vector<std::string> args(argv + 1, argv + argc);
    int code;
    {
        CPlayApp app;
        code = app.Run(args);
        g_launcherStop = 1;
    }
    // Worker threads end with the process, wherever they are.
    std::fflush(nullptr);
    _exit(code);
}
