#pragma once
// The generated pictures of the game folder, by data pack. Plain and legible: filled boxes,
// outlines and a label naming each picture; button strips show their state.
#include <map>
#include <string>

#include "tools/mkgame/pack_writer.h"

namespace mkgame {

// Pack path (relative to the game folder, e.g. "menu/share.dat") → its files.
using PackSet = std::map<std::string, PackWriter>;

// Every pack the client opens so far, with its pictures in all header forms.
PackSet BuildPacks();

// The pictures the game folder keeps outside the packs (the game screen's three item pictures,
// read before their pack is opened), by path relative to the folder.
std::map<std::string, std::vector<uint8_t>> BuildLooseArt();

// One small file of every picture form (each header form, 8, 5 and 2 stored directions, the
// mirrored-direction form, every row code), by file name; written loose as samples and used
// as the seed of the loaders' fuzz corpus.
std::map<std::string, std::vector<uint8_t>> BuildSamples();

// The receive-side banned-word list (words separated by '*', every byte inverted): the
// character creation window reads it from its pack, the game screen from
// menu/chatwnd/banstr.dat in the game folder.
std::vector<uint8_t> MaskWordList();

}  // namespace mkgame
