/*
 * Checks the text drawers by what they record instead of by pixels. RecordedText replaces the
 * fonts with fakes of fixed height and advance and sends the drawing to a RecordingTarget, so
 * positions, colours and order can be worked out by hand. The free functions for outlined glyphs
 * and links are given a RecordingTarget directly. Recorded operations pile up across calls, so a
 * test that draws again clears them first if it indexes from the start. The glyph search and the
 * text ring are tested without drawing.
 */
#include "client/ui/main_window_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/ui/hyperlink.h"
#include "client/ui/text_ring.h"
#include "tests/client/ui_text/recorded_text.h"

namespace {

constexpr WPixel kWhite = 0xFFFF;
constexpr WPixel kRed = 0xF800;

// DrawText steps 16 down for the CR and again for the LF, hence 32. DrawTextWrapped breaks only on
// the LF, by 14, and draws the CR as a glyph.
TEST(FamilyDrawing, CrLfIsTwoLinesForDrawTextAndAGlyphPlusOneLineForDrawTextWrapped) {
    RecordedText t;
    t.DrawText(10, 20, "a\r\nb", 0xFFFFFF, 0, false);
    auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].code, 'b');
    EXPECT_EQ(g[1].x, 10);
    EXPECT_EQ(g[1].y, 20 + 32);
    // The counter moves once per call, not once per glyph.
    EXPECT_EQ(t.f14.drawCounter, 1);

    t.rec.ops.clear();
    t.DrawTextWrapped(10, 20, "a\r\nb", 0xFFFFFF, 0, false, true, false, nullptr);
    g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].code, '\r');
    EXPECT_EQ(g[2].x, 10);
    EXPECT_EQ(g[2].y, 20 + 14);
    EXPECT_EQ(g[0].font, AsFont(t.f13));
}

TEST(FamilyDrawing, EscapesColourTheGlyphsThatFollow) {
    RecordedText t;
    t.DrawTextWrapped(0, 0, "a\x1bRb\x1b[1;32mc\x1bNd\x1b:e\x1b[34mf\x1b[2;37;0mg\x1b[1;31", 0x123456, 0, false, true,
                      false, nullptr);
    const auto g = t.rec.Glyphs();
    // An escape that is not recognised loses only its ESC byte: the ':' is drawn, and so is the
    // unfinished "[1;31" at the end of the text.
    EXPECT_EQ(t.rec.GlyphText(), "abcd:efg[1;31");
    const WPixel def = Rgb888ToRgb565(0x123456);
    // With 1 in the sequence, 32 gives full green, while 34 alone gives blue at half strength,
    // 0x7F. The closing 0 in "2;37;0" undoes what stood before it and returns to the caller's
    // colour, as ESC N does.
    const WPixel expected[] = {def, kRed, Rgb888ToRgb565(0x00FF00), def, def, def, Rgb888ToRgb565(0x00007F), def};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(g[k].pixel, expected[k]) << k;
    for (const DrawOp& op : g) EXPECT_EQ(op.mode, kDrawGlyph);
    // Glyphs sit side by side at their advances.
    EXPECT_EQ(g[1].x, 7);
    EXPECT_EQ(g[2].x, 14);
}

TEST(FamilyDrawing, TwoByteCharactersAndALoneLeadByte) {
    RecordedText t;
    t.DrawText(0, 0, "a\xc4\xe3z\xb0", 0xFFFFFF, 0, false);
    const auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 3u);  // the lone lead byte before the NUL is not drawn
    EXPECT_EQ(g[1].code, 0xC4E3u);
    EXPECT_EQ(g[2].x, 7 + 14);
}

TEST(FamilyDrawing, LargeTextDrawsEscAsAGlyph) {
    RecordedText t;
    // This drawer does not interpret escapes, so the R neither disappears nor colours the x.
    t.DrawLargeText(0, 0, "\x1bRx", 0xFFFFFF, 0, false);
    const auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].code, 27u);
    EXPECT_EQ(g[1].pixel, kWhite);
}

TEST(FamilyDrawing, WidthOutIsTheLastLineWidthWhenWidthIsZero) {
    RecordedText t;
    int widthOut = -1;
    t.DrawTextWrapped(5, 0, "abcd\nxy", 0xFFFFFF, 0, false, true, false, &widthOut);
    // Two glyphs of 7 on the last line; neither the longer first line nor the starting x of 5
    // counts.
    EXPECT_EQ(widthOut, 14);
}

