/*
 * Composes the launcher's pictures in memory and supplies the bitmaps and the font they are made
 * from. ResourceBitmap is where the sources meet: it tries a file through LoadFile, falls back to
 * MakeArt, which draws a plain substitute with the same Fill, Frame and DrawText that other
 * callers use, and caches the outcome. Text goes through ForEachCode both when it is measured and
 * when it is drawn, so the two agree on where characters begin. RegionFromBitmap and RegionMask
 * turn a finished picture into a window shape.
 */
#include "launcher/dib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/cipher/cipher_plugin.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"
#include "platform/win32/path.h"

bool CDib::Create(int width, int height) {
    // Checked before anything changes, so a refused size leaves the old picture in place. The
    // limit of 8192 a side caps a picture at 67108864 pixels, 128 MB at two bytes each.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * height, 0);
    return true;
}

bool CDib::LoadFile(const std::string& path) {
    FILE* file = OpenResolvedFile(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    WBitmap bitmap;
    // Decoding goes into a separate bitmap, and this picture is touched only once that has
    // succeeded and Create has accepted the size.
    if (bytes.empty() || !bitmap.Load(bytes.data(), bytes.size())) return false;
    if (!Create(bitmap.GetW(), bitmap.GetH())) return false;
    // Both sides are addressed through Row, so nothing is assumed about the spacing of the decoded
    // bitmap's rows. The factor 2 is the size of a 5-6-5 pixel.
    for (int y = 0; y < m_height; ++y) std::memcpy(Row(y), bitmap.Row(y), size_t(m_width) * 2);
    return true;
}

// The far edge comes from the unclipped start, so clipping does not shift the rectangle: x = -3
// with width 10 paints columns 0 to 6. A zero or negative size paints nothing.
void CDib::Fill(int x, int y, int width, int height, WPixel565 colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, m_height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + width, m_width); ++col) Row(row)[col] = colour;
}

// Four one-pixel fills lying inside the rectangle; the far sides sit at height - 1 and width - 1.
// Each side is clipped by Fill, so a frame partly off the picture shows just the sides that are on
// it.
void CDib::Frame(int x, int y, int width, int height, WPixel565 colour) {
    Fill(x, y, width, 1, colour);
    Fill(x, y + height - 1, width, 1, colour);
    Fill(x, y, 1, height, colour);
    Fill(x + width - 1, y, 1, height, colour);
}

// Source and target positions advance together and are tested pixel by pixel, so a part outside
// either picture is skipped and the rest keeps its place.
void CDib::Blit(const CDib& source, int sx, int sy, int dx, int dy, int width, int height) {
    for (int j = 0; j < height; ++j) {
        int ty = dy + j, fy = sy + j;
        if (ty < 0 || ty >= m_height || fy < 0 || fy >= source.m_height) continue;
        for (int i = 0; i < width; ++i) {
            int tx = dx + i, fx = sx + i;
            if (tx < 0 || tx >= m_width || fx < 0 || fx >= source.m_width) continue;
            Row(ty)[tx] = source.Row(fy)[fx];
        }
    }
}

void CDib::BlitTransparent(const CDib& source, int x, int y, int width, int height, WPixel565 key) {
    for (int j = 0; j < height && j < source.m_height; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= m_height) continue;
        for (int i = 0; i < width && i < source.m_width; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= m_width) continue;
            WPixel565 p = source.Row(j)[i];
            if (p != key) Row(ty)[tx] = p;
        }
    }
}

namespace {
// Mixes back and fore by level out of kGlyphLevels, one channel at a time so that no carry runs
// into the neighbouring channel. At half coverage a red of 0 under a red of 31 gives 15, since the
// division rounds down.
WPixel565 Blend(WPixel565 back, WPixel565 fore, int level) {
    auto mix = [&](int shift, int mask) {
        int b = (back >> shift) & mask, f = (fore >> shift) & mask;
        return ((b * (kGlyphLevels - level) + f * level) / kGlyphLevels) & mask;
    };
    return WPixel565(mix(11, 31) << 11 | mix(5, 63) << 5 | mix(0, 31));
}

// Walks a GBK text one character at a time.
template <typename F>
void ForEachCode(const char* text, F f) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p;) {
        uint32_t code = *p;
        // A byte from 0x81 up takes the next one as its trail: 0xC4 0xE3 becomes 0xC4E3. A lead
        // byte right before the NUL counts as a single character, so the walk cannot step over the
        // end of the text.
        if (code >= 0x81 && p[1]) {
            code = code << 8 | p[1];
            p += 2;
        } else {
            ++p;
        }
        f(code);
    }
}
}  // namespace

