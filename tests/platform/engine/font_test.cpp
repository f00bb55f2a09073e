// Fonts: requested heights, GBK codes, glyph table and glyph drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/png_dump.h"

namespace {

struct FontHolder {
    HFONT gdi = nullptr;
    WFont font;
    FontHolder(int height, int weight, const char* face = "Arial") {
        gdi = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
    }
    ~FontHolder() {
        font.Destroy();
        DeleteObject(gdi);
    }
};

TEST(Font, HeightIsExactlyTheRequestedHeight) {
    for (int h : {9, 12, 13, 14, 16, 18, 30, 50, -14}) {
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            FontHolder f(h, weight);
            ASSERT_NE(f.gdi, nullptr);
            ASSERT_EQ(f.font.Create(f.gdi, 0, 1024), 0) << h;
            int expect = h < 0 ? -h : h;
            EXPECT_EQ(f.font.GetHeight(), expect);
            EXPECT_EQ(f.font.m_height, expect);
            // Every glyph stays inside its line, Latin and CJK alike.
            for (uint32_t code : {uint32_t('A'), uint32_t('g'), uint32_t(0xD6D0), uint32_t(0xCEC4)}) {
                WGlyph* g = f.font.GetChar(code);
                ASSERT_NE(g, nullptr);
                EXPECT_GT(g->advance, 0) << h << " " << code;
                EXPECT_GE(g->top, 0) << h << " " << code;
                EXPECT_LE(g->top + g->height, expect) << h << " " << code;
            }
        }
    }
}

TEST(Font, GbkCodesBecomeUnicode) {
    EXPECT_EQ(GbkToUnicode('A'), 0x41u);
    EXPECT_EQ(GbkToUnicode(0xD6D0), 0x4E2Du);  // 中
    EXPECT_EQ(GbkToUnicode(0xCEC4), 0x6587u);  // 文
    EXPECT_EQ(GbkToUnicode(0xA1A1), 0x3000u);  // ideographic space
    EXPECT_EQ(GbkToUnicode(0xD6), 0u);         // a lone lead byte
    EXPECT_EQ(GbkToUnicode(0xD620), 0u);       // a bad trail byte
}

TEST(Font, BitmapStrikesAndGreyOutlinesBothDraw) {
    // 12 px CJK comes from the 1-bit strike: full coverage only. A large size is grey.
    FontHolder small(12, FW_NORMAL), large(30, FW_NORMAL);
    ASSERT_EQ(small.font.Create(small.gdi, 0, 1024), 0);
    ASSERT_EQ(large.font.Create(large.gdi, 0, 100), 0);
    WGlyph* crisp = small.font.GetChar(0xD6D0);
    bool onlyFull = true, any = false;
    for (uint8_t v : crisp->bits) {
        if (v) any = true;
        if (v && v != kGlyphLevels) onlyFull = false;
    }
    EXPECT_TRUE(any);
    EXPECT_TRUE(onlyFull);
    WGlyph* grey = large.font.GetChar(0xD6D0);
    bool partial = false;
    for (uint8_t v : grey->bits)
        if (v && v < kGlyphLevels) partial = true;
    EXPECT_TRUE(partial);
}

TEST(Font, GlyphTableIsSortedAndWiderGlyphsAreKept) {
    FontHolder f(14, FW_NORMAL);
    ASSERT_EQ(f.font.Create(f.gdi, 0, 1024), 0);
    for (uint32_t code : {0xCEC4u, 0x41u, 0xD6D0u, 0x30u}) f.font.GetChar(code);
    ASSERT_EQ(f.font.GetGlyphCount(), 4);
    const WGlyphEntry* t = f.font.GetGlyphTable();
    for (int i = 1; i < 4; ++i) EXPECT_LT(t[i - 1].code, t[i].code);
    EXPECT_EQ(f.font.FindGlyph(0x41), 1);
    EXPECT_EQ(f.font.FindGlyph(0x42), -3);
    EXPECT_EQ(f.font.GetChar(0x41), f.font.GetChar(0x41));  // rendered once

    WGlyph* plain = f.font.GetChar(0x41);
    WGlyph* wide = f.font.GetWiderChar(0x41);
    EXPECT_EQ(wide->width, plain->width + 2);
    EXPECT_EQ(wide->height, plain->height + 2);
    EXPECT_EQ(f.font.GetChar(0x41), wide);
    EXPECT_EQ(f.font.GetWiderChar(0x41), wide);

    // Made again, the font has no glyphs left: nothing of the old font is handed out.
    const int plainWidth = wide->width - 2;
    ASSERT_EQ(f.font.Create(f.gdi, 0, 1024), 0);
    EXPECT_EQ(f.font.GetGlyphCount(), 0);
    WGlyph* again = f.font.GetChar(0x41);
    EXPECT_EQ(again->width, plainWidth);
    EXPECT_FALSE(again->wider);
}

TEST(Font, GlyphsDrawTheirCoverageAndRefuseBadRequests) {
    FontHolder f(16, FW_BOLD);
    ASSERT_EQ(f.font.Create(f.gdi, 0, 1024), 0);
    WCanvas c(40, 20);
    WChar ch(&f.font, 0xD6D0, RgbTo565(0xFFFFFF));
    ASSERT_TRUE(ch.IsValid());
    EXPECT_EQ(ch.GetWidth(), ch.GetW());
    c.SetPos(2, 2).Draw(ch, kDrawGlyph);
    c.Clear(0);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (c.GetPixel(x, y) == 0xFFFF) ++lit;
    EXPECT_GT(lit, 20);

    // A sign-extended single byte is taken as that byte.
    WChar neg(&f.font, int(int8_t(0xD6)), 0xFFFF);
    EXPECT_TRUE(neg.IsValid());
    WFont none;
    WChar bad(&none, 'A', 0);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_NE(none.Create(nullptr, 0, 0), 0);
    EXPECT_EQ(CreateFontA(12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "a face name that is far too long to fit"), nullptr);
    // Text width adds the advances; a lone lead byte at the end draws nothing harmful.
    EXPECT_EQ(f.font.GetTextWidth("AA"), 2 * f.font.GetChar('A')->advance);
    c.SetPos(0, 0);
    f.font.Draw(c, "A\xD6", 0xFFFF, 0);
}

// Two threads measuring with one font, both meeting glyphs it has not made yet: each glyph is
// made once and stays where it was handed out, and the table stays a sorted list of codes.
TEST(Font, TwoThreadsAddGlyphsToOneFont) {
    FontHolder f(14, FW_NORMAL);
    ASSERT_EQ(f.font.Create(f.gdi, 0, 1024), 0);
    std::vector<uint32_t> codes;
    for (uint32_t lead = 0xB0; lead < 0xC0; ++lead)
        for (uint32_t trail = 0xA1; trail < 0xFF; ++trail) codes.push_back(lead << 8 | trail);
    for (uint32_t c = 0x21; c < 0x7F; ++c) codes.push_back(c);
    std::vector<WGlyph*> first(codes.size()), second(codes.size());
    auto measure = [&](std::vector<WGlyph*>& out) {
        for (size_t i = 0; i < codes.size(); ++i) out[i] = f.font.GetChar(codes[i]);
    };
    std::thread other(measure, std::ref(second));
    measure(first);
    other.join();
    EXPECT_EQ(first, second);
    ASSERT_EQ(f.font.GetGlyphCount(), int(codes.size()));
    const WGlyphEntry* table = f.font.GetGlyphTable();
    for (int i = 1; i < f.font.GetGlyphCount(); ++i) ASSERT_LT(table[i - 1].code, table[i].code) << i;
}

}  // namespace
