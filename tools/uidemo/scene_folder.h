#pragma once
// What the UI demo's scenes share: the game folder a scene runs in (the given one, or a fresh
// generated one without the sample pictures, removed afterwards), and for the scenes filled from
// a test-server scenario their command line and the scenario's "ingame" records.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Runs `scene` (returning an exit code) in the game folder `given`, or in a generated one when
// `given` is empty, with the folder as the current directory, as the client does. Afterwards the
// language text, the cached fonts and the packs are closed. Returns the scene's code, or 1 when
// the folder cannot be made or entered.
int RunInGameFolder(const std::string& given, const std::function<int()>& scene);

// A plain scene's whole run: "uidemo --scene NAME OUT.png [--check]", then `draw(out, check)`
// in a generated game folder; 2 after a usage error, else what `draw` returns.
int RunPlainScene(int argc, char** argv, const char* name, int (*draw)(const char* out, bool check));

// "uidemo --scene NAME OUT.png --scenario FILE [--check]"; false (usage printed) otherwise.
struct ScenarioSceneArgs {
    std::string out;
    std::string scenario;
    bool check = false;
};
bool ParseScenarioSceneArgs(int argc, char** argv, const char* name, ScenarioSceneArgs* args);

// A scenario scene's whole run: its arguments, then `draw(out, scenario, check)` in a generated
// game folder; 2 after a usage error, else what `draw` returns.
int RunScenarioScene(int argc, char** argv, const char* name,
                     int (*draw)(const char* out, const std::string& scenario, bool check));

// The "ingame" records of a scenario, as the test server sends them after the hero enters the
// game: each a 300-byte record buffer with its length byte and type filled in. A scenario that
// cannot be read, or a record that cannot be built, is reported and left out. With `command`
// "reply" the short records the server answers client lines with, instead.
std::vector<std::vector<uint8_t>> ScenarioRecords(const std::string& path, const char* command = "ingame");
