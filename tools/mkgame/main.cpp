// mkgame OUT_DIR [--host H] [--port N] [--web-port N] [--no-samples] [--layered] [--keep-settings]
//        [--enter-script SERVER_LOG] [--patch-server PROGRAM]
// Writes a small game folder that the client and the tests can run from. With --enter-script it
// also writes OUT_DIR/enter.txt, the input script that takes a player from the server list into
// the game against the demo server whose log is SERVER_LOG (what the road tests do first).
// --keep-settings keeps a kv.ini already there but for the server's address, and the installed
// version (patch.ini, patchlog.ini) (scripts/demo). --patch-server makes a player's folder: the
// client hands over to the launcher, and OUT_DIR/web (served on the web port) holds what the
// launcher asks for: the announcement, the server list and a patch to the next version, whose
// program is PROGRAM (the demo's: tools/mkgame/demo_patch.cpp).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/road_in.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mkgame OUT_DIR [--host H] [--port N] [--web-port N] [--no-samples] [--layered]"
                         " [--keep-settings] [--enter-script SERVER_LOG] [--patch-server PROGRAM]\n");
    return 2;
}

bool ParsePort(const char* text, int* port) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != 0 || v <= 0 || v > 65535) return false;
    *port = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    mkgame::GameFolderOptions options;
    std::string dir, serverLog;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], &options.port)) return Usage();
        } else if (arg == "--web-port" && hasValue) {
            if (!ParsePort(argv[++i], &options.webPort)) return Usage();
        } else if (arg == "--no-samples") {
            options.samples = false;
        } else if (arg == "--keep-settings") {
            options.keepSettings = true;
        } else if (arg == "--layered") {
            options.layered = true;
        } else if (arg == "--patch-server" && hasValue) {
            options.patchProgram = argv[++i];
        } else if (arg == "--enter-script" && hasValue) {
            serverLog = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            return Usage();
        }
    }
    if (dir.empty()) return Usage();
    std::string error;
    if (!mkgame::MakeGameFolder(dir, options, &error)) {
        std::fprintf(stderr, "mkgame: %s\n", error.c_str());
        return 1;
    }
    if (!serverLog.empty()) {
        const std::string path = dir + "/enter.txt";
        const std::string script = mkgame::EnterTheGameScript(serverLog);
        FILE* f = std::fopen(path.c_str(), "wb");
        const bool written = f && std::fwrite(script.data(), 1, script.size(), f) == script.size();
        if ((f && std::fclose(f) != 0) || !written) {
            std::fprintf(stderr, "mkgame: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("mkgame: wrote %s\n", dir.c_str());
    return 0;
}
