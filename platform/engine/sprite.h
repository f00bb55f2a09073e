#pragma once
// A sprite: one frame of the game's run-length picture format, drawn through a 256-entry
// palette. The sprite binds the palette and the frame bytes without copying them: the owner
// keeps both alive as long as the sprite.
//
// Frame layout (little-endian): x offset, y offset, width, height (int32 each), then one uint32
// per row giving the row's start from the frame's start; each row is a run of codes ending with
// a 0 byte:
//   01nnnnnn + n indices     n literal pixels
//   10nnnnnn + index         n pixels of one index
//   11nnnnnn                 n transparent pixels
//   001aaaaa + index         one pixel of the index at alpha a (0-31)
//   000nnnnn + index + alpha n pixels of the index at alpha 0-255 (shadows and glows)
//   00000000                 end of the row
// The frame is drawn with its anchor at the drawing position: its top-left corner lands at
// (x - x offset, y - y offset).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/frame_tiles.h"
#include "platform/engine/object.h"

class WSprite : public WObject {
public:
    WSprite() = default;
    WSprite(const WSprite& other);
    WSprite& operator=(const WSprite& other);
    ~WSprite() override { engine_detail::WillChange(m_mark); }

    // Binds a palette of 256 pixels and a frame. `frameSize` bounds every read of the frame
    // (leave it out only for frames already checked). False when the header is unusable.
    bool Create(const WPixel* palette, const void* frame, size_t frameSize = SIZE_MAX);
    void Release() {
        engine_detail::WillChange(m_mark);
        m_palette = nullptr;
        m_frame = nullptr;
        m_width = m_height = 0;
        m_stamp = 0;
        m_rowSpans.clear();
    }

    bool IsValid() const override { return m_frame != nullptr && m_palette != nullptr; }
    int GetW() const override { return m_width; }
    int GetH() const override { return m_height; }
    int GetOffsetX() const { return m_offsetX; }
    int GetOffsetY() const { return m_offsetY; }
    // Mode 0/1 opaque pixels, 3 blended by the user value, 4 skipping magenta palette entries,
    // 5 through the palette whose address is the user value.
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    // The draw itself: through `palette` at alpha `user` (1-255), magenta left out with `key`.
    void DrawThrough(WCanvas& canvas, int x, int y, const WPixel* palette, unsigned user, bool key) const;
    WObject* Duplicate() const override;
    // True when the sprite draws a visible pixel at (x, y), measured from its anchor (the
    // drawing position).
    bool IsCover(int x, int y) const;

    const WPixel* GetPalette() const { return m_palette; }
    const uint8_t* GetFrame() const { return m_frame; }
    // How many bytes of the frame its draws read (its header, row table and rows).
    size_t FrameBytes() const;
    // The canvas whose waiting frame still reads this sprite's frame.
    WSourceMark& Mark() { return m_mark; }

private:
    const uint8_t* RowStart(int row, size_t* avail) const;
    // Finds every row's drawn columns (see m_rowSpans).
    void MeasureRows();

    const WPixel* m_palette = nullptr;
    const uint8_t* m_frame = nullptr;
    size_t m_frameSize = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_width = 0;
    int m_height = 0;
    // For each row, the columns from its first to its last pixel that can draw anything, as
    // first << 16 | end (end one past the last); 0 for a row that draws nothing. Only these
    // columns need to be covered for a row to be passed over unread.
    std::vector<uint32_t> m_rowSpans;
    // The box of the pixels it can draw, from its top-left corner: [inkLeft, inkRight) x
    // [inkTop, inkBottom) (empty when it draws nothing).
    int m_inkLeft = 0, m_inkTop = 0, m_inkRight = 0, m_inkBottom = 0;
    // The version of the frame bound (a new one for every Create).
    uint64_t m_stamp = 0;
    WSourceMark m_mark;
};
