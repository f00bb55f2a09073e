// mkgame OUT_DIR [--host H] [--port N] [--web-port N] [--no-samples] [--layered] [--keep-settings]
// Writes a small game folder that the client and the tests can run from.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/mkgame/game_folder.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mkgame OUT_DIR [--host H] [--port N] [--web-port N] [--no-samples] [--layered] [--keep-settings]\n");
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
    std::string dir;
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
    std::printf("mkgame: wrote %s\n", dir.c_str());
    return 0;
}
