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

// The screen effects and the seasonal scene: perform animations whose frames are plain colours
// with their numbers written in them and a speed track that changes two frames' times
// ("perform.dat"), the falling event animation ("char/99.dat"), the particle pack with its
// counter file, particle images and crossing animations ("menu/particle.dat"), and map 104,
// where the seasonal scene plays.
//
// A screen effect of four frames with a speed track ("perform/spd_track/7001.dat": frame 1
// lasts 600 ms and frame 3 50 ms; marks naming frames 9 and -1 are there too).
constexpr int32_t kScreenEffectId = 7001;
constexpr int kScreenEffectFrames = 4;
// A screen effect of three frames without a speed track.
constexpr int32_t kPlainScreenEffectId = 7002;
constexpr int kPlainScreenEffectFrames = 3;
// The frames are 60 x 60, anchored at their centre.
constexpr int kScreenEffectSize = 60;
// The palette index that fills frame `frame` of the two effects.
int32_t ScreenEffectFrameColour(int32_t id, int frame);
// The falling event animation: eight directions of twenty frames, filled with this colour.
constexpr int kEventEffectFrames = 20;
int32_t EventEffectColour();
// The particle images (three, numbers 0-2) and the crossing animations are filled with these.
int32_t ParticleColour();
int32_t CrossingColour();
constexpr int kCrossingWidth = 120, kCrossingHeight = 60;

void AddScreenEffectArt(PackSet& packs);
// Loose files (relative to the game folder): the event music.
std::map<std::string, std::vector<uint8_t>> ScreenEffectFiles();

}  // namespace mkgame
