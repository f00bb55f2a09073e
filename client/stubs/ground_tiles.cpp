// Stand-in: plain lozenges for the ground words.
#include "client/stubs/ground_tiles.h"

#include "platform/engine/shapes.h"

namespace {
// One colour per surface set: greens, browns, sands, greys and waters, none of them black.
constexpr int kSetColours[32] = {
    0x4A7A34, 0x5C8A3C, 0x6E9A44, 0x3E6A2C, 0x8A7A4A, 0x9A8A5A, 0x7A6A3A, 0xB0A070,
    0xC0B080, 0xA09060, 0x808070, 0x909088, 0x707068, 0x5A6A7A, 0x3A5A8A, 0x2A4A7A,
    0x4A6A9A, 0x6A8AAA, 0x8AA0B0, 0x5A8A5A, 0x7AAA6A, 0x9ABA7A, 0x6A5A4A, 0x8A6A4A,
    0xAA7A5A, 0x7A4A3A, 0x5A3A2A, 0xA0A0A0, 0xC0C0C0, 0x608050, 0x507040, 0x405030};
}  // namespace

int CGroundTiles::ColourOf(int32_t word) {
    const int a = word & 31, b = (word >> 5) & 31;
    const int ca = kSetColours[a], cb = kSetColours[b];
    if (a == b) return ca;
    // A transition shows both sets: the average of their colours.
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) out |= ((((ca >> shift) & 255) + ((cb >> shift) & 255)) / 2) << shift;
    return out;
}

WLozenge* CGroundTiles::GetTile(int32_t word) const {
    if (m_onGetTile) m_onGetTile();
    return new WLozenge(RgbTo565(uint32_t(ColourOf(word))), 16);
}
