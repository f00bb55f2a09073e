#pragma once
// The perform animations of the game folder (perform.dat): the fallback "perform/1.tca", the
// ids the client gives a fixed meaning (task marks, darts, facing effects, the ground items'
// shimmer), demonstration ids, and the twelve preloaded directional effects (.tcp); the
// signature-box and stall-board pictures; item pictures of the special ground items; and the
// short effect sounds "music/pf/<id>.ogg". Every frame carries its file's name and frame number.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkgame/game_art.h"

namespace mkgame {

// Perform ids written as plain frame sets beside the fixed ones, for demonstrations and tests.
extern const int32_t kDemoPerformIds[6];

void AddPerformArt(PackSet& packs);
// Loose sound files (relative to the game folder).
std::map<std::string, std::vector<uint8_t>> PerformSounds();

}  // namespace mkgame
