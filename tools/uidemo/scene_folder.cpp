#include "tools/uidemo/scene_folder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/engine/file.h"
#include "tools/mkgame/game_folder.h"

int RunInGameFolder(const std::string& given, const std::function<int()>& scene) {
    std::string game = given;
    std::string made;
    std::error_code ec;
    if (game.empty()) {
        char pattern[] = "/tmp/tovarin-uidemo-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "uidemo: cannot make a temporary folder\n");
            return 1;
        }
        made = game = pattern;
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        if (!mkgame::MakeGameFolder(game, options, &error)) {
            std::fprintf(stderr, "uidemo: %s\n", error.c_str());
            std::filesystem::remove_all(made, ec);
            return 1;
        }
    }
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(game, ec);
    int code = 1;
    if (ec)
        std::fprintf(stderr, "uidemo: cannot enter %s\n", game.c_str());
    else
        code = scene();
    WFile::CloseAllDataFiles();
    std::filesystem::current_path(old, ec);
    if (!made.empty()) std::filesystem::remove_all(made, ec);
    return code;
}
