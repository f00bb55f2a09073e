#pragma once
// The generated pictures of the game folder, by data pack. Plain and legible: filled boxes,
// outlines and a label naming each picture; button strips show their state.
#include <cstdint>
#include <map>
#include <string>

#include "tools/mkgame/pack_writer.h"

namespace mkgame {

// Every cursor animation (cursor/NN.tca) carries its mode's number in its own arrow, whose tip
// (black) is the pointer's point: bit b in row kCursorCodeTop + b of the arrow's left column, blue
// for 1 and the arrow's colour (white, cyan or yellow) for 0.
constexpr int kCursorCodeTop = 2, kCursorCodeBits = 7;

// The cursor mode drawn with its point at (x, y) in a screenshot, read from the arrow;
// `pixel(x, y)` gives 0xRRGGBB. -1 when no generated arrow is there.
template <class Pixel>
int CursorModeInShot(const Pixel& pixel, int x, int y) {
    const uint32_t tip = pixel(x, y);
    if ((tip >> 16 & 255) > 60 || (tip >> 8 & 255) > 60 || (tip & 255) > 60) return -1;
    int mode = 0;
    for (int bit = 0; bit < kCursorCodeBits; ++bit) {
        const uint32_t p = pixel(x, y + kCursorCodeTop + bit);
        const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
        if (b > 200 && r < 100 && g < 100) mode |= 1 << bit;      // blue
        else if (g < 200 || (r < 200 && b < 200)) return -1;      // neither white, cyan nor yellow
    }
    return mode;
}

// A cursor animation's frames carry their number in the arrow as well: bit b in row
// kCursorFrameTop + b of the arrow's second column, blue for 1, so that a screenshot tells the
// frames apart while nothing outside the arrow changes from frame to frame.
constexpr int kCursorFrameTop = 10, kCursorFrameBits = 2;

// The frame of the cursor animation drawn with its point at (x, y), read from the arrow; -1
// when no generated arrow is there.
template <class Pixel>
int CursorFrameInShot(const Pixel& pixel, int x, int y) {
    if (CursorModeInShot(pixel, x, y) < 0) return -1;
    int frame = 0;
    for (int bit = 0; bit < kCursorFrameBits; ++bit) {
        const uint32_t p = pixel(x + 1, y + kCursorFrameTop + bit);
        const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
        if (b > 200 && r < 100 && g < 100) frame |= 1 << bit;
        else if (g < 200 || (r < 200 && b < 200)) return -1;
    }
    return frame;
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
