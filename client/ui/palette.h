#pragma once
// Palette helpers: 256 entries of RGB 5-6-5, changed in place. Nothing in the client calls
// them; they are kept for tools and for effects that may want tinted copies of a palette.
#include <cstdint>

constexpr int kPaletteEntries = 256;
constexpr int kPaletteBytes = 512;

// Each component × the matching byte of `colour` (0xRRGGBB) / 64, capped at 255.
void TintPalette(uint16_t* palette, uint32_t colour);
// For entries whose red is at least 50: each component + 170 (capped), then × the matching
// byte of `colour` / 256. Other entries stay.
void BrightenTintPalette(uint16_t* palette, uint32_t colour);

// Packs 0xRRGGBB into RGB 5-6-5, as the engine boundary does.
inline uint16_t Rgb565(uint32_t c) {
    return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
