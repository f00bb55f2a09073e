#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/ui/button.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

int g_clicks = 0;
void Click() { ++g_clicks; }

enum Op { kOver, kLeave, kPress, kRelease };

// One operation on a button alone: the hovered-button globals are emptied afterwards, so that
// the next button's hover does not return this one to normal.
template <typename Button>
void Apply(Button& b, Op op) {
    switch (op) {
    case kOver: b.OnMouseOver(0, 0); break;
    case kLeave: b.OnMouseLeave(0, 0); break;
    case kPress: b.OnPress(0, 0); break;
    case kRelease: b.OnRelease(0, 0); break;
    }
    g_hoveredImageButton = nullptr;
    g_hoveredMultiImageButton = nullptr;
    g_hoveredTextButton = nullptr;
}

struct StateCase {
    int from;
    Op op;
    int to;
    bool clicks;
};
// The state table of the image buttons: a disabled button stays disabled under the mouse and
// never clicks; hover changes only a normal button; a click fires on press.
const StateCase kTable[] = {
    {1, kOver, 2, false},    {2, kOver, 2, false},   {3, kOver, 3, false},  {0, kOver, 0, false},
    {2, kLeave, 1, false},   {3, kLeave, 1, false},  {1, kLeave, 1, false}, {0, kLeave, 0, false},
    {1, kPress, 3, true},    {2, kPress, 3, true},   {3, kPress, 3, true},  {0, kPress, 0, false},
    {3, kRelease, 2, false}, {1, kRelease, 2, false}, {0, kRelease, 0, false},
};

}  // namespace

TEST(Buttons, StateTable) {
    ArtFolder art;
    for (const StateCase& c : kTable) {
        CImageButton image(nullptr, 0, 0, 0, 0, nullptr, nullptr, 700, 13, 6, 0, 0);
        CMultiImageButton multi(nullptr, 0, 0, 0, 0, 4, nullptr, nullptr, 700, 12, 6, 0, 0);
        CTextButton text(nullptr, 0, 0, 100, 20);
        image.m_onClick = multi.m_onClick = text.m_onClick = Click;
        image.m_state = multi.m_state = text.m_state = c.from;
        image.m_changed = multi.m_changed = text.m_changed = 0;
        image.m_redrawAll = 0;
        g_clicks = 0;
        Apply(image, c.op);
        Apply(multi, c.op);
        Apply(text, c.op);
        EXPECT_EQ(image.m_state, c.to) << c.from << " op " << c.op;
        EXPECT_EQ(multi.m_state, c.to) << c.from << " op " << c.op;
        EXPECT_EQ(text.m_state, c.to) << c.from << " op " << c.op;
        EXPECT_EQ(image.m_changed, 1);
        EXPECT_EQ(image.m_redrawAll, 1);
        // The text button calls its callback on every press, even while disabled.
        const int textClicks = c.op == kPress ? 1 : 0;
        EXPECT_EQ(g_clicks, (c.clicks ? 2 : 0) + textClicks) << c.from << " op " << c.op;
    }
}

TEST(Buttons, FrameForState) {
    const struct {
        int state, count, frame;
    } cases[] = {{1, 4, 0}, {2, 4, 1}, {3, 4, 2}, {0, 4, 3}, {1, 2, 0}, {3, 2, 1}, {0, 2, 1},
                 {2, 1, 0}, {0, 3, 2}, {3, 3, 2}, {0, 0, 3}};
    for (const auto& c : cases) EXPECT_EQ(ButtonFrameFor(c.state, c.count), c.frame) << c.state << "/" << c.count;
}

