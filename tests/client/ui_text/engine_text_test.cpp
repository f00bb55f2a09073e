// The drawers over the real engine: glyphs land on the canvas where and in the colour asked.
#include <gtest/gtest.h>

#include "client/ui/hyperlink.h"
#include "client/ui/main_window_text.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"

namespace {

// Counts the pixels of one colour inside a rectangle.
int CountPixels(const WCanvas& canvas, int x0, int y0, int w, int h, WPixel colour) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (canvas.GetPixel(x, y) == colour) ++n;
    return n;
}

// Counts the pixels whose colour leans clearly towards 0xRRGGBB channels given as 0/1 flags
// (antialiased glyph edges never match a colour exactly).
int CountTinted(const WCanvas& canvas, int x0, int y0, int w, int h, bool red, bool green, bool blue) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = Rgb565To888(canvas.GetPixel(x, y));
            const bool r = ((c >> 16) & 0xFF) > 0x60, g = ((c >> 8) & 0xFF) > 0x60, b = (c & 0xFF) > 0x60;
            if (r == red && g == green && b == blue) ++n;
        }
    return n;
}

class EngineText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(text.m_fonts.Create());
        text.SetTextCanvas(&canvas);
    }
    void TearDown() override { text.m_fonts.Destroy(); }

    WCanvas canvas{200, 100};
    CMainWindowText text;
};

TEST_F(EngineText, EscapeColoursReachTheCanvas) {
    // A red H, then a green H after a line feed.
    text.DrawText(10, 10, "\x1bRH\n\x1bGH", 0xFFFFFF, 0, true);
    canvas.Clear(0);
    EXPECT_GT(CountPixels(canvas, 10, 10, 16, 16, RgbTo565(0xFF0000)), 5);
    EXPECT_EQ(CountPixels(canvas, 10, 10, 16, 16, RgbTo565(0x00FF00)), 0);
    EXPECT_GT(CountPixels(canvas, 10, 26, 16, 16, RgbTo565(0x00FF00)), 5);
    EXPECT_EQ(text.m_fonts.arial14Bold->m_drawCounter, 1);
}

TEST_F(EngineText, LinkIsUnderlinedInWhite) {
    int x = 20, y = 20, next = 0;
    DrawHyperlink("\t*16711680,[ab]=1\t/", text.m_fonts.arial12, &canvas, &x, &y, &next, false, 0);
    canvas.Clear(0);
    EXPECT_EQ(next, 19);
    EXPECT_GT(x, 20);
    // The underline row, font height + 2 below the top, white across the drawn width.
    EXPECT_EQ(CountPixels(canvas, 20, 20 + 12 + 2, x - 20, 1, 0xFFFF), x - 20);
    EXPECT_GT(CountTinted(canvas, 20, 20, x - 20, 14, true, false, false), 5);
}

TEST_F(EngineText, OutlineRingIsBlackAroundTheGlyph) {
    canvas.SetPos(0, 0);
    WBox back(200, 100, 0xFFFF);
    text.DrawOutlinedText(&canvas, "I", 30, 30, RgbTo565(0xFFFF00));
    canvas.SetPos(0, 0).Draw(back);  // a white ground behind everything
    canvas.Clear(0);
    EXPECT_GT(CountTinted(canvas, 25, 25, 20, 24, true, true, false), 3);
    EXPECT_GT(CountPixels(canvas, 25, 25, 20, 24, 0x0000), 6);
}

// The same drawers, but every glyph drawn one by one through a target of their own.
class GlyphByGlyphText : public CMainWindowText {
protected:
    CTextTarget& Target(WCanvas* canvas) override {
        m_own.SetCanvas(canvas ? canvas : CurrentCanvas());
        return m_own;
    }

private:
    CEngineTextTarget m_own;
};

TEST_F(EngineText, OutlinedLinesLayDownWhatTheirGlyphsDrawOneByOne) {
    GlyphByGlyphText plain;
    ASSERT_TRUE(plain.m_fonts.Create());
    WCanvas other(200, 100);
    // Names over names, over part-covered ground, and cut by the canvas's edges; each line twice,
    // so that the second draw of a line comes from what the first prepared.
    const struct {
        const char* text;
        int x, y;
        WPixel colour;
    } lines[] = {{"Nova \xD6\xD0\xCE\xC4", 20, 20, 0xFFE0}, {"\x1bRWj wide", 26, 24, 0xF800},
                 {"Nova \xD6\xD0\xCE\xC4", 150, 60, 0xFFE0}, {"Edge", -9, 92, 0x07FF}, {"Top", 60, -5, 0xFFFF},
                 {"\x1bRWj wide", 24, 22, 0xF800}};
    for (WCanvas* c : {&canvas, &other}) {
        c->Clear(0);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if ((x / 7 + y / 3) % 3 == 1) {
                    c->CoverData()[c->Index(x, y)] = uint8_t(60 + x % 190);
                    c->PixelData()[c->Index(x, y)] = WPixel(0x5AEB + x * y);
                }
    }
    for (const auto& l : lines) {
        text.DrawOutlinedText(&canvas, l.text, l.x, l.y, l.colour);
        plain.DrawOutlinedText(&other, l.text, l.x, l.y, l.colour);
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(canvas.GetPixel(x, y), other.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(canvas.GetCover(x, y), other.GetCover(x, y)) << x << "," << y;
        }
    plain.m_fonts.Destroy();
}

}  // namespace