int GlyphAdvance(WFont& font, uint32_t code) {
    WGlyph* glyph = font.GetChar(code);
    return glyph ? glyph->advance : 0;
}

int TextWidth(WFont& font, const char* text) {
    int width = 0;
    ForEachCode(text, [&](uint32_t code) { width += GlyphAdvance(font, code); });
    return width;
}

void CDib::DrawText(WFont& font, const char* text, int x, int y, WPixel565 colour) {
    int pen = x;
    ForEachCode(text, [&](uint32_t code) {
        WGlyph* glyph = font.GetChar(code);
        // A character without a glyph leaves the pen where it is, matching the 0 that GlyphAdvance
        // gives, so TextWidth stays equal to the distance drawn.
        if (!glyph) return;
        for (int j = 0; j < glyph->height; ++j)
            for (int i = 0; i < glyph->width; ++i) {
                int level = glyph->bits[size_t(j) * glyph->width + i];
                int px = pen + glyph->left + i, py = y + glyph->top + j;
                if (level <= 0 || px < 0 || py < 0 || px >= m_width || py >= m_height) continue;
                WPixel565& d = Row(py)[px];
                // Full coverage stores the colour as it is; partial coverage mixes it with what
                // the picture already holds, so the background has to be drawn before the text.
                d = level >= kGlyphLevels ? colour : Blend(d, colour, level);
            }
        pen += glyph->advance;
    });
}

WFont& LauncherFont() {
    static std::once_flag once;
    static WFont font;
    // The font can be asked for first by any thread; call_once lets one build it while the others
    // wait.
    std::call_once(once, [] {
        HFONT description = CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
        font.Create(description, 0, 0);
        DeleteObject(description);
    });
    return font;
}

