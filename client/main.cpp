// The game client `tovarin`.
#include <string>
#include <vector>

#include "client/shell/startup.h"
#include "platform/engine/application.h"

int main(int argc, char** argv) {
    // The engine's own switches (input script, message trace, frame dump, frame limit) are taken
    // off the command line first; the rest is the client's.
    ParseEngineArgs(&argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Frames are held to 25 a second; between them the loop rests, even without a display.
    if (WApplication::Options().frameCapMs < 0) WApplication::Options().frameCapMs = 10;
    return WinMain(nullptr, args);
}