TEST(Buttons, DrawnFrameAndPressedCaptionFollowTheStrip) {
    ArtFolder art;
    art.Anim("three.tca", 3, 40, 20);
    CImageButton b(nullptr, 5, 5, 0, 0, "OK", "Arial", 700, 13, 6, 0, 0);
    b.SetImage("three.tca");
    EXPECT_EQ(b.m_width, 40);
    EXPECT_EQ(b.m_height, 20);
    EXPECT_EQ(b.m_imageMissing, 0);
    WCanvas canvas(100, 100);
    b.m_state = kButtonDisabled;
    b.Draw(canvas, 10, 10, 255);
    EXPECT_EQ(b.m_frame, 2);  // the last frame, with the pressed caption
    EXPECT_EQ(b.m_frame, b.m_pressedFrame);
    EXPECT_EQ(canvas.GetPixel(10 + 5 + 1, 10 + 5 + 1), imgcodec::StandardPalette()[18]);
    b.m_state = kButtonHover;
    b.Draw(canvas, 10, 10, 255);
    EXPECT_EQ(b.m_frame, 1);
    EXPECT_EQ(b.m_changed, 0);
}

TEST(Buttons, MissingImagesFallBackWithoutCaption) {
    ArtFolder art;
    art.Anim("menu/share/close.tca", 4, 16, 16);
    art.Picture("menu/pic/01.tcb", 32, 32);
    art.Picture("multi/1.tcb", 90, 24);
    art.Picture("multi/2.tcb", 90, 24);
    CImageButton image(nullptr, 0, 0, 0, 0, "Go", "Arial", 700, 13, 6, 0, 0);
    image.SetImage("missing.tca");
    EXPECT_EQ(image.m_imageMissing, 1);
    EXPECT_EQ(image.m_width, 16);
    EXPECT_EQ(image.m_strip.m_frameCount, 4);
    CMultiImageButton multi(nullptr, 0, 0, 0, 0, 4, "Go", nullptr, 700, 12, 6, 0, 0);
    multi.SetImages("multi");  // 3.tcb and 4.tcb are missing
    EXPECT_EQ(multi.m_imageMissing, 1);
    EXPECT_EQ(multi.m_width, 90);
    EXPECT_EQ(multi.m_images[3].m_width, 32);
    WCanvas canvas(200, 100);
    image.Draw(canvas, 0, 0, 255);  // the caption is suppressed: only the strip is drawn
    const Covered c = CoveredBox(canvas);
    EXPECT_EQ(c.right - c.left, 15);
}

