// Front-to-back composition of the canvas and the drawable objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/pooled_canvas.h"
#include "platform/engine/shapes.h"
#include "platform/engine/sprite.h"
#include "platform/engine/zeroed_array.h"

namespace {

constexpr WPixel kRed = RgbTo565(0xFF0000);
constexpr WPixel kGreen = RgbTo565(0x00FF00);
constexpr WPixel kBlue = RgbTo565(0x0000FF);
constexpr WPixel kWhite = RgbTo565(0xFFFFFF);

int R(WPixel p) { return p >> 11; }
int G(WPixel p) { return (p >> 5) & 0x3F; }
int B(WPixel p) { return p & 0x1F; }

TEST(Canvas, FirstDrawStaysInFrontAndClearFillsOnlyUncovered) {
    WCanvas c(20, 10);
    WBox red(6, 6, kRed), blue(6, 6, kBlue);
    c.SetPos(2, 2).Draw(red, 0);
    c.SetPos(5, 3).Draw(blue, 0);
    c.Clear(kGreen);
    EXPECT_EQ(c.GetPixel(6, 4), kRed);   // overlap: the first draw wins
    EXPECT_EQ(c.GetPixel(9, 6), kBlue);  // blue where red is not
    EXPECT_EQ(c.GetPixel(0, 0), kGreen); // uncovered: the background
    EXPECT_EQ(c.GetPixel(19, 9), kGreen);
    // After Clear a new frame starts with nothing covered.
    EXPECT_EQ(c.GetCover(6, 4), 0);
    c.SetPos(0, 0).Draw(blue, 0);
    EXPECT_EQ(c.GetPixel(3, 3), kBlue);
}

TEST(Canvas, BlendedPixelDrawnFirstShowsWhatIsDrawnBehindLater) {
    WCanvas c(4, 4);
    WBox white(4, 4, kWhite), green(4, 4, kGreen);
    white.SetUserData(128);
    c.SetPos(0, 0).Draw(white, 3);
    EXPECT_GT(c.GetCover(1, 1), 120);
    EXPECT_LT(c.GetCover(1, 1), 136);
    c.Draw(green, 0);
    EXPECT_EQ(c.GetCover(1, 1), 255);
    c.Clear(0);
    WPixel p = c.GetPixel(1, 1);
    // About half white, half green: full green, red and blue near half.
    EXPECT_GE(G(p), 62);
    EXPECT_NEAR(R(p), 16, 1);
    EXPECT_NEAR(B(p), 16, 1);
}

TEST(Canvas, BlendedOverBackgroundOnly) {
    WCanvas c(2, 1);
    WBox white(1, 1, kWhite);
    white.SetUserData(64);
    c.SetPos(0, 0).Draw(white, 3);
    c.Clear(0);
    // A quarter of white over black.
    EXPECT_NEAR(R(c.GetPixel(0, 0)), 8, 1);
    EXPECT_EQ(c.GetPixel(1, 0), 0);
}

TEST(Canvas, ModesOfBitmaps) {
    WBitmap bmp(3, 1);
    bmp.Row(0)[0] = kRed;
    bmp.Row(0)[1] = kColourKey;
    bmp.Row(0)[2] = kBlue;
    struct Case {
        int mode;
        intptr_t user;
        WPixel expect1;  // the middle pixel after drawing over a green background
        bool blended0;
    } cases[] = {
        {0, 255, kColourKey, false},
        {4, 255, kGreen, false},  // colour key skipped: the background shows
        {3, 255, kColourKey, false},
        {3, 0, kGreen, false},  // alpha 0 draws nothing
    };
    for (const Case& k : cases) {
        WCanvas c(3, 1);
        bmp.SetUserData(k.user);
        c.SetPos(0, 0).Draw(bmp, k.mode);
        c.Clear(kGreen);
        EXPECT_EQ(c.GetPixel(1, 0), k.expect1) << "mode " << k.mode << " alpha " << k.user;
    }
}

TEST(Canvas, SetOvlRectCoversTheRestOfTheFrame) {
    WCanvas c(10, 10);
    c.SetPos(2, 2).SetOvlRect(4, 4);
    WBox blue(10, 10, kBlue);
    c.SetPos(0, 0).Draw(blue, 0);
    EXPECT_EQ(c.GetCover(3, 3), 255);
    EXPECT_NE(c.GetPixel(3, 3), kBlue);
    EXPECT_EQ(c.GetPixel(7, 7), kBlue);
}

TEST(Canvas, DrawingOutsideIsClipped) {
    WCanvas c(8, 8);
    WBox box(20, 20, kRed);
    c.SetPos(-5, -5).Draw(box, 0);
    c.SetPos(6, 6).Draw(box, 0);
    WLine line(100, 50, kBlue);
    c.SetPos(-50, -20).Draw(line, 0);
    c.Clear(0);
    EXPECT_EQ(c.GetPixel(0, 0), kRed);
    EXPECT_EQ(c.GetPixel(7, 7), kRed);
}

TEST(Canvas, CanvasOntoCanvas) {
    WCanvas src(4, 4), dst(8, 8);
    WBox red(4, 4, kRed), blue(8, 8, kBlue);
    src.SetPos(0, 0).Draw(red, 0);
    src.Clear(0);  // a finished frame copies whole
    dst.SetPos(2, 2).Draw(src, 0);
    dst.SetPos(0, 0).Draw(blue, 0);
    dst.Clear(0);
    EXPECT_EQ(dst.GetPixel(3, 3), kRed);
    EXPECT_EQ(dst.GetPixel(0, 0), kBlue);

    // An unfinished canvas brings its coverage: its holes let later draws through.
    WCanvas part(4, 4), out(4, 4);
    WBox small(2, 4, kRed);
    part.SetPos(0, 0).Draw(small, 0);
    out.SetPos(0, 0).Draw(part, 0);
    out.Draw(blue, 0);
    out.Clear(0);
    EXPECT_EQ(out.GetPixel(0, 0), kRed);
    EXPECT_EQ(out.GetPixel(3, 0), kBlue);
}

// Drawn only where it lands inside a rectangle of the target, a canvas (finished or not) gives
// those pixels exactly what a whole draw gives them and leaves the rest to later draws.
TEST(Canvas, CanvasOntoARectangleOfAnother) {
    for (bool finished : {true, false}) {
        WCanvas src(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                WBox dot(1, 1, WPixel(y * 10 + x + 1));
                src.SetPos(x, y).Draw(dot, x == 9 ? 3 : 0);  // the last column half covered
            }
        if (finished) src.Clear(0);
        WCanvas whole(12, 12), part(12, 12);
        whole.SetPos(-1, 1).Draw(src, 0);
        part.SetPos(-1, 1);
        src.DrawOn(part, 0, 2, 3, 7, 20);  // columns 2..8, rows 3..11 of the target
        WBox green(12, 12, kGreen);
        part.SetPos(0, 0).Draw(green, 0);
        whole.SetPos(0, 0).Draw(green, 0);
        whole.Clear(0);
        part.Clear(0);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x < 9 && y >= 3;
                EXPECT_EQ(part.GetPixel(x, y), inside ? whole.GetPixel(x, y) : kGreen) << finished << " " << x << "," << y;
            }
    }
}

