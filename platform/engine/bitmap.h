#pragma once
// Bitmaps: plain 5-6-5 pictures (also usable as a drawing target), and pictures with an
// 8-bit alpha channel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/canvas.h"

// A picture of 5-6-5 pixels. Drawn onto a canvas with its top-left corner at the set position:
// mode 0 opaque, 3 blended with the user value as alpha, 4 without magenta pixels.
// Being a canvas, it can also be drawn on (front to back, like any canvas).
class WBitmap : public WCanvas {
public:
    WBitmap() = default;
    WBitmap(int width, int height) { Create(width, height); }

    // Fills every pixel (covered or not) and uncovers it, ready to be drawn on again.
    void Clear(WPixel pixel);
    // Decodes .jpg or .bmp bytes (also .png). True on success; the old picture stays on failure.
    bool Load(const void* bytes, size_t size);
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    // The draw itself at one alpha (1-255), magenta left out with `key`.
    void DrawAt(WCanvas& canvas, int x, int y, unsigned alpha, bool key) const;
    WObject* Duplicate() const override;
};

// A picture with one alpha byte per pixel (0 transparent - 255 opaque). Mode 3 multiplies the
// pixel alpha by the user value.
class WAlphaBitmap : public WBitmap {
public:
    WAlphaBitmap() = default;

    bool Create(int width, int height);
    // Cuts the rectangle (x, y, width, height) of `source` into this bitmap; parts outside the
    // source are transparent. False for a bad size.
    bool Create(const WAlphaBitmap& source, int x, int y, int width, int height);
    // Decodes an uncompressed or run-length TGA of 16, 24 or 32 bits. True on success.
    bool LoadTGA(const void* bytes, size_t size);
    uint8_t* ChannelLine(int row) { Changing(); return m_alpha.data() + size_t(row) * m_width; }
    const uint8_t* ChannelLine(int row) const { return m_alpha.data() + size_t(row) * m_width; }
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    // The draw itself, every pixel's alpha scaled by `user` (1-255), magenta left out with `key`.
    void DrawAt(WCanvas& canvas, int x, int y, unsigned user, bool key) const;
    WObject* Duplicate() const override;

protected:
    const uint8_t* ExtraContent(size_t* bytes) const override {
        *bytes = m_alpha.size();
        return m_alpha.data();
    }

private:
    std::vector<uint8_t> m_alpha;
};
