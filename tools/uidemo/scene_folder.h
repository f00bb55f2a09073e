#pragma once
// The generated game folder a demo scene draws from.
#include <functional>

// Makes a fresh game folder under /tmp (without the sample pictures), runs `draw` with it as the
// current folder, closes the packs and removes the folder again. Returns what `draw` returned,
// or 1 when the folder could not be made or entered.
int RunInFreshGameFolder(const std::function<int()>& draw);