TEST(Canvas, LinesAndLozenges) {
    WCanvas c(70, 40);
    WLine diag(5, 5, kRed);
    c.SetPos(1, 1).Draw(diag, 0);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(c.GetPixel(1 + i, 1 + i), kRed);
    WLine up(0, -3, kBlue);
    c.SetPos(20, 10).Draw(up, 0);
    EXPECT_EQ(c.GetPixel(20, 7), kBlue);

    WLozenge loz(kGreen, 16);
    EXPECT_EQ(loz.GetW(), 64);
    EXPECT_EQ(loz.GetH(), 32);
    WCanvas t(64, 32);
    t.SetPos(0, 0).Draw(loz, 0);
    EXPECT_EQ(t.GetCover(31, 0), 255);  // the top point
    EXPECT_EQ(t.GetCover(0, 0), 0);     // corners stay empty
    EXPECT_EQ(t.GetCover(0, 15), 255);  // the widest rows span the box
    EXPECT_EQ(t.GetCover(63, 16), 255);
    EXPECT_EQ(t.GetCover(0, 31), 0);

    WBitmap tex(64, 32);
    tex.Clear(kRed);
    WLozenge cut;
    ASSERT_TRUE(cut.Create(tex, 0, 0, 16));
    WLozenge copy = cut;  // copies share the cut pixels
    WCanvas u(64, 32);
    u.SetPos(0, 0).Draw(copy, 0);
    EXPECT_EQ(u.GetPixel(32, 16), kRed);
}

