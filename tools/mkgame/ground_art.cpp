/*
 * Draws numbered, flat-coloured ground lozenges and boxed object pictures in memory and packs them
 * as BMP, TCA, size-table and map data. Texture colours run from BaseColour or Mix through Shade
 * to Exact, and then into an indexed image that Bmp serialises; animations take their own small
 * palette through Animation. The Objects table feeds both the object packs and the size file, so
 * pictures and recorded sizes agree. CheckMap refers to the same tiles, sets and objects by
 * number, so a change to the art has to be matched there. Nothing here touches the disk: callers
 * get bytes, or a PackSet is filled.
 */
#include "tools/mkgame/ground_art.h"

#include <cstdio>

#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/indexed_image.h"

namespace mkgame {

using namespace imgcodec;

namespace {

// 0xRRGGBB with each channel cut to what 5-6-5 keeps.
uint32_t Exact(int r, int g, int b) {
    // The value is clamped before masking, so a sum above 255 saturates instead of spilling into
    // the neighbouring channel: 0x108 gives 0xF8 in red.
    auto cut = [](int v, int mask) { return uint32_t((v < 0 ? 0 : v > 255 ? 255 : v) & mask); };
    return cut(r, 0xF8) << 16 | cut(g, 0xFC) << 8 | cut(b, 0xF8);
}

// One base colour per tile number: greens, blues, sands and greys. The ground stays dark (red
// and green at most 0x60, blue at most 0x78 over every plain lozenge of tiles 1-8) so that
// windows, figures and texts stand out in front of it; grass keeps a clear green.
uint32_t BaseColour(int tile) {
    static const int kBase[8][3] = {{0x28, 0x40, 0x10}, {0x18, 0x30, 0x50}, {0x48, 0x40, 0x20}, {0x38, 0x38, 0x38},
                                    {0x30, 0x34, 0x18}, {0x40, 0x2C, 0x18}, {0x18, 0x3C, 0x30}, {0x38, 0x24, 0x30}};
    const int* c = kBase[(tile - 1) & 7];
    // The eight bases repeat for higher tiles with red raised by 8 per round: tile 9 takes the
    // base of tile 1, 0x284010, and becomes 0x304010.
    const int lift = ((tile - 1) >> 3) * 8;
    return Exact(c[0] + lift, c[1], c[2]);
}

// Variant v shades the base in red by (v % 4) steps and in blue by (v / 4) steps; green only
// tells the kind of texture (plain, transition, variant), so that the mean green of a stretch of
// ground hardly depends on which lozenges it shows.
uint32_t Shade(uint32_t base, int variant, int kind) {
    // With base 0x284010, variant 5 gives 5 % 4 = 1 red step and 5 / 4 = 1 blue step: 0x304018 for
    // kind 0 and 0x304818 for kind 2. Steps of 8 in red and blue and 4 in green are the smallest
    // that survive Exact, so smaller ones would make variants merge.
    const int r = int(base >> 16 & 255) + 8 * (variant % 4);
    const int g = int(base >> 8 & 255) + 4 * kind;
    const int b = int(base & 255) + 8 * (variant / 4);
    return Exact(r, g, b);
}

// Averages each channel separately, so the order of the two tiles does not matter: grass 0x284010
// and sand 0x484020 give 0x384018.
uint32_t Mix(uint32_t a, uint32_t b) {
    return Exact(int(((a >> 16 & 255) + (b >> 16 & 255)) / 2), int(((a >> 8 & 255) + (b >> 8 & 255)) / 2),
                 int(((a & 255) + (b & 255)) / 2));
}

// Writes the low byte first whatever the byte order of the machine, as BMP headers require.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// An 8-bit BMP of `image`, whose pixels are indices into `palette` (0xRRGGBB).
std::vector<uint8_t> Bmp(const IndexedImage& image, const std::vector<uint32_t>& palette) {
    const int w = image.Width(), h = image.Height();
    // BMP rows are padded to a multiple of four bytes, so a width of 5 takes 8. The size fields
    // and the padding loop below both depend on this value.
    const int stride = (w + 3) & ~3;
    // The pixels follow the 14-byte file header, the 40-byte info header and 256 four-byte palette
    // entries, at offset 1078.
    const uint32_t paletteBytes = 4 * 256, offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, offset + uint32_t(stride * h), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, uint32_t(w), 4);
    PutLe(out, uint32_t(h), 4);   // bottom-up rows
    PutLe(out, 1, 2);
    PutLe(out, 8, 2);
    PutLe(out, 0, 4);
    PutLe(out, uint32_t(stride * h), 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 256, 4);
    PutLe(out, 0, 4);
    for (int i = 0; i < 256; ++i) {
        // The header promises 256 entries, so a shorter palette is filled up with black; entries
        // past 256 are dropped.
        const uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        // A BMP palette entry is stored as blue, green, red and a zero byte.
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c >> 16));
        out.push_back(0);
    }
    // The positive height in the header means the bottom row comes first in the file, hence the
    // downward loop.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const int32_t v = image.At(x, y);
            // A negative index has no palette entry and would wrap to a high byte, so it is
            // written as index 0.
            out.push_back(uint8_t(v < 0 ? 0 : v));
        }
        for (int x = w; x < stride; ++x) out.push_back(0);
    }
    return out;
}

