#pragma once
// The game folder a demo scene runs in: the given one, or a fresh generated one (without the
// sample pictures) that is removed afterwards. The scene runs with the folder as the current
// directory, as the client does.
#include <functional>
#include <string>

// Runs `scene` (returning an exit code) in the game folder `given`, or in a generated one when
// `given` is empty, and closes the packs afterwards. Returns the scene's code, or 1 when the
// folder cannot be made or entered.
int RunInGameFolder(const std::string& given, const std::function<int()>& scene);