TEST(FamilyDrawing, WidthLimitStopsOrWraps) {
    RecordedText t;
    // Advance 7, H 14: after the n-th glyph x = 7n; 7n + 14 >= 100 first at n = 13.
    const std::string text(30, 'x');
    // The limit is tested after a glyph is drawn, so the glyph that reaches it still appears: 7 *
    // 12 + 14 = 98 goes on, 7 * 13 + 14 = 105 stops. With wrapping on, the same test starts a new
    // line instead.
    t.DrawTextWrapped(0, 0, text.c_str(), 0xFFFFFF, 100, false, false, false, nullptr);
    EXPECT_EQ(t.rec.Glyphs().size(), 13u);

    t.rec.ops.clear();
    t.DrawTextWrapped(0, 0, text.c_str(), 0xFFFFFF, 100, false, true, false, nullptr);
    const auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 30u);
    EXPECT_EQ(g[13].x, 0);
    EXPECT_EQ(g[13].y, 14);
    EXPECT_EQ(g[26].y, 28);

    // DrawText wraps at x + 16 and with its own font.
    t.rec.ops.clear();
    t.DrawText(0, 0, text.c_str(), 0xFFFFFF, 100, false);
    EXPECT_EQ(t.rec.Glyphs()[12].y, 16);  // 7 * 12 + 16 >= 100 after the 12th
}

// A word too wide for any line is not moved down whole but cut, and the cut compares the bare
// width, without the font height that the test for shorter words adds.
TEST(FamilyDrawing, WordWrapBreaksALongWordWhereItAloneReachesTheWidth) {
    RecordedText t;
    const std::string word(30, 'w');
    t.DrawTextWrapped(0, 0, word.c_str(), 0xFFFFFF, 100, false, true, true, nullptr);
    const auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 30u);
    // 7 * 15 = 105 >= 100 at the 15th letter (index 14): letters 0-13 stay on the first line.
    EXPECT_EQ(g[13].y, 0);
    EXPECT_EQ(g[13].x, 91);
    EXPECT_EQ(g[14].y, 14);
    EXPECT_EQ(g[14].x, 0);
}

TEST(FamilyDrawing, WordThatFitsOnlyAFreshLineMovesThere) {
    RecordedText t;
    // "ab abcdefghijkl": the second word (84) + the font height 13 reaches 100 after "ab " (21).
    t.DrawTextWrapped(0, 0, "ab abcdefghijkl", 0xFFFFFF, 100, false, true, true, nullptr);
    auto g = t.rec.Glyphs();
    EXPECT_EQ(g[3].code, 'a');
    EXPECT_EQ(g[3].x, 0);
    EXPECT_EQ(g[3].y, 14);
    // Even at the start of a line the test applies, leaving that line empty.
    t.rec.ops.clear();
    // 13 letters take 91 pixels, and 91 + 13 = 104 reaches the limit even from x = 0.
    t.DrawTextWrapped(0, 0, "abcdefghijklm", 0xFFFFFF, 100, false, true, true, nullptr);
    g = t.rec.Glyphs();
    EXPECT_EQ(g[0].y, 14);
}

TEST(FamilyDrawing, TextFromSkipsCharactersWithoutAdvancing) {
    RecordedText t;
    // The two skipped characters are 'a' and 'b'; the escape before them is not counted but still
    // takes effect. The literal is split because "\xe3cd" would be read as one long hex escape.
    t.DrawTextFrom(0, 0, "\x1bRab\xc4\xe3" "cd", 0xFFFFFF, 2, 0);
    const auto g = t.rec.Glyphs();
    EXPECT_EQ(t.rec.GlyphText(), "\xc4\xe3" "cd");
    EXPECT_EQ(g[0].x, 0);
    EXPECT_EQ(g[0].pixel, kRed);
}

