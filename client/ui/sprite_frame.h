#pragma once
// The sprite frame: the run-coded 8-bit picture inside every .tcb, .tca and .tcp file.
//
// Layout (little-endian): x offset, y offset, width, height (int32 each), a table of
// `height` row starts (uint32, from the start of the frame), then the rows. A row is a
// sequence of codes ending in a 0 byte; the top two bits of a code give its kind:
//   01nnnnnn + n indices   n literal palette indices
//   10nnnnnn + index       n pixels of one index
//   11nnnnnn               n transparent pixels
//   001xxxxx + 1 byte      one pixel drawn by the engine from both values
//   000nnnnn + 2 bytes     n pixels (n >= 1) drawn by the engine from both bytes
//   00000000               end of the row
// Pixels after a row's last code are transparent.
//
// Everything here reads frames that come from files: every function takes the size of
// the buffer and refuses a frame whose header, row table or codes leave it, or whose row
// covers more pixels than the frame is wide.
#include <cstddef>
#include <cstdint>
#include <vector>

// What every image loader returns for a file it cannot use ("ELFr" read as a number).
constexpr int kImageLoadError = 0x72464C45;

constexpr size_t kSpriteFrameHeaderSize = 16;
// Largest width, height and (absolute) anchor offset a frame may have. Holders keep sizes and
// offsets in 16 bits, and drawing adds offsets to positions: larger values are refused.
constexpr int32_t kSpriteFrameMaxExtent = 32767;
// Limits of the mirroring work area: rows per frame and bytes per built row.
constexpr int kMirrorMaxRows = 1024;
constexpr size_t kMirrorRowBytes = 2048;

struct SpriteFrameHeader {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Row code kinds, by the top bits of the code byte.
enum class SpriteCode : uint8_t { End, EngineRun, EnginePixel, Literal, Run, Transparent };
SpriteCode ClassifySpriteCode(uint8_t code);

// Reads the 16-byte header; false when the buffer is shorter.
bool ReadSpriteFrameHeader(const uint8_t* frame, size_t size, SpriteFrameHeader* header);

// Checks a whole frame: header within limits, row table and every row inside `size` bytes,
// each row ending in a 0 byte and covering at most `width` pixels. Fills `header` when given.
bool CheckSpriteFrame(const uint8_t* frame, size_t size, SpriteFrameHeader* header = nullptr);

// One decoded pixel. `Index` carries a palette index in `a`; the two engine forms carry
// their code's low bits in `a` and the following byte(s) in `b` and `c`.
struct SpriteFramePixel {
    enum Kind : uint8_t { Transparent, Index, EnginePixel, EngineRun } kind = Transparent;
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t c = 0;
};

// Decodes a checked frame into width × height pixels, row after row. False (and nothing
// decoded) when the frame does not pass `CheckSpriteFrame`.
bool DecodeSpriteFrame(const uint8_t* frame, size_t size, SpriteFrameHeader* header,
                       std::vector<SpriteFramePixel>* pixels);

// A horizontally mirrored copy of a frame: x offset becomes width − x offset; each row's
// codes are reversed (a literal's indices too), leading transparent codes are dropped and
// the uncovered rest of the row becomes explicit transparent codes in front. The caller
// owns the returned buffer (delete[]); its size goes to `mirroredSize`. Null when the
// frame fails the checks, has more than 1,024 rows, or a built row would pass 2,048 bytes.
uint8_t* MirrorSpriteFrame(const uint8_t* frame, size_t frameSize, size_t* mirroredSize);
