#pragma once
// The character packs of the game folder: whole-body player sets, weapons, mounts, monsters
// and ambient creatures, and with the layered option the body, hair, face, equipment, extra
// part, weapon and mount packs of the layered sets. Every frame names its part slot, set,
// folder, direction and frame in legible text, in a strip of its own, so that a contact sheet
// of a figure shows which file each layer came from.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkgame/game_art.h"

namespace mkgame {

// Frame size of every character picture; a part slot's strip lies at kCharStripHeight × slot.
constexpr int kCharFrameWidth = 144;
constexpr int kCharStripHeight = 12;
// Width of a part's strip, centred on the anchor: about the figure's own width.
constexpr int kCharStripWidth = 72;
constexpr int kCharFrameHeight = kCharStripHeight * 12 + 24;

// Adds the character packs to `packs`; the layered packs only when `layered`.
void AddCharacterPacks(PackSet& packs, bool layered);
// Adds only the ambient creatures (kinds 1 and 2) to "char/100.dat"; AddCharacterPacks adds
// them too.
void AddAmbientCreatures(PackSet& packs);

// A short tone as a sound file (RIFF WAVE; the sound library reads it whatever its extension).
std::vector<uint8_t> Tone(int hz, int milliseconds);

// Short sounds (loose files, relative to the game folder) of the monsters and weapon lights.
std::map<std::string, std::vector<uint8_t>> CharacterSounds();

}  // namespace mkgame
