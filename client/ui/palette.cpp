/*
 * Tints a 256-entry palette in place by widening each entry to 8-bit components, scaling them and
 * packing them back with a cap at 255.
 */
#include "client/ui/palette.h"

namespace {

struct Rgb {
    uint32_t r, g, b;
};

Rgb Expand(uint16_t v) { return {uint32_t(v >> 8) & 0xF8, uint32_t(v >> 3) & 0xFC, uint32_t(v & 0x1F) << 3}; }

uint16_t Pack(Rgb c) {
    if (c.r > 255) c.r = 255;
    if (c.g > 255) c.g = 255;
    if (c.b > 255) c.b = 255;
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

Rgb Bytes(uint32_t colour) { return {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF}; }

}  // namespace

void TintPalette(uint16_t* palette, uint32_t colour) {
    const Rgb k = Bytes(colour);
    for (int i = 0; i < kPaletteEntries; ++i) {
        Rgb c = Expand(palette[i]);
        // A factor of 64 leaves a component as it is: 200 with 128 gives 400, which Pack caps at
        // 255.
        palette[i] = Pack({c.r * k.r / 64, c.g * k.g / 64, c.b * k.b / 64});
    }
}

void BrightenTintPalette(uint16_t* palette, uint32_t colour) {
    const Rgb k = Bytes(colour);
    for (int i = 0; i < kPaletteEntries; ++i) {
        Rgb c = Expand(palette[i]);
        if (c.r >= 50) palette[i] = Pack({c.r + 170, c.g + 170, c.b + 170});
    }
    // The red test still picks the same entries after the first pass: those brightened are now at
    // least 216, and the others were left below 50.
    for (int i = 0; i < kPaletteEntries; ++i) {
        Rgb c = Expand(palette[i]);
        if (c.r >= 50) palette[i] = Pack({c.r * k.r / 256, c.g * k.g / 256, c.b * k.b / 256});
    }
}
