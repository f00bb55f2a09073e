#pragma once
// The launcher's drawing surface: a plain picture of 5-6-5 pixels that is painted back to
// front (each draw covers what was there), as the skin's double-buffered frames are composed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/messages.h"

class WFont;
typedef uint16_t WPixel565;

// 24-bit colour to 5-6-5.
constexpr WPixel565 Rgb565(unsigned r, unsigned g, unsigned b) {
    return WPixel565(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

class CDib {
public:
    CDib() = default;
    CDib(int width, int height) { Create(width, height); }

    // (Re)allocates the picture, all black. False for a bad size.
    bool Create(int width, int height);
    // Loads a .bmp (or .jpg/.png) file; false (picture unchanged) when it cannot be read.
    bool LoadFile(const std::string& path);
    bool Valid() const { return m_width > 0 && m_height > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    WPixel565 Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
        return m_pixels[size_t(y) * m_width + x];
    }
    void SetPixel(int x, int y, WPixel565 p) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[size_t(y) * m_width + x] = p;
    }
    const WPixel565* Row(int y) const { return m_pixels.data() + size_t(y) * m_width; }
    WPixel565* Row(int y) { return m_pixels.data() + size_t(y) * m_width; }

    void Fill(int x, int y, int width, int height, WPixel565 colour);
    void Frame(int x, int y, int width, int height, WPixel565 colour);
    // Copies `width` x `height` of the source from (sx, sy) to (dx, dy), clipped to both.
    void Blit(const CDib& source, int sx, int sy, int dx, int dy, int width, int height);
    // Draws the source's top-left width x height at (x, y), leaving out pixels of `key`.
    void BlitTransparent(const CDib& source, int x, int y, int width, int height, WPixel565 key);
    // Draws GBK text with its top-left at (x, y), with a transparent background.
    void DrawText(WFont& font, const char* text, int x, int y, WPixel565 colour);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<WPixel565> m_pixels;
};

// Width of one GBK character (a byte, or lead * 256 + trail) in the font.
int GlyphAdvance(WFont& font, uint32_t code);
// Width of a GBK text in the font.
int TextWidth(WFont& font, const char* text);

// The launcher's Arial 14 font (made on first use; the engine font stands in for GDI's).
WFont& LauncherFont();

// A bitmap of the program's own resources by number; null when it has none. Files
// "<program folder>/play-res/<id>.bmp" take precedence over the built-in plain art.
const CDib* ResourceBitmap(int id);
// The program's icon among its bitmaps.
constexpr int kProgramIcon = 128;

struct RegionRect {
    int left, top, right, bottom;  // right and bottom exclusive
};
// The window shape of a skin bitmap: the colour of pixel (0, 0) is the key; each maximal
// vertical run of other colours in a column becomes a one-pixel-wide rectangle (a run reaching
// the bottom row ends there).
std::vector<RegionRect> RegionFromBitmap(const CDib& bitmap);
// A mask of the shape (one byte per pixel of the bitmap's size, 1 inside).
std::vector<uint8_t> RegionMask(const std::vector<RegionRect>& region, int width, int height);