// A frame in the game's run-length format: 4 x 2, offsets (1, 1).
std::vector<uint8_t> MakeFrame() {
    std::vector<uint8_t> f(16 + 8, 0);
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&f[at], &v, 4); };
    put32(0, 1);
    put32(4, 1);
    put32(8, 4);
    put32(12, 2);
    // Row 0: one transparent, literal 1 2, one of index 3.
    put32(16, 24);
    f.insert(f.end(), {0xC1, 0x42, 1, 2, 0x81, 3, 0x00});
    // Row 1: two of index 1 at alpha 128, then nothing (the rest is transparent).
    put32(20, 31);
    f.insert(f.end(), {0x02, 1, 128, 0x00});
    return f;
}

TEST(Sprite, DrawsRunsAtItsAnchorWithModes) {
    WPixel palette[256] = {};
    palette[1] = kRed;
    palette[2] = kColourKey;
    palette[3] = kBlue;
    std::vector<uint8_t> frame = MakeFrame();
    WSprite s;
    ASSERT_TRUE(s.Create(palette, frame.data(), frame.size()));
    EXPECT_EQ(s.GetW(), 4);
    EXPECT_EQ(s.GetH(), 2);

    WCanvas c(8, 4);
    c.SetPos(3, 2).Draw(s, 0);  // top-left at (2, 1)
    c.Clear(kGreen);
    EXPECT_EQ(c.GetPixel(2, 1), kGreen);  // transparent code
    EXPECT_EQ(c.GetPixel(3, 1), kRed);
    EXPECT_EQ(c.GetPixel(4, 1), kColourKey);
    EXPECT_EQ(c.GetPixel(5, 1), kBlue);
    WPixel half = c.GetPixel(2, 2);  // red at alpha 128 over green
    EXPECT_NEAR(R(half), 16, 1);
    EXPECT_NEAR(G(half), 32, 1);
    EXPECT_EQ(c.GetPixel(4, 2), kGreen);

    // Colour key and a substituted palette.
    WPixel other[256] = {};
    other[1] = kWhite;
    other[2] = kWhite;
    other[3] = kWhite;
    WCanvas k(8, 4);
    k.SetPos(3, 2).Draw(s, 4);
    k.Clear(kGreen);
    EXPECT_EQ(k.GetPixel(4, 1), kGreen);
    s.SetUserData(reinterpret_cast<intptr_t>(other));
    WCanvas p(8, 4);
    p.SetPos(3, 2).Draw(s, 5);
    p.Clear(0);
    EXPECT_EQ(p.GetPixel(5, 1), kWhite);

    // IsCover is measured from the anchor.
    EXPECT_FALSE(s.IsCover(-1, -1));  // frame (0, 0): transparent
    EXPECT_TRUE(s.IsCover(0, -1));    // frame (1, 0)
    EXPECT_TRUE(s.IsCover(-1, 0));    // frame (0, 1): translucent still counts
    EXPECT_FALSE(s.IsCover(1, 0));    // frame (2, 1): past the row's codes
    EXPECT_FALSE(s.IsCover(10, 10));
}

TEST(Sprite, TruncatedFrameNeverReadsPastItsBytes) {
    WPixel palette[256] = {};
    std::vector<uint8_t> frame = MakeFrame();
    for (size_t cut = 0; cut < frame.size(); ++cut) {
        std::vector<uint8_t> part(frame.begin(), frame.begin() + long(cut));
        WSprite s;
        if (!s.Create(palette, part.data(), part.size())) continue;
        WCanvas c(8, 4);
        c.SetPos(3, 2).Draw(s, 0);
        s.IsCover(0, 0);
    }
    // A row whose codes cover more than the width stops at the width.
    std::vector<uint8_t> wide = MakeFrame();
    wide[24] = 0xBF;  // 63 pixels of one index
    WSprite s;
    ASSERT_TRUE(s.Create(palette, wide.data(), wide.size()));
    WCanvas c(100, 4);
    c.SetPos(1, 1).Draw(s, 0);
    EXPECT_EQ(c.GetCover(4, 0), 0);
}

