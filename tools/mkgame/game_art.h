#pragma once
// The generated pictures of the game folder, by data pack. Plain and legible: filled boxes,
// outlines and a label naming each picture; button strips show their state.
#include <cstdint>
#include <map>
#include <string>

#include "tools/mkgame/pack_writer.h"

namespace mkgame {

// Every cursor animation (cursor/NN.tca) carries its mode's number in a column at its right
// edge: bit b in rows 3b..3b+2 of columns kCursorCodeX..+3, white for 1, blue for 0.
constexpr int kCursorCodeX = 24, kCursorCodeRow = 3, kCursorCodeBits = 7;

// The cursor mode drawn with its point at (x, y) in a screenshot, read from that column;
// `pixel(x, y)` gives 0xRRGGBB. -1 when the column is not there (no generated cursor).
template <class Pixel>
int CursorModeInShot(const Pixel& pixel, int x, int y) {
    int mode = 0;
    for (int bit = 0; bit < kCursorCodeBits; ++bit) {
        const uint32_t p = pixel(x + kCursorCodeX + 1, y + kCursorCodeRow * bit + 1);
        const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
        if (b < 200) return -1;                    // neither white nor blue
        if (r > 200 && g > 200) mode |= 1 << bit;  // white
        else if (r > 100 || g > 100) return -1;    // not the palette's blue either
    }
    return mode;
}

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
