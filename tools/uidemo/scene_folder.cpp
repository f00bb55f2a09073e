#include "tools/uidemo/scene_folder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/file.h"
#include "tools/mkgame/game_folder.h"

int RunInFreshGameFolder(const std::function<int()>& draw) {
    char pattern[] = "/tmp/tovarin-uidemo-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "uidemo: cannot make a temporary folder\n");
        return 1;
    }
    const std::string game = pattern;
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    std::error_code ec;
    if (!mkgame::MakeGameFolder(game, options, &error)) {
        std::fprintf(stderr, "uidemo: %s\n", error.c_str());
        std::filesystem::remove_all(game, ec);
        return 1;
    }
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(game, ec);
    const int code = ec ? 1 : draw();
    WFile::CloseAllDataFiles();
    std::filesystem::current_path(old, ec);
    std::filesystem::remove_all(game, ec);
    return code;
}