// A row is passed over unread only when every column it can draw at is covered: a single
// uncovered column at either end of its drawn part, also with the sprite cut by the canvas's
// left edge, still gets the row drawn. Row: three transparent, two red, two transparent, one
// red at alpha 0 (draws nothing, so it does not widen the row).
TEST(Sprite, RowOverCoveredColumnsDrawsOnlyWhereLeftUncovered) {
    WPixel palette[256] = {};
    palette[1] = kRed;
    std::vector<uint8_t> f(16 + 4, 0);
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&f[at], &v, 4); };
    put32(8, 8);
    put32(12, 1);
    put32(16, 20);
    f.insert(f.end(), {0xC3, 0x82, 1, 0xC2, 0x01, 1, 0, 0x00});
    WSprite s;
    ASSERT_TRUE(s.Create(palette, f.data(), f.size()));
    struct Case {
        int left;       // where the sprite's left edge lands
        int uncovered;  // the one canvas column left uncovered
        bool drawn;
    } cases[] = {{0, 3, true}, {0, 4, true}, {0, 2, false}, {0, 5, false}, {0, 7, false},
                 {-3, 0, true}, {-3, 1, true}, {-4, 0, true}};
    for (const Case& k : cases) {
        WCanvas c(10, 1);
        c.SetPos(0, 0).SetOvlRect(10, 1);  // everything covered but one column
        c.CoverData()[k.uncovered] = 0;
        c.SetPos(k.left, 0).Draw(s, 0);
        EXPECT_EQ(c.GetCover(k.uncovered, 0), k.drawn ? 255 : 0) << "left " << k.left << " column " << k.uncovered;
        if (k.drawn) {
            EXPECT_EQ(c.GetPixel(k.uncovered, 0), kRed);
        }
    }
}

// A 2 x 2 TGA of the given image type, depth and descriptor, followed by `data`.
template <size_t N>
std::vector<uint8_t> Tga2x2(uint8_t type, uint8_t depth, uint8_t descriptor, const uint8_t (&data)[N]) {
    std::vector<uint8_t> tga(18, 0);
    tga[2] = type;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = depth;
    tga[17] = descriptor;
    tga.insert(tga.end(), data, data + N);
    return tga;
}

