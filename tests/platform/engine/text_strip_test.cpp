// Prepared text lines: a strip must lay down exactly what drawing its glyphs one by one does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/text_strip.h"
#include "tests/support/arial_font.h"

namespace {


struct Placed {
    uint32_t code;
    int x, y;
    WPixel colour;
};

// A canvas already partly drawn: columns of nothing, of part coverage and of full coverage, so
// that glyphs land on all three; or nothing drawn yet, its pixels holding leftovers.
void Prepare(WCanvas& c, bool clear) {
    c.Clear(0);
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x) {
            const size_t at = c.Index(x, y);
            const int band = clear ? 0 : (x / 3 + y / 5) % 4;
            c.CoverData()[at] = band == 0 ? 0 : band == 1 ? 90 : band == 2 ? 200 : 255;
            c.PixelData()[at] = band == 0 && !clear ? 0 : WPixel(0x1234 * (x + 1) + y);
        }
}

void ExpectSame(const WCanvas& a, const WCanvas& b, const char* what) {
    for (int y = 0; y < a.GetH(); ++y)
        for (int x = 0; x < a.GetW(); ++x) {
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << what << " at " << x << "," << y;
            ASSERT_EQ(a.GetCover(x, y), b.GetCover(x, y)) << what << " at " << x << "," << y;
        }
}

TEST(TextStrip, LaysDownWhatItsGlyphsDrawOneByOne) {
    TestArialFont f(13);
    ASSERT_TRUE(f.font.IsValid());
    // Overlapping glyphs in several colours: second, third and fourth layers under anti-aliased
    // edges, a shadowed pair as the chat draws them, and pixels of a chunk's first layer beside
    // pixels that have more.
    const std::vector<Placed> line = {{'W', 0, 0, 0xF800},    {'j', 14, 0, 0x07E0}, {'W', 1, 1, 0x0000},
                                      {'A', 18, 0, 0xFFFF},   {'g', 26, 2, 0x001F}, {0xD6D0, 32, 0, 0xFFE0},
                                      {'v', 3, 0, 0x7BEF},    {'v', 4, 1, 0x0000},  {'o', 44, 0, 0xF81F},
                                      {'o', 45, 1, 0x0000},   {'c', 50, 0, 0xF81F}, {'c', 51, 1, 0x0000}};
    WTextStrip strip;
    for (const Placed& p : line) strip.Add(*f.font.GetChar(p.code), p.x, p.y, p.colour);
    ASSERT_TRUE(strip.Finish());
    // Inside the canvas, and cut by each of its edges.
    const struct {
        int x, y;
        bool clear;
        const char* what;
    } at[] = {{10, 8, false, "inside"}, {10, 8, true, "inside, over nothing"}, {-7, 3, false, "left edge"},
              {40, 2, false, "right edge"}, {4, -6, true, "top edge"}, {12, 24, false, "bottom edge"},
              {-60, 0, false, "wholly outside"}};
    for (const auto& where : at) {
        WCanvas one(64, 32), whole(64, 32);
        Prepare(one, where.clear);
        Prepare(whole, where.clear);
        for (const Placed& p : line) {
            WChar ch(&f.font, int(p.code), p.colour);
            one.SetPos(where.x + p.x, where.y + p.y).Draw(ch, kDrawGlyph);
        }
        strip.Draw(whole, where.x, where.y);
        ExpectSame(one, whole, where.what);
    }
}

TEST(TextStrip, RefusesAPixelUnderMoreThanSixLayersAndMarksLikeItsGlyphs) {
    TestArialFont f(13);
    ASSERT_TRUE(f.font.IsValid());
    // The same faint edge seven times over: the seventh layer would be lost.
    WGlyph faint;
    faint.width = faint.height = 2;
    faint.bits = {4, 4, 4, 0};
    WTextStrip six, seven;
    for (int i = 0; i < 6; ++i) six.Add(faint, 0, 0, WPixel(0x1111 * i));
    for (int i = 0; i < 7; ++i) seven.Add(faint, 0, 0, 0xFFFF);
    EXPECT_TRUE(six.Finish());
    EXPECT_FALSE(seven.Finish());
    // Under a full layer nothing more shows, so the same pixel may be drawn again and again.
    WGlyph full = faint;
    full.bits = {16, 16, 16, 16};
    WTextStrip covered;
    for (int i = 0; i < 4; ++i) covered.Add(full, 0, 0, WPixel(i));
    EXPECT_TRUE(covered.Finish());

    // A line of only glyphs without bytes draws and marks nothing; one with an empty glyph box
    // marks the canvas drawn, as the glyph would.
    WGlyph none;
    WTextStrip blank;
    blank.Add(none, 0, 0, 0xFFFF);
    ASSERT_TRUE(blank.Finish());
    WCanvas c(8, 8);
    c.Clear(0);
    blank.Draw(c, 0, 0);
    EXPECT_TRUE(c.IsComplete());
    WGlyph zeros;
    zeros.width = zeros.height = 2;
    zeros.bits.assign(4, 0);
    WTextStrip empty;
    empty.Add(zeros, 0, 0, 0xFFFF);
    ASSERT_TRUE(empty.Finish());
    empty.Draw(c, 0, 0);
    EXPECT_FALSE(c.IsComplete());
}

}  // namespace
