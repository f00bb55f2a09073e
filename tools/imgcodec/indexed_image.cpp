/*
 * Draws simple generated art into a grid of pixel values and supplies the standard palette that
 * gives those values their colours. The shapes and the built-in text reach the grid through one
 * bounds-checked setter, so anything may hang over an edge and is clipped there. Text builds on
 * filled rectangles, one for each lit dot of a glyph, and centred labels build on the text
 * measurements, which must agree with the spacing used in drawing.
 */
#include "tools/imgcodec/indexed_image.h"

#include <algorithm>
#include <cstdlib>

namespace imgcodec {

namespace {

// 5×7 glyphs, one byte per row, bit 4 = leftmost column.
struct Glyph {
    char ch;
    uint8_t rows[7];
};

// The blank comes first and '?' must stay in the table, as the lookup falls back on them. In 'T',
// 0x1F lights all five columns and 0x04 the middle one.
constexpr Glyph kGlyphs[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},                {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},          {';', {0, 0x0C, 0x0C, 0, 0x0C, 0x04, 0x08}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},                   {'_', {0, 0, 0, 0, 0, 0, 0x1F}},
    {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},       {'\\', {0, 0x10, 0x08, 0x04, 0x02, 0x01, 0}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}}, {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}}, {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {'=', {0, 0, 0x1F, 0, 0x1F, 0, 0}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'*', {0, 0x04, 0x15, 0x0E, 0x15, 0x04, 0}},       {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},
    {'"', {0x0A, 0x0A, 0, 0, 0, 0, 0}},                {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'@', {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E}}, {'^', {0x04, 0x0A, 0x11, 0, 0, 0, 0}},
};

// Small letters use the capitals' glyphs, and a character without a glyph shows as '?'. The lookup
// goes byte by byte, so a multi-byte character shows as several. The blank is returned only if the
// table has no '?'.
const Glyph& FindGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return g;
    for (const Glyph& g : kGlyphs)
        if (g.ch == '?') return g;
    return kGlyphs[0];
}

// A glyph's five columns and seven rows plus one of spacing; the measuring functions leave out the
// spacing after the last character and line.
constexpr int kCellW = 6;
constexpr int kCellH = 8;

constexpr uint32_t kNamed[16] = {0x000000, 0xFFFFFF, 0x808080, 0x404040, 0xE02020, 0x20C020, 0x2040E0, 0xF0E020,
                                 0x20E0E0, 0xE020E0, 0xF08020, 0x806030, 0x102050, 0x105020, 0xD0A020, 0xF0A0C0};

}  // namespace

// The index wraps to 0..255. The first 16 are named colours, 16 to 231 form a 6 x 6 x 6 colour
// cube, and the rest are greys from 8 to 238 in steps of 10.
uint32_t StandardRgb(int index) {
    index &= 0xFF;
    if (index < 16) return kNamed[index];
    if (index < 232) {
        const int i = index - 16;
        const uint32_t steps[6] = {0, 51, 102, 153, 204, 255};
        // Red changes slowest: index 110 is cube entry 94, with steps 2, 3 and 4, which gives
        // 0x6699CC.
        return steps[i / 36] << 16 | steps[(i / 6) % 6] << 8 | steps[i % 6];
    }
    const uint32_t g = uint32_t(8 + (index - 232) * 10);
    return g << 16 | g << 8 | g;
}

std::vector<uint16_t> StandardPalette() {
    std::vector<uint16_t> p(256);
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = StandardRgb(i);
        // Packs to 5, 6 and 5 bits by dropping the low ones: 0xE02020 becomes 0xE104.
        p[size_t(i)] = uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
    }
    return p;
}

// Negative sizes become 0. The pixel count comes from the clamped members, so the class must
// declare both before m_pixels.
IndexedImage::IndexedImage(int width, int height, int32_t fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_pixels(size_t(m_width) * size_t(m_height), fill) {}

// Outside the picture everything reads as transparent, so callers may look past the edges.
int32_t IndexedImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return kTransparent;
    return m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
}

void IndexedImage::Set(int x, int y, int32_t v) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = v;
}

void IndexedImage::Fill(int32_t v) { std::fill(m_pixels.begin(), m_pixels.end(), v); }

