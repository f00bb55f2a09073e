#pragma once
// A recording of the frames a window presents, draw by draw (not for game code): the debug
// switch TOVARIN_RECORD_FRAMES=FILE (environment) writes every draw of the frames the
// application's window presents, with what each draw draws from, each frame's end and each
// present. Read back (FrameRecordReader), the frames can be composed again elsewhere: a person
// looking into a picture, or a test composing a session both ways, by tiles and every draw anew.
//
// The file: "tovarin frames 1\n", then events, each a letter and its fields (native order):
//   'C' i32 width, height                the canvas presented (its size)
//   'S' u32 slot, u8 kind, content       a source's content, new or changed: the draws of that
//                                        slot that follow draw from it (a slot stands for one
//                                        object of the program: it changes, it is not replaced)
//   'B' u32 blob, u32 size, bytes        bytes a draw copies (a palette, a rewritten glyph)
//   'D' DrawKey, u32 slot, u32 blob      a draw (slot and blob ~0u where it has none)
//   'R'                                  a draw the same as the draw at its place the frame before
//   'E' u16 background                   the frame ends (WCanvas::Clear)
//   'P' i32 ox, oy, dx, dy, w, h, aw, ah  a present: w x h canvas pixels from (ox, oy) at (dx, dy)
//                                        of the window's area of aw x ah
//   'W' i32 width, height, pixels, cover  the canvas as it stands after a direct write to it
// A source's content by kind: a sprite's frame bytes (u32 size, bytes); a canvas's, bitmap's or
// alpha bitmap's i32 width, height, u8 finished, its pixels, its coverage (when not finished) and
// its alpha channel (an alpha bitmap's); a glyph's i32 width, height, left, top and bytes; a text
// strip's saved form (u32 size, bytes); a lozenge's i32 half height, u8 cut, and its pixels when
// cut.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/frame_tiles.h"

class WCanvas;
class WLozenge;

namespace engine_detail {

class FrameRecorder {
public:
    // The recorder of the application's window, when the switch names a file (opened at the
    // first call); null otherwise.
    static FrameRecorder* ForApplication();
    explicit FrameRecorder(FILE* file);
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    void Canvas(const WCanvas& canvas);
    // A draw as the canvas keeps it: the `bytes` bytes it copied (its palette, a glyph's bytes) at
    // `data`, the lozenge it keeps.
    void Draw(const TileDraw& d, const uint8_t* data, uint32_t bytes, const WLozenge* lozenge);
    void End(WPixel background);
    void Present(int ox, int oy, int dx, int dy, int width, int height, int areaWidth, int areaHeight);
    // The canvas was written to directly: its pixels go with the next event.
    void Written(const WCanvas& canvas) { m_written = &canvas; }

private:
    void Put(const void* bytes, size_t size) { std::fwrite(bytes, 1, size, m_file); }
    template <class T>
    void Put(const T& value) { Put(&value, sizeof value); }
    void Snapshot();
    uint32_t Slot(const TileDraw& d, const WLozenge* lozenge);
    uint32_t Blob(const uint8_t* data, uint32_t size);

    FILE* m_file;
    const WCanvas* m_written = nullptr;
    // Slots by the object they stand for (by kind), with the version of the content last written.
    std::map<std::pair<int, uintptr_t>, std::pair<uint32_t, uint64_t>> m_slots;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_blobsByHash;
    std::vector<std::vector<uint8_t>> m_blobs;
    // The draws of the frame before and of this one, for 'R'.
    struct Recorded {
        DrawKey key;
        uint32_t slot, blob;
    };
    std::vector<Recorded> m_before, m_now;
};

// Reads a recording event by event.
class FrameRecordReader {
public:
    bool Open(const std::string& path);
    enum class Event { kEnd, kCanvas, kSource, kBlob, kDraw, kFrameEnd, kPresent, kWritten, kBad };
    Event Next();
    // The fields of the event just read.
    int width = 0, height = 0;
    uint32_t slot = 0, blob = 0;
    uint8_t kind = 0;
    std::vector<uint8_t> content;  // a source's content or a blob's bytes, as written
    DrawKey key;
    WPixel background = 0;
    int present[8] = {};
    std::vector<WPixel> pixels;
    std::vector<uint8_t> cover;

private:
    bool Get(void* bytes, size_t size);
    template <class T>
    bool Get(T& value) { return Get(&value, sizeof value); }
    std::vector<uint8_t> m_data;
    size_t m_at = 0;
    struct Recorded {
        DrawKey key;
        uint32_t slot, blob;
    };
    std::vector<Recorded> m_before, m_now;
};

}  // namespace engine_detail
