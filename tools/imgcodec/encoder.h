#pragma once
// Writes pictures in the client's formats: the run-coded sprite frame and the .tcb, .tca
// and .tcp files around it (every header form, stored direction counts 5 and 2, and the
// "TCP#" form with mirrored directions).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/imgcodec/indexed_image.h"

namespace imgcodec {

using Bytes = std::vector<uint8_t>;

struct FrameOptions {
    int offsetX = 0;
    int offsetY = 0;
    // Equal indices of at least this many pixels become a run code; shorter stretches go
    // into literal codes. 1 makes every stretch a run, a large value only literals.
    int minRun = 3;
    // Write transparent codes for a row's transparent tail too (normally left implicit).
    bool explicitTail = false;
};

Bytes EncodeFrame(const IndexedImage& image, const FrameOptions& options = {});

struct TcbHeader {
    bool plus = false;  // "TCB+" with the four size fields below
    int16_t width = 0, height = 0, offsetX = 0, offsetY = 0;
};
Bytes WriteTcb(const std::vector<uint16_t>& palette, const Bytes& frame, const TcbHeader& header = {});

struct TcaHeader {
    bool plus = false;  // "TCA+" with the five fields below
    int16_t width = 0, height = 0, offsetX = 0, offsetY = 0, extra = 0;
};
Bytes WriteTca(const std::vector<uint16_t>& palette, const std::vector<Bytes>& frames, const TcaHeader& header = {});

struct TcpHeader {
    char kind = ' ';  // ' ', '+' or '#'
    int16_t directions = 8;  // 5 and 2 store 5 or 2 directions that the reader widens to 8
    int16_t framesPerDirection = 1;
    int16_t value3 = 0, value4 = 0, offsetX = 0, offsetY = 0, extra = 0;
    // "TCP#" only: per direction, -1 when it is stored, else the direction it mirrors.
    std::vector<int> mirrorOf;
};
// `storedFrames` holds framesPerDirection frames for each stored direction in order; a
// mirrored direction of a "TCP#" file has no frames in it.
Bytes WriteTcp(const std::vector<uint16_t>& palette, const std::vector<Bytes>& storedFrames, const TcpHeader& header);

}  // namespace imgcodec
