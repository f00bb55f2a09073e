/*
 * Pins down the behaviour that elements share: positions summed through parents and window, hit
 * tests that also set the hot state, alpha wrapping, style bits and callbacks, along with bounded
 * text copying and animation frame holders. Many checks concern refused input, where the earlier
 * state has to survive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/ui/animation.h"
#include "client/ui/ui_element.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

class Plain : public CUiElement {
public:
    using CUiElement::CUiElement;
    int Draw(WCanvas&, int, int) override { return 0; }
};

TEST(UiElement, PositionFollowsParentsAndHostWindow) {
    CWidget window(200, 150, 300, 300);
    Plain parent(&window, 100, 50, 80, 80, 0, nullptr);
    Plain child(&window, 10, 5, 20, 20, 0, &parent);
    EXPECT_EQ(child.GetX(), 110);
    EXPECT_EQ(child.GetY(), 55);
    EXPECT_EQ(child.GetScreenX(), 310);
    EXPECT_EQ(child.GetScreenY(), 205);
    window.m_x = 0;  // moving the window moves the whole tree
    EXPECT_EQ(child.GetScreenX(), 110);
    // Width 0 and height -4 are both raised to 1.
    Plain sized(nullptr, 0, 0, 0, -4, 0, nullptr);
    EXPECT_EQ(sized.m_rect.m_width, 1);
    EXPECT_EQ(sized.m_rect.m_height, 1);
}

TEST(UiElement, LocalHitTestIncludesEdgesAndSkipsDisabled) {
    Plain e(nullptr, 0, 0, 30, 20, 0, nullptr);
    // A point equal to the width and height still hits. The test also stores its result: a hit
    // makes the element hot, while a miss or a disabled element clears that.
    EXPECT_EQ(e.HitTestLocal(30, 20), 1);
    EXPECT_TRUE(e.IsHot());
    EXPECT_EQ(e.HitTestLocal(-1, 0), 0);
    EXPECT_FALSE(e.IsHot());
    e.SetEnabled(false);
    EXPECT_EQ(e.HitTestLocal(5, 5), 0);
    EXPECT_FALSE(e.IsHot());
}

TEST(UiElement, AlphaWrapsWithPeriod255) {
    // Values outside 0 to 255 move by multiples of 255: 300 - 255 = 45 and -256 + 510 = 254. 255
    // itself is kept and does not become 0.
    const int cases[][2] = {{255, 255}, {0, 0}, {300, 45}, {256, 1}, {-1, 254}, {-255, 0}, {-256, 254}};
    Plain e(nullptr, 0, 0, 1, 1, 0, nullptr);
    for (auto& c : cases) {
        e.SetAlpha(c[0]);
        EXPECT_EQ(e.GetAlpha(), c[1]) << c[0];
    }
}

int Bump(void* object, int, int) { return ++*static_cast<int*>(object); }

TEST(UiElement, StyleOperationsAndCallbackKeeping) {
    Plain e(nullptr, 0, 0, 1, 1, 0x31, nullptr);
    e.SetStyle(0x10, kStyleAnd);
    EXPECT_EQ(e.GetStyle(), 0x10u);
    // 3 names no known operation, so the style stays as it was.
    e.SetStyle(0x3, 3);
    EXPECT_EQ(e.GetStyle(), 0x10u);
    e.SetStyle(0x1, kStyleOr);
    EXPECT_EQ(e.GetStyle(), 0x11u);
    e.SetCallback(Bump, 4);
    // A null function is refused as a whole: the old function and its argument 4 both stay.
    e.SetCallback(nullptr, 7);
    int arg = 0;
    EXPECT_EQ(e.GetCallback(&arg), &Bump);
    EXPECT_EQ(arg, 4);
}

TEST(UiElement, CopyTextBounded) {
    char dst[16];
    // The filler shows whether the copy wrote a terminator of its own.
    memset(dst, 'x', sizeof dst);
    EXPECT_EQ(CopyTextBounded(dst, "abcdef", 4, 10), 0);
    EXPECT_STREQ(dst, "abcd");
    memset(dst, 'x', sizeof dst);
    EXPECT_EQ(CopyTextBounded(dst, "abcdef", 4, 0), 0);
    // With a zero limit nothing is written, not even a terminator, yet the call still returns 0.
    EXPECT_EQ(dst[0], 'x');
    EXPECT_EQ(CopyTextBounded(nullptr, "a", 1, 1), 3);
    EXPECT_EQ(CopyTextBounded(dst, nullptr, 1, 1), 3);
    EXPECT_EQ(CopyTextBounded(dst, "ab", 9, 9), 0);
    EXPECT_STREQ(dst, "ab");
}

TEST(UiElement, FrameHolders) {
    ArtFolder art;
    art.Anim("three.tca", 3);
    CUiAnimationFile held("three.tca");
    // Three frames are numbered 0 to 2, so this is the last valid one.
    held.SetFrame(2);
    EXPECT_EQ(held.GetFrame(), 2);
    held.SetFrame(3);  // the frame count itself is refused
    EXPECT_EQ(held.GetFrame(), 2);
    held.Load("missing.tca");  // a failed load keeps the old frames
    EXPECT_TRUE(held.HasFrames());

    CUiAnimationFile missing("missing.tca");
    missing.m_frame = 5;
    // Without frames, reading the frame also resets the stored number to 0.
    EXPECT_EQ(missing.GetFrame(), 0);
    EXPECT_EQ(missing.m_frame, 0);
}

}  // namespace