// The line step is fixed per drawer, not taken from the font: 11 for the height 9 font and 20 for
// the height 18 one.
TEST(FamilyDrawing, SmallAndLargeWrappedUseTheirFontsAndSteps) {
    RecordedText t;
    t.DrawSmallText(0, 0, "a\nb", 0xFFFFFF, 0, true);
    EXPECT_EQ(t.rec.Glyphs()[1].y, 11);
    EXPECT_EQ(t.rec.Glyphs()[1].font, AsFont(t.f9b));
    t.rec.ops.clear();
    t.DrawLargeTextWrapped(0, 0, "a\nb", 0xFFFFFF, 0, true, true);
    EXPECT_EQ(t.rec.Glyphs()[1].y, 20);
    EXPECT_EQ(t.rec.Glyphs()[1].font, AsFont(t.f18bw));
    // DrawTextWithFont takes the font's height as its line step and leaves its counter alone.
    FakeFont own{22, 9};
    t.rec.ops.clear();
    t.DrawTextWithFont(AsFont(own), 0, 0, "a\nb", 0xFFFFFF, 0, true, false, nullptr);
    EXPECT_EQ(t.rec.Glyphs()[1].y, 22);
    EXPECT_EQ(own.drawCounter, 0);
}

TEST(PlainText, DrawsAtMost99BytesInOnePiece) {
    RecordedText t;
    const std::string text(150, 'p');
    t.DrawPlainText(3, 4, text.c_str(), 0xFF0000);
    ASSERT_EQ(t.rec.ops.size(), 1u);
    EXPECT_EQ(t.rec.ops[0].kind, DrawOp::Text);
    EXPECT_EQ(t.rec.ops[0].text, std::string(99, 'p'));
    EXPECT_EQ(t.rec.ops[0].pixel, kRed);
    EXPECT_EQ(t.rec.ops[0].font, AsFont(t.f16b));
}

// The colour here is already a 565 pixel, not 0xRRGGBB. Each character is recorded twice, first
// the glyph and then the ring that lies behind it.
TEST(OutlinedText, EscapesDoNotColourItAndEveryGlyphGetsARing) {
    RecordedText t;
    t.DrawOutlinedText(nullptr, "\x1bRab", 10, 20, 0x07E0);
    const auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].pixel, 0x07E0);
    EXPECT_EQ(g[0].font, AsFont(t.glyph13));
    EXPECT_EQ(g[1].font, AsFont(t.store13));  // the outline behind it, one pixel up and left
    EXPECT_EQ(g[1].x, 9);
    EXPECT_EQ(g[1].y, 19);
    EXPECT_EQ(g[1].pixel, 0);
    EXPECT_EQ(g[1].mode, kDrawOpaque);
    // The next character starts at 19: the advance of 7 plus 2 pixels that make room for the ring.
    EXPECT_EQ(g[2].x, 10 + 7 + 2);
}

TEST(OutlinedText, TheRingSurroundsTheStrokesAndIsBuiltOnce) {
    RecordingTarget rec;
    FakeFont glyphs{13, 7}, store{13, 7};
    // A glyph with one plus-shaped stroke in a 3 x 3 box.
    rec.pattern = {0, 16, 0, 16, 16, 16, 0, 16, 0};
    DrawOutlinedGlyph(rec, 0, 0, AsFont(glyphs), AsFont(store), 'x', 0);
    // This call itself raises the fake's widerBuilt, so the count to compare against has to be
    // read after it.
    const WGlyph* o = rec.GetWiderChar(AsFont(store), 'x');
    const std::string expected =
        "..#.."
        ".#.#."
        "#...#"
        ".#.#."
        "..#..";
    std::string got;
    // The fake fills a new outline with 0xEE, so a cell the builder never wrote shows up as '?'. A
    // cell is set when it touches a stroke from above, below or the side; a diagonal touch is not
    // enough, which leaves the corners empty.
    for (int k = 0; k < 25; ++k) got += o->bits[size_t(k)] == 16 ? '#' : (o->bits[size_t(k)] == 0 ? '.' : '?');
    EXPECT_EQ(got, expected);
    // The offsets equal those of the source glyph although the box is larger by 2; drawing the
    // outline one pixel up and left is what centres it.
    EXPECT_EQ(o->left, 1);
    EXPECT_EQ(o->top, 2);
    // The second time the stored outline is found and drawn again without rebuilding.
    const int built = rec.widerBuilt;
    DrawOutlinedGlyph(rec, 0, 0, AsFont(glyphs), AsFont(store), 'x', 0);
    EXPECT_EQ(rec.widerBuilt, built);
    EXPECT_EQ(rec.Glyphs().size(), 2u);
}

