#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "client/ui/text_painter.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"
#include "tests/client/ui_controls/art_fixture.h"
#include "tests/support/arial_font.h"

namespace {


// A painter that records which characters it draws.
class Recorder : public CTextPainter {
public:
    using CTextPainter::CTextPainter;
    int DrawGlyph(WCanvas&, WChar&, int x, int, int, WFont*, int code, int) override {
        codes.push_back(code);
        xs.push_back(x);
        return 0;
    }
    std::vector<int> codes, xs;
};

TEST(TextPainter, FittingNeverDrawsHalfACharacter) {
    TestArialFont f(12);
    WCanvas canvas(200, 50);
    Recorder p(&f.font);
    EXPECT_EQ(p.DrawFitting(canvas, &f.font, nullptr, 0, 0, 50, 0, 255, 0, 0), 3);
    EXPECT_EQ(p.DrawFitting(canvas, &f.font, "ab", 0, 0, 50, 0, 255, 9, 0), 3);
    EXPECT_EQ(p.DrawFitting(canvas, &f.font, "abc", 0, 0, 3, 0, 255, 0, 0), 0);
    EXPECT_TRUE(p.codes.empty());
    // "ab" and a double-byte character: with room for "ab" only, it stays out.
    const char text[] = "ab\xD6\xD0";
    const int ab = CTextPainter::MeasureText(&f.font, "ab");
    const int wide = CTextPainter::MeasureText(&f.font, "\xD6\xD0");
    ASSERT_GT(wide, 6);
    p.DrawFitting(canvas, &f.font, text, 0, 0, ab + 3 + 6, 0, 255, 0, 0);
    EXPECT_EQ(p.codes, (std::vector<int>{'a', 'b'}));
    // Right-aligned: the double-byte character at the end is kept whole and ends at x.
    p.codes.clear();
    p.xs.clear();
    p.DrawRightFitting(canvas, &f.font, text, 100, 0, wide + 3 + 1, 0, 255, 0);
    ASSERT_EQ(p.codes.size(), 1u);
    EXPECT_EQ(p.codes[0], 0xD6D0);
    EXPECT_EQ(p.xs[0], 100 - wide);
    // Centred: the middle part, centred on x.
    p.codes.clear();
    p.DrawCentredFitting(canvas, &f.font, "xmmx", 100, 0, CTextPainter::MeasureText(&f.font, "mm") + 4, 0, 255, 0);
    EXPECT_EQ(p.codes, (std::vector<int>{'m', 'm'}));
}

TEST(TextPainter, ShadowPassesAndDefaultColour) {
    TestArialFont f(12);
    WCanvas canvas(100, 40);
    CShadowTextPainter p(&f.font, &f.font);
    p.SetColor(0x00FF00);
    EXPECT_EQ(p.DrawRange(canvas, &f.font, "I", 10, 10, 0, 0, 255, kDefaultColor), 0);
    // The text in front in the source's colour; the two shadow passes behind it at (0,0) and (1,1).
    const Covered box = CoveredBox(canvas);
    WCanvas plain(100, 40);
    CTextPainter q(&f.font);
    q.DrawRange(plain, &f.font, "I", 10, 10, 0, 0, 255, 0x00FF00);
    const Covered plainBox = CoveredBox(plain);
    EXPECT_EQ(box.right, plainBox.right + 1);
    EXPECT_EQ(box.bottom, plainBox.bottom + 1);
    int green = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) green += canvas.GetPixel(x, y) == RgbTo565(0x00FF00);
    EXPECT_GT(green, 0);
}

TEST(TextLabel, TextBufferAndStyleGroups) {
    CTextLabel label(nullptr, static_cast<WFont*>(nullptr), 0, 0, 80, 20, nullptr, 0x04);
    EXPECT_EQ(label.SetText(nullptr), 3);
    label.SetText("012345678901234567890123456789");
    EXPECT_EQ(strlen(label.GetText()), 19u);
    char out[8];
    label.CopyText(out, sizeof out);
    EXPECT_STREQ(out, "0123456");
    // A larger size gets a buffer that holds it.
    label.SetTextSize(40);
    label.SetText("012345678901234567890123456789");
    EXPECT_EQ(strlen(label.GetText()), 30u);
    label.SetStyle(0x20, kStyleOr);
    EXPECT_EQ(label.GetStyle() & 0x24, 0x20u);
    WCanvas canvas(10, 10);
    EXPECT_EQ(label.Draw(canvas, 0, 255), 3);  // no font
}

TEST(TextLabel, LeftAlignedLabelDrawsInsideItsRectangle) {
    TestArialFont f(12);
    CWidget window(10, 10, 200, 200);
    CTextLabel label(&window, &f.font, 20, 20, 60, 30, nullptr, kLabelLeft | kLabelVCentre);
    label.SetTextSize(64);
    label.SetText("a rather long label text");
    WCanvas canvas(200, 200);
    EXPECT_EQ(label.Render(canvas), 0);
    const Covered box = CoveredBox(canvas);
    ASSERT_TRUE(box.any());
    EXPECT_GE(box.left, 33);
    EXPECT_LT(box.right, 30 + 60);
    EXPECT_GE(box.top, 30);
    EXPECT_LT(box.bottom, 60);
}

TEST(ColorPulse, RisesThenFallsEachPeriod) {
    CColorPulse pulse;
    pulse.SetColor(0x808080);
    pulse.Start();
    for (int i = 0; i < 15; ++i) pulse.Step();
    EXPECT_EQ(pulse.GetColor(), 0xBCBCBC);
    for (int i = 0; i < 16; ++i) pulse.Step();
    EXPECT_EQ(pulse.GetColor(), 0x7C7C7C);
    pulse.Step();
    EXPECT_EQ(pulse.GetColor(), 0x808080);
    pulse.Stop();
    EXPECT_EQ(pulse.GetColor(), 0x808080);
}

}  // namespace

namespace {

// An engine font over a new GDI font; the slot's old GDI font is replaced, and a font that
// cannot be made leaves both slots as they were.
TEST(EngineFont, MadeOverANewGdiFontThatReplacesTheOld) {
    WFont* font = nullptr;
    HFONT hfont = nullptr;
    auto make = [&](int height) {
        CreateEngineFont(&font, &hfont, height, 0, FW_NORMAL, 0, 1024, "Arial", DEFAULT_CHARSET, 0, 0, 0, 0, 0,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH);
    };
    make(14);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(hfont, nullptr);
    EXPECT_EQ(font->GetHeight(), 14);
    WFont* first = font;
    const HFONT firstGdi = hfont;
    make(5000);
    EXPECT_EQ(font, first);
    EXPECT_EQ(hfont, firstGdi);
    make(12);
    EXPECT_NE(hfont, firstGdi);
    EXPECT_EQ(font->GetHeight(), 12);
    first->Destroy();
    delete first;
    font->Destroy();
    delete font;
    DeleteObject(hfont);
}

}  // namespace
