#pragma once
// Writes 32-bit uncompressed TGA files (top-down rows, 8 alpha bits): the backgrounds that
// the client loads as alpha bitmaps.
#include <cstdint>
#include <vector>

#include "tools/imgcodec/indexed_image.h"

namespace imgcodec {

// Pixels in the standard palette's colours; transparent pixels get alpha 0, the rest
// `alpha`. The engine-drawn forms are written as their palette index.
std::vector<uint8_t> WriteTga(const IndexedImage& image, uint8_t alpha = 255);

}  // namespace imgcodec