// Fills the diamond of a 64 x 32 lozenge box at (x, y) as the engine cuts it: row r (0..31)
// covers 4(d + 1) pixels from 30 - 2d, with d = r for the upper half and 31 - r below.
void Diamond(IndexedImage& image, int x, int y, int32_t index) {
    // Row 0 covers 4 pixels from x + 30, and rows 15 and 16 the full 64 from x. Boxes set (32, 16)
    // apart overlap by two pixels along their common edge, where the one drawn later shows. The
    // lowest boxes in the textures reach one row below the image, so this relies on FillRect
    // clipping.
    for (int r = 0; r < 32; ++r) {
        const int d = r < 16 ? r : 31 - r;
        image.FillRect(x + 30 - 2 * d, y + r, 4 * (d + 1), 1, index);
    }
}

// A texture of `count` lozenges: lozenge v at corner(v) in colour(v) with "v" in its ink.
template <class Corner, class Colour>
std::vector<uint8_t> Texture(int w, int h, int count, Corner corner, Colour colour) {
    // Index 0 is the grey between the lozenges; lozenge v then owns index 1 + 2v for its fill and
    // 2 + 2v for its ink. One byte per pixel limits a texture to 127 lozenges; the largest here
    // has 60 and uses 121 entries.
    std::vector<uint32_t> palette{Exact(0x30, 0x30, 0x30)};
    IndexedImage image(w, h, 0);
    for (int v = 0; v < count; ++v) {
        int x = 0, y = 0;
        corner(v, &x, &y);
        const uint32_t c = colour(v);
        // Taken before the two colours are appended, so it is the index the fill is about to get.
        const int fill = int(palette.size());
        palette.push_back(c);
        palette.push_back(InkColour(c));
        Diamond(image, x, y, fill);
        const std::string label = std::to_string(v);
        image.Text(x + 32 - IndexedImage::TextWidth(label) / 2, y + 12, label, fill + 1);
    }
    return Bmp(image, palette);
}

// Lays lozenges out in alternating rows of `even` and `even - 1`, the shorter rows shifted right
// by half a box. With even = 3 a pair of rows holds 5: variant 7 lands at (128, 32), and variant 8
// starts the next short row at (32, 48).
void RowCorner(int variant, int even, int* x, int* y) {
    const int pair = 2 * even - 1, row = 2 * (variant / pair);
    int k = variant % pair;
    if (k < even) {
        *x = 64 * k;
        *y = 16 * row;
    } else {
        *x = 32 + 64 * (k - even);
        *y = 16 * (row + 1);
    }
}

// Indexed by variant. The order follows no regular row scheme, so RowCorner cannot produce it, and
// the length must match the count that TransitionTexture passes.
constexpr int kTransitionCorners[60][2] = {
    {0, 16},    {32, 0},    {32, 64},   {64, 48},   {96, 32},   {128, 16},  {96, 64},   {128, 48},  {288, 0},
    {320, 16},  {192, 16},  {224, 32},  {256, 48},  {288, 64},  {192, 48},  {224, 64},  {288, 160}, {320, 144},
    {192, 144}, {224, 128}, {256, 112}, {288, 96},  {192, 112}, {224, 96},  {0, 144},   {32, 160},  {32, 96},
    {64, 112},  {96, 128},  {128, 144}, {96, 96},   {128, 112}, {160, 0},   {160, 32},  {160, 64},  {320, 80},
    {256, 80},  {192, 80},  {160, 160}, {160, 128}, {160, 96},  {0, 80},    {64, 80},   {128, 80},  {0, 48},
    {32, 32},   {64, 16},   {96, 0},    {224, 0},   {256, 16},  {288, 32},  {320, 48},  {224, 160}, {256, 144},
    {288, 128}, {320, 112}, {0, 112},   {32, 128},  {64, 144},  {96, 160}};

