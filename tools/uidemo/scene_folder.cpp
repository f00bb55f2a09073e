/*
 * Runs a scene inside a game folder and prepares what it needs from the command line and a
 * scenario file. RunPlainScene and RunScenarioScene check the arguments, make the paths absolute
 * and hand the drawing function to RunInGameFolder, which changes the process's current directory
 * for the length of the call. ScenarioRecords can then be called by the scene to turn scenario
 * steps into record buffers.
 */
#include "tools/uidemo/scene_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "client/shell/language_text.h"
#include "client/ui/font_cache.h"
#include "platform/engine/file.h"
#include "tools/mkgame/game_folder.h"
#include "tools/testserver/scenario.h"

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
        // `made` is set only for a generated folder, so a folder given by the caller is never
        // removed.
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
    // Stays 1 when the folder cannot be entered; the cleanup below runs either way.
    int code = 1;
    if (ec)
        std::fprintf(stderr, "uidemo: cannot enter %s\n", game.c_str());
    else
        code = scene();
    // What the scene loaded from the folder is let go first, then the old directory is restored,
    // and only then is a generated folder deleted.
    FreeLanguageText();
    g_fontCache.Clear();
    WFile::CloseAllDataFiles();
    std::filesystem::current_path(old, ec);
    if (!made.empty()) std::filesystem::remove_all(made, ec);
    return code;
}

bool ParseScenarioSceneArgs(int argc, char** argv, const char* name, ScenarioSceneArgs* args) {
    if (argc < 6 || std::strcmp(argv[4], "--scenario") != 0) {
        std::fprintf(stderr, "usage: uidemo --scene %s OUT.png --scenario FILE [--check]\n", name);
        return false;
    }
    // Paths are resolved before the scene changes directory; otherwise a relative OUT.png would
    // land in the temporary folder and be deleted with it.
    args->out = std::filesystem::absolute(argv[3]).string();
    args->scenario = std::filesystem::absolute(argv[5]).string();
    args->check = argc > 6 && std::strcmp(argv[6], "--check") == 0;
    return true;
}

std::vector<std::vector<uint8_t>> ScenarioRecords(const std::string& path, const char* command) {
    std::vector<std::vector<uint8_t>> out;
    std::vector<ScenarioStep> steps;
    std::string error;
    if (!LoadScenario(path, &steps, &error)) {
        std::fprintf(stderr, "uidemo: %s\n", error.c_str());
        return out;
    }
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const ScenarioStep& step : steps) {
        // The first argument is the record type read below, so a step without arguments is passed
        // over, as is one whose first argument is "long".
        if (step.command != command || step.args.empty() || step.args[0] == "long") continue;
        std::vector<uint8_t> payload;
        // The length byte also counts itself and the type byte, so 252 payload bytes give 254,
        // which still fits in one byte.
        if (!InGamePayload(step, now, &payload) || payload.size() > 252) {
            std::fprintf(stderr, "uidemo: %s:%d: bad ingame record\n", path.c_str(), step.line);
            continue;
        }
        std::vector<uint8_t> record(300, 0);
        // A 10-byte payload gives length 12 and fills bytes 2 to 11; the rest of the buffer stays
        // zero.
        record[0] = static_cast<uint8_t>(payload.size() + 2);
        record[1] = static_cast<uint8_t>(std::atoi(step.args[0].c_str()));
        std::copy(payload.begin(), payload.end(), record.begin() + 2);
        out.push_back(record);
    }
    return out;
}

int RunScenarioScene(int argc, char** argv, const char* name,
                     int (*draw)(const char* out, const std::string& scenario, bool check)) {
    ScenarioSceneArgs args;
    if (!ParseScenarioSceneArgs(argc, argv, name, &args)) return 2;
    // The empty name asks for a generated folder. Capturing by reference is fine because the scene
    // runs before this call returns.
    return RunInGameFolder("", [&] { return draw(args.out.c_str(), args.scenario, args.check); });
}

int RunPlainScene(int argc, char** argv, const char* name, int (*draw)(const char* out, bool check)) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: uidemo --scene %s OUT.png [--check]\n", name);
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[3]).string();
    // The flag counts only directly after the output path; another word there leaves the checks
    // off.
    const bool check = argc > 4 && std::strcmp(argv[4], "--check") == 0;
    return RunInGameFolder("", [&] { return draw(out.c_str(), check); });
}