TEST(AlphaBitmap, TgaAndCut) {
    // 2 x 2, 32 bits, top-down: red opaque, green half, blue clear, white opaque.
    const uint8_t px[] = {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<uint8_t> tga = Tga2x2(2, 32, 0x28, px);
    WAlphaBitmap a;
    ASSERT_TRUE(a.LoadTGA(tga.data(), tga.size()));
    EXPECT_EQ(a.Row(0)[0], kRed);
    EXPECT_EQ(a.ChannelLine(0)[1], 128);
    EXPECT_EQ(a.ChannelLine(1)[0], 0);
    EXPECT_FALSE(a.LoadTGA(tga.data(), tga.size() - 1));

    WAlphaBitmap cut;
    ASSERT_TRUE(cut.Create(a, 1, 0, 2, 2));
    EXPECT_EQ(cut.ChannelLine(0)[0], 128);
    EXPECT_EQ(cut.ChannelLine(0)[1], 0);  // outside the source: transparent
    EXPECT_EQ(cut.Row(1)[0], kWhite);

    WCanvas c(2, 2);
    c.SetPos(0, 0).Draw(a, 0);
    c.Clear(0);
    EXPECT_EQ(c.GetPixel(0, 0), kRed);
    EXPECT_EQ(c.GetPixel(0, 1), 0);  // transparent pixel shows the background
}

// A bitmap cut again (the gauges every frame) holds exactly what a new one cut the same way
// does: cuts reaching past each side of the source, cuts of the same size over an earlier one
// that was drawn on and moved, and of another size.
TEST(AlphaBitmap, CuttingAgainEqualsAFreshCut) {
    WAlphaBitmap source;
    ASSERT_TRUE(source.Create(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            source.Row(y)[x] = WPixel(0x1000 * y + 0x11 * x + 1);
            source.ChannelLine(y)[x] = uint8_t(40 * y + 3 * x + 1);
        }
    source.SetUserData(77);
    const struct {
        int x, y, w, h;
    } cuts[] = {{0, 0, 4, 3}, {2, 1, 4, 3}, {-2, -1, 4, 3}, {5, 3, 4, 3}, {-9, 0, 4, 3}, {0, 0, 9, 7}, {1, 1, 9, 7}, {3, 2, 2, 2}};
    WAlphaBitmap kept;
    for (const auto& c : cuts) {
        WAlphaBitmap fresh;
        ASSERT_TRUE(fresh.Create(source, c.x, c.y, c.w, c.h));
        ASSERT_TRUE(kept.Create(source, c.x, c.y, c.w, c.h));
        ASSERT_EQ(kept.GetW(), c.w);
        ASSERT_EQ(kept.GetH(), c.h);
        EXPECT_EQ(kept.GetPosX(), 0);
        EXPECT_EQ(kept.GetPosY(), 0);
        EXPECT_EQ(kept.IsComplete(), fresh.IsComplete());
        EXPECT_EQ(kept.GetUserData(), 77);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                EXPECT_EQ(kept.Row(y)[x], fresh.Row(y)[x]) << c.x << "," << c.y << " at " << x << "," << y;
                EXPECT_EQ(kept.ChannelLine(y)[x], fresh.ChannelLine(y)[x]) << c.x << "," << c.y << " at " << x << "," << y;
                EXPECT_EQ(kept.GetCover(x, y), 0);
            }
        // Drawn on and moved before the next cut.
        WBox box(3, 2, 0xFFFF);
        kept.SetPos(1, 1).Draw(box, kDrawOpaque);
    }
}

// Run-length packets, 16 bits, stored bottom-up and right to left.
TEST(AlphaBitmap, RunLengthTgaBottomUpRightToLeft) {
    // Two opaque reds repeated, then two literals: a clear blue and an opaque green.
    const uint8_t packets[] = {0x81, 0x00, 0xFC, 0x01, 0x1F, 0x00, 0xE0, 0x83};
    const std::vector<uint8_t> tga = Tga2x2(10, 16, 0x11, packets);
    WAlphaBitmap a;
    ASSERT_TRUE(a.LoadTGA(tga.data(), tga.size()));
    EXPECT_EQ(a.Row(1)[0], RgbTo565(0xFF0000));
    EXPECT_EQ(a.Row(1)[1], RgbTo565(0xFF0000));
    EXPECT_EQ(a.ChannelLine(1)[0], 255);
    EXPECT_EQ(a.Row(0)[1], RgbTo565(0x0000FF));
    EXPECT_EQ(a.ChannelLine(0)[1], 0);
    EXPECT_EQ(a.Row(0)[0], RgbTo565(0x00F800));  // five bits of green
    EXPECT_EQ(a.ChannelLine(0)[0], 255);
    EXPECT_FALSE(a.LoadTGA(tga.data(), tga.size() - 1));
}

TEST(PooledCanvas, BlocksOf32AndReuse) {
    int blocks = CPooledCanvas::BlockCount();
    std::vector<CPooledCanvas*> all;
    for (int i = 0; i < 33; ++i) all.push_back(new CPooledCanvas(4, 4));
    // 33 objects need at least one new block beyond what free cells there were.
    EXPECT_GE(CPooledCanvas::BlockCount(), blocks + 1);
    EXPECT_LE(CPooledCanvas::BlockCount(), blocks + 2);
    CPooledCanvas* freed = all.back();
    all.pop_back();
    delete freed;
    int blocksNow = CPooledCanvas::BlockCount();
    auto* again = new CPooledCanvas(8, 8);
    EXPECT_EQ(again, freed);  // the freed cell is handed out first
    EXPECT_EQ(CPooledCanvas::BlockCount(), blocksNow);
    EXPECT_EQ(again->GetW(), 8);
    delete again;
    for (auto* c : all) delete c;
}

}  // namespace

