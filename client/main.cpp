// The game client `tovarin`.
#include <cstdlib>
#include <string>
#include <vector>

#include "client/shell/startup.h"
#include "client/shell/window_host.h"
#include "client/stubs/stub_log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Without a display the client runs headless; TOVARIN_HEADLESS_FRAMES ends such a run after
    // that many frames (tests and scripts).
    // The stand-in screens record their calls only for tests.
    stub_log::SetEnabled(false);
    static CHeadlessHost host;
    if (const char* frames = std::getenv("TOVARIN_HEADLESS_FRAMES")) host.m_frameLimit = std::atoi(frames);
    SetWindowHost(&host);
    const int code = WinMain(nullptr, args);
    SetWindowHost(nullptr);
    return code;
}
