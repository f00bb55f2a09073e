#pragma once
// Writes the two other picture formats the client reads through the engine: 24-bit BMP files
// and baseline JPEG files. The JPEG keeps one colour per 8 x 8 block (each block's mean): plain
// generated art survives it, and the encoder stays small.
#include <cstdint>
#include <vector>

#include "tools/imgcodec/indexed_image.h"

namespace imgcodec {

// Transparent pixels are written black.
std::vector<uint8_t> WriteBmp(const IndexedImage& image);
// The size is rounded down to whole 8 x 8 blocks (at least one).
std::vector<uint8_t> WriteJpeg(const IndexedImage& image);

}  // namespace imgcodec