namespace {
struct ArtSpec {
    int id;
    int width, height;
    int state;  // 0 normal, 1 hover, 2 pressed, 3 disabled, 4 progress cell, 5 thumb, 6 icon
    const char* label;
};

// Plain art for the program's bitmaps when no file gives them.
const ArtSpec kArt[] = {
    {146, 73, 24, 0, "Web"},    {189, 73, 24, 1, "Web"},      {190, 73, 24, 2, "Web"},      {191, 73, 24, 3, "Web"},
    {134, 73, 24, 0, "Register"}, {185, 73, 24, 1, "Register"}, {186, 73, 24, 2, "Register"}, {187, 73, 24, 3, "Register"},
    {147, 73, 24, 0, "Pay"},    {181, 73, 24, 1, "Pay"},      {182, 73, 24, 2, "Pay"},      {183, 73, 24, 3, "Pay"},
    {154, 80, 41, 0, "Quit"},   {162, 80, 41, 1, "Quit"},     {161, 80, 41, 2, "Quit"},     {163, 80, 41, 3, "Quit"},
    {153, 80, 41, 0, "Start"},  {157, 80, 41, 1, "Start"},    {158, 80, 41, 2, "Start"},    {159, 80, 41, 3, "Start"},
    {288, 63, 20, 0, "OK"},     {289, 63, 20, 1, "OK"},       {290, 63, 20, 2, "OK"},       {291, 63, 20, 3, "OK"},
    {192, 11, 12, 4, nullptr},  {193, 11, 12, 4, nullptr},    {194, 11, 12, 4, nullptr},    {264, 16, 30, 5, nullptr},
    {kProgramIcon, 32, 32, 6, "T"},
};

std::unique_ptr<CDib> MakeArt(const ArtSpec& spec) {
    auto dib = std::make_unique<CDib>(spec.width, spec.height);
    // Indexed by ArtSpec::state, so the order and number of colours must follow the states listed
    // there. State 5 gets its face colour and nothing more.
    static const WPixel565 faces[] = {Rgb565(70, 110, 170), Rgb565(100, 150, 215), Rgb565(40, 70, 120),
                                      Rgb565(128, 128, 128), Rgb565(60, 190, 80), Rgb565(150, 150, 150),
                                      Rgb565(0, 50, 100)};
    dib->Fill(0, 0, spec.width, spec.height, faces[spec.state]);
    if (spec.state <= 3) {
        dib->Frame(0, 0, spec.width, spec.height, Rgb565(230, 230, 230));
        if (spec.label) {
            WFont& font = LauncherFont();
            int w = TextWidth(font, spec.label);
            // Centres the label: one 25 pixels wide on a 73 pixel button starts at (73 - 25) / 2 =
            // 24. A label wider than the button starts left of it and is clipped.
            dib->DrawText(font, spec.label, (spec.width - w) / 2, (spec.height - font.GetHeight()) / 2,
                          Rgb565(255, 255, 255));
        }
    } else if (spec.state == 4) {
        dib->Frame(0, 0, spec.width, spec.height, Rgb565(30, 110, 40));
    } else if (spec.state == 6) {
        // The program's icon: the skin's gold on its blue.
        const WPixel565 gold = Rgb565(220, 160, 40);
        dib->Frame(0, 0, spec.width, spec.height, gold);
        dib->Frame(1, 1, spec.width - 2, spec.height - 2, gold);
        WFont& font = LauncherFont();
        dib->DrawText(font, spec.label, (spec.width - TextWidth(font, spec.label)) / 2,
                      (spec.height - font.GetHeight()) / 2, gold);
    }
    return dib;
}
}  // namespace

const CDib* ResourceBitmap(int id) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<CDib>> cache;
    // Held through loading and drawing, so two threads cannot make the same bitmap twice. The
    // mutex is not recursive: nothing called from here may ask for a resource bitmap.
    std::lock_guard<std::mutex> guard(lock);
    auto found = cache.find(id);
    if (found != cache.end()) return found->second.get();
    std::unique_ptr<CDib> dib = std::make_unique<CDib>();
    if (!dib->LoadFile(ProgramFolder() + "/play-res/" + std::to_string(id) + ".bmp")) {
        dib.reset();
        for (const ArtSpec& spec : kArt)
            if (spec.id == id) dib = MakeArt(spec);
    }
    const CDib* result = dib.get();
    // A null is stored too, so an unknown number is searched for once, and a file added later goes
    // unnoticed. Entries are not removed or replaced, which keeps the returned pointers valid;
    // result was taken first because the move empties dib.
    cache[id] = std::move(dib);
    return result;
}

std::vector<RegionRect> RegionFromBitmap(const CDib& bitmap) {
    std::vector<RegionRect> region;
    if (!bitmap.Valid()) return region;
    const WPixel565 key = bitmap.Pixel(0, 0);
    for (int x = 0; x < bitmap.Width(); ++x) {
        int y = 0;
        while (y < bitmap.Height()) {
            if (bitmap.Pixel(x, y) == key) {
                ++y;
                continue;
            }
            int top = y;
            while (y < bitmap.Height() && bitmap.Pixel(x, y) != key) ++y;
            // y already stands on the first key pixel after the run, or on the height, which is
            // the exclusive bottom. In a column of 5 with the key at rows 0 and 4, the run gives
            // top 1 and bottom 4.
            region.push_back({x, top, x + 1, y});
        }
    }
    return region;
}

std::vector<uint8_t> RegionMask(const std::vector<RegionRect>& region, int width, int height) {
    // A negative size counts as 0 and gives an empty mask. Rectangles are clipped to the mask
    // below, so a region from a larger bitmap does not write outside it.
    std::vector<uint8_t> mask(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    for (const RegionRect& r : region)
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) mask[size_t(y) * width + x] = 1;
    return mask;
}