// The loops are clipped beforehand, so a large rectangle costs no more than the picture; a width
// or height of 0 or less draws nothing.
void IndexedImage::FillRect(int x, int y, int w, int h, int32_t v) {
    for (int yy = std::max(0, y); yy < std::min(m_height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(m_width, x + w); ++xx) Set(xx, yy, v);
}

// Draws rings inwards from the rectangle's edge, each one pixel smaller on every side.
void IndexedImage::Outline(int x, int y, int w, int h, int32_t v, int thickness) {
    for (int t = 0; t < thickness; ++t) {
        const int x0 = x + t, y0 = y + t, x1 = x + w - 1 - t, y1 = y + h - 1 - t;
        // The rings have met in the middle: a 3 x 3 box is full after two, whatever the thickness.
        if (x1 < x0 || y1 < y0) break;
        for (int xx = x0; xx <= x1; ++xx) {
            Set(xx, y0, v);
            Set(xx, y1, v);
        }
        for (int yy = y0; yy <= y1; ++yy) {
            Set(x0, yy, v);
            Set(x1, yy, v);
        }
    }
}

// Bresenham's line, both ends included. `err` weighs the steps in x against those in y, with dy
// kept negative: from (0,0) to (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
void IndexedImage::Line(int x0, int y0, int x1, int y1, int32_t v) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, v);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// The disc is 2r + 1 pixels across; radius 0 sets one pixel and a negative radius none.
void IndexedImage::Disc(int cx, int cy, int r, int32_t v) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) Set(cx + x, cy + y, v);
}

// Measures the longest line, without the gap after its last character: "AB" at scale 2 is (12 - 1)
// * 2 = 22. Text with no characters but line breaks has width 0.
int IndexedImage::TextWidth(const std::string& text, int scale) {
    int widest = 0, cur = 0;
    for (char c : text) {
        if (c == '\n') { widest = std::max(widest, cur); cur = 0; continue; }
        ++cur;
    }
    widest = std::max(widest, cur);
    return widest == 0 ? 0 : (widest * kCellW - 1) * scale;
}

// A closing line break counts as one more line: "A" is 7 high at scale 1, "A\n" 15.
int IndexedImage::TextHeight(const std::string& text, int scale) {
    if (text.empty()) return 0;
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    return (lines * kCellH - 1) * scale;
}

// (x, y) is the top left corner of the first character. Lines break only at '\n', which returns to
// x.
void IndexedImage::Text(int x, int y, const std::string& text, int32_t v, int scale) {
    int cx = x, cy = y;
    for (char c : text) {
        if (c == '\n') { cx = x; cy += kCellH * scale; continue; }
        const Glyph& g = FindGlyph(c);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.rows[row] & (0x10 >> col)) FillRect(cx + col * scale, cy + row * scale, scale, scale, v);
        cx += kCellW * scale;
    }
}

// Tries scales from maxScale downwards and takes the first that fits both ways. Scale 1 is used
// even when it does not fit.
void IndexedImage::CentredText(int x, int y, int w, int h, const std::string& text, int32_t v, int maxScale) {
    for (int scale = std::max(1, maxScale); scale >= 1; --scale) {
        const int tw = TextWidth(text, scale), th = TextHeight(text, scale);
        if ((tw <= w && th <= h) || scale == 1) {
            std::string shown = text;
            // Too wide even at the smallest size: keep what fits of each line.
            const int fit = std::max(1, (w + 1) / kCellW);
            // Only scale 1 can come here too wide. `fit` turns the width formula round: 17 pixels
            // hold 3 characters, 16 hold 2. At least one character of each line is kept, however
            // narrow the box.
            if (tw > w) {
                std::string cut;
                int col = 0;
                for (char c : text) {
                    if (c == '\n') { col = 0; cut += c; continue; }
                    if (col++ < fit) cut += c;
                }
                shown = cut;
            }
            const int sw = TextWidth(shown, scale), sh = TextHeight(shown, scale);
            // Height is never cut: lines too tall for the box give a negative margin and stick out
            // evenly above and below.
            Text(x + (w - sw) / 2, y + (h - sh) / 2, shown, v, scale);
            return;
        }
    }
}

IndexedImage IndexedImage::LabelledBox(int w, int h, int32_t fill, int32_t border, const std::string& label,
                                       int32_t ink) {
    IndexedImage img(w, h, fill);
    img.Outline(0, 0, w, h, border, w >= 12 && h >= 12 ? 2 : 1);
    // The inset of 3 keeps the label clear of the border, even when that is 2 thick.
    img.CentredText(3, 3, w - 6, h - 6, label, ink);
    return img;
}

// Values are copied whole, so engine pixels and runs keep their kind; mirroring twice gives the
// first picture back.
IndexedImage IndexedImage::Mirrored() const {
    IndexedImage out(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) out.Set(m_width - 1 - x, y, At(x, y));
    return out;
}

}  // namespace imgcodec