// Keeps the top 5, 6 and 5 bits of the channels, which loses nothing for a colour from Exact:
// 0x284010 becomes 0x2A02.
uint16_t To565(uint32_t c) { return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F)); }

// A .tca of frames drawn with their own small palette (index k = colours[k]).
Bytes Animation(const std::vector<IndexedImage>& frames, const std::vector<uint32_t>& colours, int hotX, int hotY) {
    // Unused entries stay 0 and colours past 256 are ignored. All frames share one hot spot, and
    // the header takes its size from the first frame, or 0 by 0 when there is none, so frames
    // should be of equal size.
    std::vector<uint16_t> palette(256, 0);
    for (size_t k = 0; k < colours.size() && k < 256; ++k) palette[k] = To565(colours[k]);
    std::vector<Bytes> encoded;
    for (const IndexedImage& f : frames) {
        FrameOptions o;
        o.offsetX = hotX;
        o.offsetY = hotY;
        encoded.push_back(EncodeFrame(f, o));
    }
    TcaHeader h;
    h.width = int16_t(frames.empty() ? 0 : frames[0].Width());
    h.height = int16_t(frames.empty() ? 0 : frames[0].Height());
    h.offsetX = int16_t(hotX);
    h.offsetY = int16_t(hotY);
    return WriteTca(palette, encoded, h);
}

// A lozenge-shaped surface frame drawn at (sx - 1, 16r + 15) for the box at (sx - 32, 16r).
IndexedImage LozengeFrame(int32_t fill, int32_t mark, int k) {
    // Everything outside the diamond stays transparent. The 4 x 4 mark moves 6 pixels right per
    // frame number k, so that frames can be told apart by position as well as colour.
    IndexedImage img(64, 32, kTransparent);
    Diamond(img, 0, 0, fill);
    img.FillRect(20 + 6 * k, 14, 4, 4, mark);
    return img;
}

// One map object picture: its pack group and image number, both counted from 1, its size, its hot
// spot, its body colour and the text drawn on it.
struct ObjectArt {
    int group, image;
    int w, h, hotX, hotY;
    uint32_t colour;
    std::string label;
};

// Every object image of the game folder.
std::vector<ObjectArt> Objects() {
    std::vector<ObjectArt> out;
    for (int i = 1; i <= 3; ++i) out.push_back({1, i, 64, 32, 31, 15, FlatObjectColour(i), "F" + std::to_string(i)});
    out.push_back({kTreeGroup, kTreeImage, 48, 96, 24, 90, TreeColour(), "TREE"});
    out.push_back({100, 1, 128, 112, 64, 100, Exact(0x90, 0x50, 0x30), "HOUSE"});
    return out;
}

// Index 1 is the body and 2 the ink, matching the three-colour palette that AddGroundPacks passes
// along. Group 1 lies flat and gets a ground diamond; the other groups get a labelled box.
IndexedImage ObjectFrame(const ObjectArt& o) {
    IndexedImage img(o.w, o.h, kTransparent);
    if (o.group == 1) {
        Diamond(img, 0, 0, 1);
        img.CentredText(16, 10, 32, 12, o.label, 2, 1);
    } else {
        img = IndexedImage::LabelledBox(o.w, o.h, 1, 2, o.label, 2);
    }
    return img;
}

}  // namespace

uint32_t PlainColour(int tile, int variant) { return Shade(BaseColour(tile), variant, 0); }
uint32_t VariantColour(int tile, int variant) { return Shade(BaseColour(tile), variant, 2); }
uint32_t TransitionColour(int a, int b, int variant) { return Shade(Mix(BaseColour(a), BaseColour(b)), variant, 1); }

// Halving darkens bright channels, and the added 8 survives the masks of Exact, so ink is never
// black: 0x284010 gives 0x182810.
uint32_t InkColour(uint32_t c) {
    return Exact(int((c >> 16 & 255) / 2 + 8), int((c >> 8 & 255) / 2 + 8), int((c & 255) / 2 + 8));
}

