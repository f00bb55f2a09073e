#pragma once
// An 8-bit palette picture to draw generated art into before it is encoded. A pixel is a
// palette index 0..255, transparent, or one of the two engine-drawn forms of the frame
// format (kept as tagged values so that the encoder can write their codes).
#include <cstdint>
#include <string>
#include <vector>

namespace imgcodec {

constexpr int32_t kTransparent = -1;
// Engine-drawn one-pixel form: low five bits of the code and one data byte.
inline int32_t EnginePixel(int low5, int data) { return 0x1000000 | (low5 & 0x1F) << 8 | (data & 0xFF); }
// Engine-drawn run form: two data bytes; equal neighbours merge into one run.
inline int32_t EngineRun(int data1, int data2) { return 0x2000000 | (data1 & 0xFF) << 8 | (data2 & 0xFF); }
inline bool IsEnginePixel(int32_t v) { return (v & 0x3000000) == 0x1000000; }
inline bool IsEngineRun(int32_t v) { return (v & 0x3000000) == 0x2000000; }

// The standard palette's named entries; 16..231 are a 6×6×6 colour cube, 232..255 greys.
enum Colour : int32_t {
    kBlack = 0, kWhite, kGrey, kDarkGrey, kRed, kGreen, kBlue, kYellow,
    kCyan, kMagenta, kOrange, kBrown, kNavy, kDarkGreen, kGold, kPink
};

// 256 RGB 5-6-5 entries of the standard palette.
std::vector<uint16_t> StandardPalette();
// 0xRRGGBB of a standard palette entry.
uint32_t StandardRgb(int index);

class IndexedImage {
public:
    IndexedImage() = default;
    IndexedImage(int width, int height, int32_t fill = kTransparent);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int32_t At(int x, int y) const;
    void Set(int x, int y, int32_t v);  // clipped

    void Fill(int32_t v);
    void FillRect(int x, int y, int w, int h, int32_t v);
    void Outline(int x, int y, int w, int h, int32_t v, int thickness = 1);
    void Line(int x0, int y0, int x1, int y1, int32_t v);
    void Disc(int cx, int cy, int r, int32_t v);

    // Text in the built-in 5×7 font (6 × 8 cells times `scale`); '\n' starts a new line.
    void Text(int x, int y, const std::string& text, int32_t v, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);
    static int TextHeight(const std::string& text, int scale = 1);
    // Text centred in a rectangle, at the largest scale (up to `maxScale`) that fits; text
    // that does not fit even at scale 1 is cut at the right.
    void CentredText(int x, int y, int w, int h, const std::string& text, int32_t v, int maxScale = 2);

    // A filled box with an outline and a centred label: the look of generated art.
    static IndexedImage LabelledBox(int w, int h, int32_t fill, int32_t border, const std::string& label,
                                    int32_t ink = kWhite);

    IndexedImage Mirrored() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<int32_t> m_pixels;
};

}  // namespace imgcodec
