#pragma once
// Readers of the three picture files (.tcb still image, .tca frame set, .tcp frame set in
// directions). They check a whole file before anything is taken from it: every count,
// offset and size against the file's length, every frame with `CheckSpriteFrame`, the
// mirror sources of a "TCP#" file. The holders (`CPicture`, `CAnimation`,
// `CDirAnimation`) then copy what a reader found; a file that fails any check yields
// `kImageLoadError` and leaves the holder as it was.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/sprite_frame.h"

constexpr size_t kPaletteSize = 512;

// Opens `path` through the engine's file layer and hands `read` (a holder's loader of bytes)
// the bytes it reads: from `skip` on, `size` bytes (the rest of the file when size is 0, never
// past its end). Returns what `read` returns, or kImageLoadError when the file cannot be opened
// or skip and size do not fit it.
int ReadImageFile(const char* path, int skip, int size, const std::function<int(const uint8_t*, size_t)>& read);

// A still picture: palette and one frame, `dataSize` bytes from `dataStart`.
struct TcbFile {
    bool plus = false;  // "TCB+": the header's size fields are kept
    int16_t width = 0, height = 0, offsetX = 0, offsetY = 0;
    size_t dataStart = 0;
    size_t dataSize = 0;
    SpriteFrameHeader frame;
};
int ReadTcbFile(const uint8_t* bytes, size_t size, TcbFile* out);

// A frame set: the palette at `paletteStart`, then the offset table, then the frames.
// Frame i starts `offsets[i]` bytes after the palette's start.
struct TcaFile {
    bool plus = false;
    bool headerOnly = false;  // "TCA+" read without frames
    int16_t frameCount = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, extra = 0;
    size_t paletteStart = 0;
    size_t bodySize = 0;  // bytes from the palette's start to the end of the file
    std::vector<uint32_t> offsets;
    SpriteFrameHeader firstFrame;
};
int ReadTcaFile(const uint8_t* bytes, size_t size, bool withFrames, TcaFile* out);

// How one of the eight (or D) shown directions gets its frames.
struct TcpDirectionSource {
    enum Kind : uint8_t { Stored, Copy, Mirror } kind = Stored;
    int index = 0;  // Stored: stored direction; Copy and Mirror: shown direction
};

// A directional frame set. Stored frame (s, k) lies at `frames[s × F + k]` (start in the
// file and length); directions mirrored in a "TCP#" file have no stored frames.
struct TcpFile {
    char kind = ' ';  // ' ', '+' or '#'
    int16_t directionsInFile = 0, framesPerDirection = 0, value3 = 0, value4 = 0;
    int16_t offsetX = 0, offsetY = 0, extra = 0;
    int directions = 0;        // shown directions: 8 when the file stores 5 or 2
    int storedDirections = 0;  // S
    size_t paletteStart = 0;
    struct Span {
        size_t start = 0;
        size_t size = 0;
    };
    std::vector<Span> frames;
    std::vector<TcpDirectionSource> sources;  // one per shown direction
    SpriteFrameHeader firstFrame;
};
int ReadTcpFile(const uint8_t* bytes, size_t size, TcpFile* out);

// One frame buffer of a directional animation, owned.
struct TcpFrameBuffer {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// Builds the shown directions × frames buffers of a read .tcp file (frame k of direction d at
// d × F + k): stored frames and copies first, then the mirror images in ascending direction
// order. False (and nothing built) when a mirror image cannot be made.
bool BuildTcpFrames(const uint8_t* bytes, const TcpFile& file, std::vector<TcpFrameBuffer>* frames);
