#pragma once
// Simple drawables: lines, filled boxes and lozenges (the 2:1 diamonds of the ground tiles).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/object.h"

class WBitmap;

// A one-pixel line from the drawing position to the position plus (dx, dy).
class WLine : public WObject {
public:
    WLine() = default;
    WLine(int dx, int dy, WPixel colour) : m_dx(dx), m_dy(dy), m_colour(colour) {}
    void Size(int dx, int dy) { m_dx = dx; m_dy = dy; }
    void Color(WPixel colour) { m_colour = colour; }
    WPixel GetColor() const { return m_colour; }
    bool IsValid() const override { return true; }
    int GetW() const override { return m_dx < 0 ? -m_dx : m_dx; }
    int GetH() const override { return m_dy < 0 ? -m_dy : m_dy; }
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    WObject* Duplicate() const override { return new WLine(*this); }

private:
    int m_dx = 0;
    int m_dy = 0;
    WPixel m_colour = 0;
};

// A filled box with its top-left corner at the drawing position.
class WBox : public WObject {
public:
    WBox() = default;
    WBox(int width, int height, WPixel colour) : m_width(width), m_height(height), m_colour(colour) {}
    void Size(int width, int height) { m_width = width; m_height = height; }
    void Color(WPixel colour) { m_colour = colour; }
    bool IsValid() const override { return m_width > 0 && m_height > 0; }
    int GetW() const override { return m_width; }
    int GetH() const override { return m_height; }
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    WObject* Duplicate() const override { return new WBox(*this); }

private:
    int m_width = 0;
    int m_height = 0;
    WPixel m_colour = 0;
};

// A lozenge of half-height h: 4h wide and 2h high, its box's top-left corner at the drawing
// position. Either one colour, or pixels cut from a bitmap. Copies share the cut pixels.
class WLozenge : public WObject {
public:
    WLozenge() = default;
    WLozenge(WPixel colour, int halfHeight) { Create(colour, halfHeight); }
    // One colour.
    bool Create(WPixel colour, int halfHeight);
    // Cut from `source` with the lozenge's box at (x, y); pixels outside the source are black.
    bool Create(const WBitmap& source, int x, int y, int halfHeight);
    void Destroy() { m_pixels.reset(); m_pixelsStamp = 0; m_half = 0; }

    bool IsValid() const override { return m_half > 0; }
    int GetW() const override { return 4 * m_half; }
    int GetH() const override { return 2 * m_half; }
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    WObject* Duplicate() const override { return new WLozenge(*this); }
    // The pixels of a lozenge cut from a bitmap (4h x 2h, row by row), null for one colour.
    const std::vector<WPixel>* CutPixels() const { return m_pixels.get(); }
    // The covered span of row r (0 <= r < 2h): [left, left + width).
    void RowSpan(int r, int& left, int& width) const;

private:
    int m_half = 0;
    WPixel m_colour = 0;
    std::shared_ptr<const std::vector<WPixel>> m_pixels;  // 4h x 2h, or null for one colour
    uint64_t m_pixelsStamp = 0;  // the version of m_pixels (copies share both)
};