namespace {

// A 2 x 2 24-bit BMP (rows bottom-up, padded to 4 bytes).
std::vector<uint8_t> TinyBmp() {
    std::vector<uint8_t> b(54, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    b[26] = 1;
    b[28] = 24;
    // Bottom row: blue, white; top row: red, green (BGR order).
    uint8_t rows[] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    b.insert(b.end(), rows, rows + sizeof rows);
    return b;
}

TEST(Bitmap, LoadsBmpBytesAndRefusesGarbage) {
    std::vector<uint8_t> bmp = TinyBmp();
    WBitmap b;
    ASSERT_TRUE(b.Load(bmp.data(), bmp.size()));
    EXPECT_EQ(b.GetW(), 2);
    EXPECT_EQ(b.Row(0)[0], kRed);
    EXPECT_EQ(b.Row(0)[1], kGreen);
    EXPECT_EQ(b.Row(1)[0], kBlue);
    EXPECT_EQ(b.Row(1)[1], kWhite);
    const char junk[] = "not a picture";
    EXPECT_FALSE(b.Load(junk, sizeof junk));
    EXPECT_EQ(b.GetW(), 2);  // the old picture stays
    EXPECT_FALSE(b.Load(nullptr, 10));

    // A bitmap is also a target: cleared, drawn on front to back, then drawn keyed.
    WBitmap banner(4, 1);
    banner.Clear(kColourKey);
    WBox dot(1, 1, kWhite);
    banner.SetPos(1, 0).Draw(dot, 0);
    WCanvas c(4, 1);
    c.SetPos(0, 0).Draw(banner, kDrawColourKey);
    c.Clear(kBlue);
    EXPECT_EQ(c.GetPixel(0, 0), kBlue);
    EXPECT_EQ(c.GetPixel(1, 0), kWhite);
}

// Large arrays (a game screen's canvases, the map layers) come zeroed and 64-aligned whatever
// their size, take writes up to their last element, start zeroed again when made anew, and a
// write just past the end faults instead of landing in another block.
// Clear sets every pixel, the last ones of a size that is no multiple of four included, and
// uncovers every pixel, whether the value's two bytes are alike or not.
TEST(Bitmap, ClearSetsEveryPixelAndUncoversIt) {
    WBitmap b(7, 3);
    WBox box(7, 3, 0x1234);
    for (WPixel value : {WPixel(0xF81F), WPixel(0x0000), WPixel(0xFFFF), WPixel(0x0841)}) {
        b.SetPos(0, 0).Draw(box);
        b.Clear(value);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(b.GetPixel(x, y), value) << x << "," << y;
                ASSERT_EQ(b.GetCover(x, y), 0) << x << "," << y;
            }
    }
}

TEST(ZeroedArray, LargeArraysAreZeroedAlignedAndEndAtAGuard) {
    for (size_t count : {size_t(70000), size_t(350700), size_t(1) << 20}) {
        ZeroedArray<int32_t> a;
        ASSERT_TRUE(a.Allocate(count));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % 64, 0u) << count;
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[count - 1], 0);
        a[0] = 1;
        a[count - 1] = 2;
        ASSERT_TRUE(a.Allocate(count));
        EXPECT_EQ(a[0], 0) << count;
        EXPECT_EQ(a[count - 1], 0) << count;
        // Zeroed again in place: every element, the part pages at the ends too.
        for (size_t i = 0; i < count; i += 997) a[i] = int32_t(i + 1);
        a[count - 1] = 3;
        a.ZeroAgain();
        size_t nonZero = 0;
        for (size_t i = 0; i < count; ++i) nonZero += a[i] != 0;
        EXPECT_EQ(nonZero, 0u) << count;
        a[count - 1] = 4;  // still writable
        EXPECT_EQ(a[count - 1], 4);
    }
    EXPECT_DEATH(
        {
            ZeroedArray<int32_t> a;
            if (a.Allocate(size_t(1) << 18)) static_cast<volatile int32_t*>(a.data())[size_t(1) << 18] = 1;
        },
        "");
}

}  // namespace