// The 13 lozenges fill rows of 3, 2, 3, 2 and 3.
std::vector<uint8_t> PlainTexture(int tile) {
    return Texture(192, 95, 13, [](int v, int* x, int* y) { RowCorner(v, 3, x, y); },
                   [tile](int v) { return PlainColour(tile, v); });
}

// The 50 lozenges fill four pairs of rows of 6 and 5, then a last row of 6.
std::vector<uint8_t> VariantTexture(int tile) {
    return Texture(384, 159, 50, [](int v, int* x, int* y) { RowCorner(v, 6, x, y); },
                   [tile](int v) { return VariantColour(tile, v); });
}

std::vector<uint8_t> TransitionTexture(int a, int b) {
    return Texture(384, 191, 60,
                   [](int v, int* x, int* y) {
                       *x = kTransitionCorners[v][0];
                       *y = kTransitionCorners[v][1];
                   },
                   [a, b](int v) { return TransitionColour(a, b, v); });
}

std::vector<uint8_t> FlatBmp(int width, int height, uint32_t colour) {
    return Bmp(IndexedImage(width, height, 0), {colour});
}

// A doubled tile number names a variant texture (0101.bmp), two different numbers a transition
// (0102.bmp). CheckMap needs the plain textures of tiles 1 to 3, the variants of tile 1 and both
// transitions.
std::map<std::string, std::vector<uint8_t>> GroundTextures() {
    std::map<std::string, std::vector<uint8_t>> out;
    char name[64];
    for (int tile = 1; tile <= 10; ++tile) {
        std::snprintf(name, sizeof name, "surface/tile/%02d.bmp", tile);
        out[name] = PlainTexture(tile);
    }
    for (int tile : {1, 3}) {
        std::snprintf(name, sizeof name, "surface/tile/%02d%02d.bmp", tile, tile);
        out[name] = VariantTexture(tile);
    }
    for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 3}}) {
        std::snprintf(name, sizeof name, "surface/tile/%02d%02d.bmp", a, b);
        out[name] = TransitionTexture(a, b);
    }
    return out;
}

uint32_t TreeColour() { return Exact(0x20, 0x80, 0x20); }

uint32_t WaterFrameColour(int frame) { return Exact(0x18, 0x28 + 8 * frame, 0x48 + 8 * frame); }

// Green rises by 4 per image, the smallest step 5-6-5 keeps, so images 1 to 3 have greens 0x44,
// 0x48 and 0x4C.
uint32_t FlatObjectColour(int image) { return Exact(0x50, 0x40 + 4 * image, 0x28); }

void AddGroundPacks(PackSet& packs) {
    // The fallback animation and the animated water (tile 2, set 20: "surface/02/21.tca").
    {
        // The two frames swap fill and mark colours, so the change shows over the whole lozenge.
        std::vector<IndexedImage> frames{LozengeFrame(1, 2, 0), LozengeFrame(2, 1, 1)};
        packs["surface/00.dat"].Add("surface/00/00.tca",
                                    Animation(frames, {0, Exact(0x40, 0x40, 0x40), Exact(0x50, 0x50, 0x50)}, 31, 15));
    }
    std::vector<IndexedImage> frames;
    std::vector<uint32_t> colours{0};
    for (int k = 0; k < kWaterFrames; ++k) {
        colours.push_back(WaterFrameColour(k));
        // Frame k is filled with index 1 + k because index 0 is a placeholder. Its mark takes the
        // next frame's colour, wrapping from the last frame to index 1.
        frames.push_back(LozengeFrame(1 + k, 1 + (k + 1) % kWaterFrames, k));
    }
    char name[48];
    // File numbers count from 1 while sets count from 0, so set 20 is file 21.
    std::snprintf(name, sizeof name, "surface/02/%02d.tca", kAnimatedWaterSet + 1);
    packs["surface/02.dat"].Add(name, Animation(frames, colours, 31, 15));

    for (const ObjectArt& o : Objects()) {
        char pack[32];
        // %02d is only a minimum width, so group 100 yields object/100.dat.
        std::snprintf(pack, sizeof pack, "object/%02d.dat", o.group);
        std::snprintf(name, sizeof name, "object/%02d/%02d.tca", o.group, o.image);
        packs[pack].Add(name, Animation({ObjectFrame(o)}, {0, o.colour, InkColour(o.colour)}, o.hotX, o.hotY));
    }
}

