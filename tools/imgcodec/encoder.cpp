/*
 * Packs pictures into run-coded frames and wraps finished frames in the three container files. A
 * frame's row offsets count from its own start, so the same bytes fit any container. The
 * containers add a header, a 256-colour palette and, where there can be several frames, a table of
 * offsets counted from the palette's start. Tables are reserved first and filled in as the data
 * behind them is appended.
 */
#include "tools/imgcodec/encoder.h"

#include <algorithm>
#include <cstring>

namespace imgcodec {

namespace {

void Put16(Bytes& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Overwrites four bytes that must already exist.
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Takes 512 bytes whatever the palette's size: missing colours become 0, those past 256 are
// dropped.
void PutPalette(Bytes& b, const std::vector<uint16_t>& palette) {
    for (size_t i = 0; i < 256; ++i) Put16(b, i < palette.size() ? palette[i] : 0);
}

// Writes a row as a chain of codes ended by a zero byte. A code's top bits tell its kind, and in
// all kinds but the engine pixel the low bits hold a length. Longer stretches are split: with
// minRun 3, 64 equal indices become a run of 63 and a literal of one.
void EncodeRow(const IndexedImage& img, int y, const FrameOptions& opt, Bytes& out) {
    const int w = img.Width();
    int end = w;
    // A wholly transparent row is then the closing zero alone.
    if (!opt.explicitTail)
        while (end > 0 && img.At(end - 1, y) == kTransparent) --end;
    int x = 0;
    while (x < end) {
        const int32_t v = img.At(x, y);
        int same = 1;
        while (x + same < end && img.At(x + same, y) == v) ++same;
        if (v == kTransparent) {
            const int n = std::min(same, 63);
            out.push_back(uint8_t(0xC0 | n));
            x += n;
        } else if (IsEnginePixel(v)) {
            out.push_back(uint8_t(0x20 | ((v >> 8) & 0x1F)));
            out.push_back(uint8_t(v));
            x += 1;
        } else if (IsEngineRun(v)) {
            // The top bits stay zero for this kind; n is at least 1, so the code cannot be taken
            // for the row's end.
            const int n = std::min(same, 31);
            out.push_back(uint8_t(n));
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(v));
            x += n;
        } else if (same >= opt.minRun) {
            const int n = std::min(same, 63);
            out.push_back(uint8_t(0x80 | n));
            out.push_back(uint8_t(v));
            x += n;
        } else {
            // Literal: gather indices until a long enough run or another kind starts.
            int n = 0;
            // Kept as an index because the pushes below may move the buffer.
            const size_t codeAt = out.size();
            out.push_back(0x40);
            // With minRun 3, the indices 5 5 7 7 7 become 0x42 5 5, then 0x83 7.
            while (x < end && n < 63) {
                const int32_t u = img.At(x, y);
                if (u == kTransparent || IsEnginePixel(u) || IsEngineRun(u)) break;
                int run = 1;
                while (x + run < end && img.At(x + run, y) == u) ++run;
                if (run >= opt.minRun && n > 0) break;
                out.push_back(uint8_t(u));
                ++n;
                ++x;
            }
            out[codeAt] = uint8_t(0x40 | n);
        }
    }
    out.push_back(0);
}

}  // namespace

Bytes EncodeFrame(const IndexedImage& image, const FrameOptions& options) {
    Bytes out;
    Put32(out, uint32_t(options.offsetX));
    Put32(out, uint32_t(options.offsetY));
    Put32(out, uint32_t(image.Width()));
    Put32(out, uint32_t(image.Height()));
    const size_t table = out.size();
    out.resize(out.size() + 4 * size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        // In a frame of two rows, 16 header bytes and 8 of table put the first row at 24.
        Set32(out, table + 4 * size_t(y), uint32_t(out.size()));
        EncodeRow(image, y, options, out);
    }
    return out;
}

Bytes WriteTcb(const std::vector<uint16_t>& palette, const Bytes& frame, const TcbHeader& h) {
    Bytes out;
    const char* magic = h.plus ? "TCB+" : "TCB ";
    out.insert(out.end(), magic, magic + 4);
    if (h.plus) {
        Put16(out, h.width);
        Put16(out, h.height);
        Put16(out, h.offsetX);
        Put16(out, h.offsetY);
    }
    PutPalette(out, palette);
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

Bytes WriteTca(const std::vector<uint16_t>& palette, const std::vector<Bytes>& frames, const TcaHeader& h) {
    Bytes out;
    const char* magic = h.plus ? "TCA+" : "TCA ";
    out.insert(out.end(), magic, magic + 4);
    Put16(out, int(frames.size()));
    if (h.plus) {
        Put16(out, h.width);
        Put16(out, h.height);
        Put16(out, h.offsetX);
        Put16(out, h.offsetY);
        Put16(out, h.extra);
    } else {
        Put16(out, 0);
    }
    const size_t paletteStart = out.size();
    PutPalette(out, palette);
    const size_t table = out.size();
    out.resize(out.size() + 4 * frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // With two frames the first offset is 520, 512 for the palette and 8 for the table, in
        // either header form.
        Set32(out, table + 4 * i, uint32_t(out.size() - paletteStart));
        out.insert(out.end(), frames[i].begin(), frames[i].end());
    }
    return out;
}

Bytes WriteTcp(const std::vector<uint16_t>& palette, const std::vector<Bytes>& storedFrames, const TcpHeader& h) {
    Bytes out = {'T', 'C', 'P', uint8_t(h.kind)};
    Put16(out, h.directions);
    Put16(out, h.framesPerDirection);
    Put16(out, h.value3);
    Put16(out, h.value4);
    if (h.kind != ' ') {
        Put16(out, h.offsetX);
        Put16(out, h.offsetY);
        Put16(out, h.extra);
        Put16(out, 0);
    }
    const size_t paletteStart = out.size();
    PutPalette(out, palette);
    const size_t s = size_t(std::max<int>(0, h.directions));
    const size_t f = size_t(std::max<int>(0, h.framesPerDirection));
    const size_t table = out.size();
    out.resize(out.size() + 4 * s * f);
    size_t next = 0;  // next frame of storedFrames
    for (size_t dir = 0; dir < s; ++dir) {
        // A direction past the end of mirrorOf counts as stored.
        const int mirror = h.kind == '#' && dir < h.mirrorOf.size() ? h.mirrorOf[dir] : -1;
        for (size_t k = 0; k < f; ++k) {
            if (mirror >= 0) {
                // Each entry of a mirrored direction holds the top bit and the source direction,
                // not an offset: mirroring 3 gives 0x80000003. No stored frame is used up, so
                // `next` stays in step.
                Set32(out, table + 4 * (dir * f + k), 0x80000000u | uint32_t(mirror));
                continue;
            }
            Set32(out, table + 4 * (dir * f + k), uint32_t(out.size() - paletteStart));
            if (next < storedFrames.size()) {
                out.insert(out.end(), storedFrames[next].begin(), storedFrames[next].end());
                ++next;
            }
        }
    }
    return out;
}

}  // namespace imgcodec