TEST(Buttons, CaptionKeptUpTo29Bytes) {
    const std::string ok(29, 'a'), tooLong(30, 'a');
    CImageButton a(nullptr, 0, 0, 0, 0, ok.c_str(), "Arial", 700, 13, 6, 0, 0);
    CImageButton b(nullptr, 0, 0, 0, 0, tooLong.c_str(), "Arial", 700, 13, 6, 0, 0);
    CImageButton c(nullptr, 0, 0, 0, 0, "", "Arial", 700, 13, 6, 0, 0);
    CImageButton none(nullptr, 0, 0, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    EXPECT_EQ(std::string(a.m_caption), ok);
    EXPECT_STREQ(b.m_caption, "");
    EXPECT_STREQ(c.m_caption, "");
    EXPECT_NE(a.m_font, nullptr);
    EXPECT_EQ(none.m_font, nullptr);
}

TEST(Buttons, CaptionLayout) {
    CImageButton v(nullptr, 0, 0, 40, 100, "\xD6\xD0" "ab", "Arial", 700, 13, 6, 1, 0);
    ASSERT_NE(v.m_font, nullptr);
    v.LayoutCaption();
    const int gh = v.m_glyphHeight;
    EXPECT_EQ(gh, 13);
    EXPECT_EQ(v.m_captionY, (100 - (gh + 2) * 3) / 2);  // three characters, one under the other
    EXPECT_EQ(v.m_captionX, (40 - gh / 2) / 2);
    // A last byte of 0x80 or more counts as a character of its own.
    CImageButton h(nullptr, 0, 0, 200, 30, "a\xD6", "Arial", 700, 13, 6, 0, 0);
    h.LayoutCaption();
    EXPECT_EQ(h.m_captionY, (30 - 13) / 2);
    const int single = WChar(h.m_font, 'a', 0).GetWidth() + WChar(h.m_font, int(int8_t(0xD6)), 0).GetWidth();
    EXPECT_EQ(h.m_captionX, (200 - single) / 2);
    // Read as the lead of a two-byte character it would measure one half-glyph pair more.
    EXPECT_NE(single, WChar(h.m_font, 'a', 0).GetWidth() + 2 * (13 / 2));
    // A caption wider than the button is clamped to it.
    CImageButton narrow(nullptr, 0, 0, 10, 10, "wwwwwwww", "Arial", 700, 13, 6, 0, 0);
    narrow.LayoutCaption();
    EXPECT_EQ(narrow.m_captionX, 0);
    EXPECT_EQ(narrow.m_captionY, 0);
}

// A caption is put down from prepared runs: the canvas must hold what drawing each glyph on its
// own leaves, across and down, pressed or not, a two-byte character among them, and where part
// of the caption lies under a box drawn before it or past the canvas's edge.
TEST(Buttons, CaptionDrawsAsGlyphByGlyph) {
    const struct {
        const char* caption;
        int vertical, x, y;
        bool pressed;
    } cases[] = {{"Trade", 0, 4, 3, false}, {"Tr\xD6\xD0" "de", 0, 4, 3, true}, {"Chat", 0, -20, 3, false},
                 {"\xD6\xD0" "ab", 1, 4, 3, false}, {"ab", 1, 4, 3, true}};
    for (const auto& c : cases) {
        CImageButton b(nullptr, 0, 0, 60, 60, c.caption, "Arial", 700, 13, 6, c.vertical, 0);
        ASSERT_NE(b.m_font, nullptr);
        b.LayoutCaption();
        b.m_frame = c.pressed ? b.m_pressedFrame : 0;
        WCanvas runs(70, 70), glyphs(70, 70);
        WBox box(12, 40, 0x1234);
        for (WCanvas* canvas : {&runs, &glyphs}) canvas->SetPos(c.x + b.m_captionX + 8, 0).Draw(box, kDrawOpaque);
        b.DrawCaption(runs, c.x, c.y);

        const WPixel colour = RgbTo565(uint32_t(b.m_captionColour[b.m_frame]));
        const int shift = c.pressed ? 1 : 0;
        int penX = c.x + b.m_captionX, penY = c.y + b.m_captionY;
        for (size_t i = 0; c.caption[i];) {
            int code = static_cast<unsigned char>(c.caption[i]);
            if (code >= 0x80 && c.caption[i + 1]) {
                code = code << 8 | static_cast<unsigned char>(c.caption[i + 1]);
                i += 2;
            } else {
                ++i;
            }
            WChar glyph(b.m_font, code, colour);
            glyphs.SetPos(penX + shift, penY + shift).Draw(glyph, kDrawGlyph);
            if (c.vertical)
                penY += b.m_glyphHeight + 2;
            else
                penX += glyph.GetWidth();
        }
        EXPECT_TRUE(CoveredBox(runs).any());
        EXPECT_TRUE(SameImage(runs, glyphs)) << c.caption << " vertical " << c.vertical;
    }
}

TEST(TextButton, SetTextColourLetters) {
    CTextButton b(nullptr, 0, 0, 200, 20);
    b.SetText("\x1bGhello\x1br");
    EXPECT_STREQ(b.m_text, "hello");
    EXPECT_EQ(b.m_colour[kButtonNormal], 0x7F0000);
    b.SetText("\x1bGhe\rllo\x1b");
    EXPECT_STREQ(b.m_text, "hello");
    EXPECT_EQ(b.m_colour[kButtonNormal], 0x00FF00);
    b.SetText("\x1bZplain");  // an unknown letter leaves the colour
    EXPECT_STREQ(b.m_text, "plain");
    EXPECT_EQ(b.m_colour[kButtonNormal], 0xFFFFFF);
    const std::string longText(300, 'x');
    b.SetText(longText.c_str());
    EXPECT_EQ(std::strlen(b.m_text), 255u);
}

TEST(TextButton, VisibleLengthUnlessHovered) {
    CTextButton part(nullptr, 0, 0, 300, 20), five(nullptr, 0, 0, 300, 20);
    part.SetText("abcdefghijklmnopqrst");
    part.m_visibleLength = 5;
    five.SetText("abcde");
    five.m_visibleLength = 100;
    WCanvas a(320, 30), b(320, 30);
    part.DrawAt(a, 0, 0);
    five.DrawAt(b, 0, 0);
    EXPECT_TRUE(SameImage(a, b));
    part.OnMouseOver(0, 0);
    WCanvas hovered(320, 30);
    part.DrawAt(hovered, 0, 0);
    EXPECT_GT(CoveredBox(hovered).right, CoveredBox(a).right + 50);
}

TEST(Buttons, HoverLeaveReturnsButtonsTheMouseLeft) {
    ArtFolder art;
    art.Anim("b.tca", 4, 40, 20);
    CImageButton b(nullptr, 10, 10, 0, 0, nullptr, nullptr, 700, 13, 6, 0, 0);
    b.SetImage("b.tca");
    WCanvas canvas(200, 200);
    b.Draw(canvas, 100, 50, 255);  // on screen at (110, 60) - (150, 80)
    b.OnMouseOver(0, 0);
    g_hoveredImageButton = &b;
    LeaveHoveredButtons(120, 70);
    EXPECT_EQ(g_hoveredImageButton, &b);
    EXPECT_EQ(b.m_state, kButtonHover);
    LeaveHoveredButtons(150, 70);  // the edge is outside
    EXPECT_EQ(g_hoveredImageButton, nullptr);
    EXPECT_EQ(b.m_state, kButtonNormal);
    EXPECT_TRUE(b.Contains(11, 11));
    EXPECT_FALSE(b.Contains(10, 11));
}

// A page that opens under a still pointer: the release over its button lights it, and the
// button is remembered like a mouse-over, so the pointer's leaving returns it to normal. The
// button of the hidden page that was pressed at the same place goes back to normal at once:
// one button is lit at a time, whatever its class. A pressed button is remembered as well.
TEST(Buttons, ButtonLitByAReleaseGoesBackWhenThePointerLeaves) {
    ArtFolder art;
    art.Anim("b.tca", 4, 40, 20);
    CImageButton create(nullptr, 10, 10, 0, 0, nullptr, nullptr, 700, 13, 6, 0, 0);
    CImageButton back(nullptr, 10, 10, 0, 0, nullptr, nullptr, 700, 13, 6, 0, 0);
    CMultiImageButton menu(nullptr, 10, 100, 0, 0, 2, nullptr, nullptr, 700, 12, 6, 0, 0);
    CTextButton answer(nullptr, 10, 150, 100, 20);
    create.SetImage("b.tca");
    back.SetImage("b.tca");
    WCanvas canvas(200, 200);
    create.Draw(canvas, 0, 0, 255);
    back.Draw(canvas, 0, 0, 255);
    // A click that no move came before (a pointer put there, a script) is remembered too.
    create.OnPress(0, 0);  // its click hides its page and shows the other
    EXPECT_EQ(g_hoveredImageButton, &create);
    back.OnRelease(0, 0);
    EXPECT_EQ(back.m_state, kButtonHover);
    EXPECT_EQ(g_hoveredImageButton, &back);
    EXPECT_EQ(create.m_state, kButtonNormal);
    LeaveHoveredButtons(30, 20);  // still on it
    EXPECT_EQ(back.m_state, kButtonHover);
    LeaveHoveredButtons(100, 100);
    EXPECT_EQ(back.m_state, kButtonNormal);
    EXPECT_EQ(g_hoveredImageButton, nullptr);
    // A disabled button's release lights nothing and remembers nothing.
    back.SetEnabled(false);
    back.OnRelease(0, 0);
    EXPECT_EQ(g_hoveredImageButton, nullptr);
    // Over buttons of the other classes the lit one goes back too.
    back.SetEnabled(true);
    back.OnMouseOver(0, 0);
    menu.OnMouseOver(0, 0);
    EXPECT_EQ(back.m_state, kButtonNormal);
    EXPECT_EQ(g_hoveredImageButton, nullptr);
    EXPECT_EQ(g_hoveredMultiImageButton, &menu);
    answer.OnRelease(0, 0);
    EXPECT_EQ(menu.m_state, kButtonNormal);
    EXPECT_EQ(g_hoveredMultiImageButton, nullptr);
    EXPECT_EQ(g_hoveredTextButton, &answer);
    EXPECT_EQ(answer.m_state, kButtonHover);
}
