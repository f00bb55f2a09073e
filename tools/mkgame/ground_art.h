#pragma once
// The ground of the game folder: surface textures (loose BMP files surface/tile/NN.bmp and
// NNMM.bmp, one flat colour per lozenge with its variant number written in it), the surface
// animation packs surface/NN.dat with the fallback surface/00/00.tca, the map object packs
// object/NN.dat (three digits from group 100), object/obj.txt and object/chkobj.dat, and the
// large test map map/080.
//
// Colours are exact in 5-6-5 (red and blue multiples of 8, green of 4), so that a probe of a
// drawn lozenge finds the colour given here, and never black (the ground beyond a map is).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkgame/game_art.h"
#include "tools/mkgame/map_pack.h"

namespace mkgame {

// Where a probe inside a lozenge's 64 x 32 box stays clear of the number written in it.
constexpr int kLozengeProbeX = 14, kLozengeProbeY = 16;

// The colour (0xRRGGBB) of lozenge `variant` of the plain texture of tile `tile` (1..32), of
// its variant texture, and of the transition texture from tile a to tile b.
uint32_t PlainColour(int tile, int variant);
uint32_t VariantColour(int tile, int variant);
uint32_t TransitionColour(int a, int b, int variant);
// The colour of the numbers written in the lozenges of that colour.
uint32_t InkColour(uint32_t colour);

// BMP files of the three kinds of texture (192 x 95, 384 x 159, 384 x 191).
std::vector<uint8_t> PlainTexture(int tile);
std::vector<uint8_t> VariantTexture(int tile);
std::vector<uint8_t> TransitionTexture(int a, int b);

// A BMP of one colour.
std::vector<uint8_t> FlatBmp(int width, int height, uint32_t colour);

// The textures the game folder holds, by path relative to the folder (surface/tile/...).
std::map<std::string, std::vector<uint8_t>> GroundTextures();

// The surface animations and the map object images, in their packs.
void AddGroundPacks(PackSet& packs);
// The animated water: tile 2 with set 20 (pack surface/02.dat), frames of these colours.
constexpr int kAnimatedWaterSet = 20;
uint32_t WaterFrameColour(int frame);
constexpr int kWaterFrames = 4;

// Map objects: group 1 images 1-3 are flat (obj.txt), group 2 image 1 a tree and group 100
// image 1 a house stand. The colour of flat image i.
uint32_t FlatObjectColour(int image);
// object/obj.txt and object/chkobj.dat as a size rebuild writes them for the packs above.
std::string FlatObjectList();
std::vector<uint8_t> ObjectSizeFile();
// The size file the game folder ships: the one above plus a size for group 2 image 2, whose
// picture is in no pack (an object of it leaves the map when the ground first reaches it).
constexpr int kTreeGroup = 2, kTreeImage = 1, kMissingObjectImage = 2;
uint32_t TreeColour();
std::vector<uint8_t> GameObjectSizeFile();

// The test map map/080 (files map/080/080.*): 180 x 166 tiles around the start cell
// (203, 99), which lies on tile (143, 161) near the map's last row: grass, variant grass, sand,
// a transition strip, a pond of animated water far from the start, and flat and standing
// objects.
constexpr int kCheckMapWidth = 180, kCheckMapHeight = 166;
MapPackSpec CheckMap();

}  // namespace mkgame