// Written out by hand as group and image pairs, so a change to the group 1 entries in Objects must
// be repeated here.
std::string FlatObjectList() { return "1 1\r\n1 2\r\n1 3\r\n"; }

std::vector<uint8_t> ObjectSizeFile() {
    // A fixed table of 256 groups by 64 images with 16 bytes each, 262144 bytes in all. Images
    // absent from Objects keep a zero record.
    std::vector<uint8_t> out(size_t(256 * 64 * 16), 0);
    for (const ObjectArt& o : Objects()) {
        // Group 2 image 1 is record 64, at byte 1024. Nothing checks the range, so groups must
        // stay within 1 to 256 and images within 1 to 64.
        uint8_t* r = out.data() + size_t((o.group - 1) * 64 + (o.image - 1)) * 16;
        // The field order is hot spot x, hot spot y, width, height, each a little-endian 32-bit
        // value.
        const int32_t values[4] = {o.hotX, o.hotY, o.w, o.h};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 4; ++i) r[4 * k + i] = uint8_t(uint32_t(values[k]) >> (8 * i));
    }
    return out;
}

std::vector<uint8_t> GameObjectSizeFile() {
    std::vector<uint8_t> out = ObjectSizeFile();
    // Fills record 65, right after the tree's, with the tree's own hot spot and size.
    uint8_t* r = out.data() + size_t((kTreeGroup - 1) * 64 + (kMissingObjectImage - 1)) * 16;
    const int32_t values[4] = {24, 90, 48, 96};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) r[4 * k + i] = uint8_t(uint32_t(values[k]) >> (8 * i));
    return out;
}

MapPackSpec CheckMap() {
    MapPackSpec s;
    const int n = kCheckMapWidth;
    s.width = n;
    s.height = kCheckMapHeight;
    s.tiles.assign(size_t(n * s.height), 0);
    s.objects.assign(size_t(n * s.height), 0);
    auto tile = [&](int x, int y) -> int32_t& { return s.tiles[size_t(y * n + x)]; };
    // A tile word holds the set from bit 10 up and two tile numbers less one in five bits each, so
    // tiles run from 1 to 32. Plain ground repeats its number: tile 3 with set 0 is 66.
    auto plain = [](int number, int set) { return int32_t(set << 10 | (number - 1) << 5 | (number - 1)); };
    auto transition = [](int a, int b, int set) { return int32_t(set << 10 | (b - 1) << 5 | (a - 1)); };
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < n; ++x) {
            // Later rules overwrite this default grass, so their order matters. The remainder 13
            // matches the lozenge count of a plain texture.
            int32_t word = plain(1, (7 * x + 3 * y) % 13);
            // Sets 14 to 63 give fifty values, one for each lozenge of the variant texture.
            if (x >= 130 && x < 142 && y >= 148 && y < 158) word = plain(1, 14 + (x + 2 * y) % 50);   // variant grass
            if (x >= 150 && x < 168 && y >= 156 && y < 176) word = plain(3, (x + y) % 13);            // sand
            if (x == 149 && y >= 156 && y < 176) word = transition(1, 3, y % 60);                      // grass to sand
            // A pond far from the start, its middle animated.
            const int d = (x - 40) * (x - 40) + (y - 40) * (y - 40);
            // d is the squared distance from (40, 40): below 16 the water is animated, below 64 it
            // is plain, and below 81 a ring blends into grass. At y = 40, x = 44 is plain water, x
            // = 48 is in the ring and x = 49 is grass.
            if (d < 64) word = plain(2, d < 16 ? kAnimatedWaterSet : (x + y) % 13);
            else if (d < 81) word = transition(1, 2, (x + y) % 60);
            tile(x, y) = word;
        }
    auto object = [&](int x, int y, int group, int image) {
        // The group is split: its low six bits go to bits 4 to 9, bit 6 to bit 3 and bit 7 to bit
        // 2. Group 100 is 64 + 36, so image 1 gives 1024 + 576 + 8 = 1608. Groups above 255 would
        // lose their upper bits.
        s.objects[size_t(y * n + x)] = int32_t(image << 10 | (group & 63) << 4 | (group >> 6 & 1) << 3 | (group >> 7 & 1) << 2);
    };
    object(140, 158, 1, 1);
    object(146, 163, 1, 2);
    object(136, 164, 1, 3);
    object(145, 154, 2, 1);
    object(152, 150, 100, 1);
    BlockBareCells(s);
    return s;
}

}  // namespace mkgame