TEST(FadedText, CoverageIsScaledAndLinesAreCentred) {
    RecordedText t;
    FakeFont font{18, 10}, work{18, 10};
    t.rec.pattern = {16, 0, 8, 0, 16, 0, 4, 0, 16};
    // 4 visible bytes on a 100-pixel line: centred at x0 + (100 - 40) / 2.
    t.DrawFadedText(50, 5, AsFont(font), AsFont(work), "\x1bGabcd", 0xFFFFFF, 100, 128, false, false);
    const auto g = t.rec.Glyphs();
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(g[0].x, 80);
    EXPECT_EQ(g[0].font, AsFont(work));
    EXPECT_EQ(g[0].pixel, Rgb888ToRgb565(0x00FF00));
    EXPECT_EQ(g[1].pixel, 0);  // the shadow behind it
    EXPECT_EQ(g[1].x, 81);
    EXPECT_EQ(g[1].y, 6);
    // The scaled coverage is kept in the work font's glyph: at 128, 16 becomes 8, 8 becomes 4 and
    // 4 becomes 2. Scaling a result again instead of the source would halve these once more.
    const WGlyph* w = t.rec.GetChar(AsFont(work), 'a');
    EXPECT_EQ(w->bits[0], 128 * 16 / 256);
    EXPECT_EQ(w->bits[2], 128 * 8 / 256);
    EXPECT_EQ(w->bits[6], 128 * 4 / 256);
}

TEST(FadedText, LongTextIsCutNotOverrunAndWrapsCentred) {
    RecordedText t;
    FakeFont font{18, 10}, work{18, 10};
    const std::string text(3000, 'q');
    t.DrawFadedText(0, 0, AsFont(font), AsFont(work), text.c_str(), 0xFFFFFF, 100, 256, false, false);
    const auto g = t.rec.Glyphs();
    // At most 1023 characters are drawn, each with its shadow, so glyph 20 belongs to the eleventh
    // character.
    EXPECT_EQ(g.size(), 2u * 1023u);
    // Ten glyphs fill a line of 100; the next line starts 18 + 2 lower.
    EXPECT_EQ(g[20].y, 20);
    EXPECT_EQ(g[20].x, 0);
}

// A miss returns -(insertion index) - 1, which stays negative even for index 0: code 11 belongs at
// index 1 and gives -2, and 0xFFFF belongs after the third entry and gives -4. The table must be
// sorted by code.
TEST(FindGlyph, BinarySearchTable) {
    const WGlyphEntry table[] = {{10, nullptr}, {0x41, nullptr}, {0xB0A1, nullptr}};
    EXPECT_EQ(FindGlyph(5, table, 0), -1);
    EXPECT_EQ(FindGlyph(0x41, table, 3), 1);
    EXPECT_EQ(FindGlyph(0xB0A1, table, 3), 2);
    EXPECT_EQ(FindGlyph(0xFFFF, table, 3), -4);
    EXPECT_EQ(FindGlyph(5, table, 3), -1);
    EXPECT_EQ(FindGlyph(11, table, 3), -2);
}

TEST(HyperlinkDrawing, PlayerLinkInWhiteUnderlinedWithShadow) {
    RecordingTarget rec;
    FakeFont font{12, 6};
    int x = 100, y = 50, next = 0;
    rec.change = 5;
    DrawHyperlink("\t+16777215,Ann=1234\t- more", AsFont(font), rec, &x, &y, &next, true, 0);
    EXPECT_EQ(next, 21);
    EXPECT_EQ(x, 100 + 3 * 6);
    ASSERT_EQ(rec.ops.size(), 12u);
    // Per character: glyph, white underline, black glyph, black underline.
    EXPECT_EQ(rec.ops[0].kind, DrawOp::Glyph);
    EXPECT_EQ(rec.ops[0].code, 'A');
    EXPECT_EQ(rec.ops[0].pixel, kWhite);
    EXPECT_EQ(rec.ops[1].kind, DrawOp::Line);
    EXPECT_EQ(rec.ops[1].pixel, kWhite);
    EXPECT_EQ(rec.ops[1].y, 50 + 12 + 2);
    EXPECT_EQ(rec.ops[1].length, 6);
    EXPECT_EQ(rec.ops[2].pixel, 0);
    EXPECT_EQ(rec.ops[2].x, 101);
    EXPECT_EQ(rec.ops[3].y, 50 + 12 + 3);
    // A marking canvas marks while the link is drawn; its state comes back after.
    EXPECT_EQ(rec.changeHistory[0], 1);
    EXPECT_EQ(rec.change, 5);
}

