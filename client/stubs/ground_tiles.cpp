// Stand-in: plain lozenges for the ground words.
#include "client/stubs/ground_tiles.h"

#include "platform/engine/shapes.h"

namespace {
// One colour per surface set (0 grass, 1 water, then greens, browns, sands, greys and waters),
// none of them black.
constexpr int kSetColours[32] = {
    0x4A6A34, 0x3A5A9A, 0x6E9A44, 0x3E6A2C, 0x8A7A4A, 0x9A8A5A, 0x7A6A3A, 0xB0A070,
    0xC0B080, 0xA09060, 0x808070, 0x909088, 0x707068, 0x5A6A7A, 0x3A5A8A, 0x2A4A7A,
    0x4A6A9A, 0x6A8AAA, 0x8AA0B0, 0x5A8A5A, 0x7AAA6A, 0x9ABA7A, 0x6A5A4A, 0x8A6A4A,
    0xAA7A5A, 0x7A4A3A, 0x5A3A2A, 0xA0A0A0, 0xC0C0C0, 0x608050, 0x507040, 0x405030};
}  // namespace

int CGroundTiles::ColourOf(int32_t word) {
    const int a = word & 31, b = (word >> 5) & 31;
    const int ca = kSetColours[a], cb = kSetColours[b];
    // A transition shows both sets: the average of their colours. The ground stays subdued
    // (no channel above 0x80) so that texts and figures stand out in front of it.
    // The variant (bits 10-15) shades it a little, so that neighbouring tiles can be told apart.
    const int shade = ((word >> 10) & 3) * 6;
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = a == b ? (ca >> shift) & 255 : (((ca >> shift) & 255) + ((cb >> shift) & 255)) / 2;
        out |= (channel * 9 / 16 + shade) << shift;
    }
    return out;
}

WLozenge* CGroundTiles::GetTile(int32_t word) const {
    if (m_onGetTile) m_onGetTile();
    return new WLozenge(RgbTo565(uint32_t(ColourOf(word))), 16);
}