TEST(HyperlinkDrawing, UnderlineIsWhiteWhateverTheColour) {
    RecordingTarget rec;
    FakeFont font{12, 6};
    int x = 0, y = 0, next = 0;
    DrawHyperlink("\t*16711680,[a]=1,2,3\t/", AsFont(font), rec, &x, &y, &next, false, 0);
    EXPECT_EQ(rec.GlyphText(), "[a]");
    EXPECT_EQ(rec.ops[0].pixel, kRed);
    EXPECT_EQ(rec.ops[1].pixel, kWhite);
    EXPECT_EQ(next, 22);
}

// ParseHyperlink ends the text of this same player link at the first '=', so what is drawn and
// what is parsed differ here.
TEST(HyperlinkDrawing, PlayerNameRunsToTheLastEquals) {
    RecordingTarget rec;
    FakeFont font{12, 6};
    int x = 0, y = 0, next = 0;
    DrawHyperlink("\t+255,a=b=7\t-", AsFont(font), rec, &x, &y, &next, false, 0);
    EXPECT_EQ(rec.GlyphText(), "a=b");
    EXPECT_EQ(next, 13);
    // In an item link the first '=' ends the text.
    rec.ops.clear();
    DrawHyperlink("\t*255,a=b=7\t/", AsFont(font), rec, &x, &y, &next, false, 0);
    EXPECT_EQ(rec.GlyphText(), "a");
}

TEST(HyperlinkDrawing, CutLimitsTheTextAndEndsItWithDots) {
    RecordingTarget rec;
    FakeFont font{12, 6};
    int x = 0, y = 0, next = 0;
    const char* link = "\t*255,[abcdefgh]=1,2,3\t/";  // 24 bytes, text from 6
    DrawHyperlink(link, AsFont(font), rec, &x, &y, &next, false, 5);
    EXPECT_EQ(rec.GlyphText(), "[abcdefgh]");  // limit 24 + 3 - 5 = 22: the name fits
    rec.ops.clear();
    DrawHyperlink(link, AsFont(font), rec, &x, &y, &next, false, 12);  // limit 15
    // The dots count towards the limit: text from byte 6 up to 15 leaves 9 places, six for the
    // name and three for the dots. The cut does not change next.
    EXPECT_EQ(rec.GlyphText(), "[abcde...");
    EXPECT_EQ(next, 24);
}

TEST(HyperlinkDrawing, WithoutEqualsNothingFollowsAndNextStaysUnset) {
    RecordingTarget rec;
    FakeFont font{12, 6};
    int x = 0, y = 0, next = 0;
    DrawHyperlink("\t*255,abc\t/tail", AsFont(font), rec, &x, &y, &next, false, 0);
    EXPECT_EQ(rec.GlyphText(), "abc");
    // The 0 passed in is overwritten with -1, so next must be tested before it is used as an index
    // into the text.
    EXPECT_EQ(next, -1);
    DrawHyperlink("plain", AsFont(font), rec, &x, &y, &next, false, 0);
    EXPECT_EQ(next, -1);
}

TEST(TextRing, SystemModeCopiesInTurnAndCuts) {
    CTextRing ring;
    char text[] = "hello";
    EXPECT_EQ(ring.ConvertForDisplay(text), text);  // off: the text itself
    EXPECT_EQ(ring.ConvertInPlace(text), nullptr);
    ring.SetSystemMode(true);
    char* first = ring.ConvertForDisplay(text);
    EXPECT_NE(first, text);
    EXPECT_STREQ(first, "hello");
    // Sending and display share one set of ten buffers. A returned pointer therefore keeps its
    // text only until ten more conversions have been made.
    for (int k = 0; k < 9; ++k) ring.ConvertForSending(text);
    EXPECT_EQ(ring.ConvertForDisplay(text), first);  // the eleventh reuses the first buffer
    std::string big(600, 'z');
    EXPECT_EQ(std::strlen(ring.ConvertForSending(big.data())), 511u);
    EXPECT_EQ(std::strlen(ring.ConvertForDisplay(big.data())), 511u);
    // The converters run on the copies.
    struct Lower : CTextConverter {
        void ConvertForDisplay(char* t) override { CMainWindowText::LowerCase(t); }
    } lower;
    ring.SetConverter(&lower);
    char mixed[] = "AbC";
    EXPECT_STREQ(ring.ConvertForDisplay(mixed), "abc");
    // The converter changes the ring's copy in place, and the caller's text keeps its capitals.
    EXPECT_STREQ(mixed, "AbC");
}

}  // namespace
