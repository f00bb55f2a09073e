/*
 * Feeds image buttons and key events mouse and keyboard messages, then compares their return
 * values, press state and callback counts. Bench puts a button on a panel in a window and attaches
 * callbacks that can only count through globals, so it resets them on construction. The tooltip
 * and modifier key hooks are globals too; a test that sets one clears it again before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/ui/animation.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/ui_button.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

// Packs a point as mouse messages carry it, x in the low word and y in the high word: At(120, 120)
// is 0x00780078. Both must be non-negative, as the sign bits of a negative x would overwrite y.
LPARAM At(int x, int y) { return LPARAM(unsigned(x) | unsigned(y) << 16); }

struct Counts {
    int host = 0, parent = 0, hostRight = 0, parentRight = 0;
};
Counts g_counts;
int HostLeft(void*, int, int) { return ++g_counts.host; }
int ParentLeft(void*, int, int) { return ++g_counts.parent; }
int HostRight(void*, int, int) { return ++g_counts.hostRight; }

class Panel : public CUiElement {
public:
    using CUiElement::CUiElement;
    int Draw(WCanvas&, int, int) override { return 0; }
};

struct Bench {
    // Declaration order matters: panel takes the window's address and button takes both, so each
    // must exist before the next is built, and destruction runs the other way.
    CWidget window{100, 100, 200, 200};
    Panel panel{&window, 0, 0, 200, 200, 0, nullptr};
    CUiImageButton button{&window, 10, 10, 33, 33, &panel, 0};
    Bench() {
        g_counts = {};
        button.CMemberCallback::Set(HostLeft, 0);
        button.CParentCallback::Set(ParentLeft);
    }
};

TEST(UiButton, LeftActionsRunOnlyForReleaseInsideAfterPressInside) {
    Bench b;
    // The button covers 110 to 143 on both axes (window 100 + position 10, size 33), so 120 hits
    // it and 300 misses.
    const LPARAM inside = At(120, 120), outside = At(300, 300);
    // Press inside, move out, release outside: no action, press cancelled.
    EXPECT_EQ(b.button.OnLButtonDown(0, inside), 1);
    EXPECT_EQ(b.button.GetState(), 1);
    EXPECT_EQ(b.button.OnMouseMove(MK_LBUTTON, outside), 0);
    EXPECT_EQ(b.button.OnLButtonUp(0, outside), 0);
    EXPECT_FALSE(b.button.IsPressed());
    EXPECT_EQ(b.button.GetState(), 0);
    // Release inside without a press: handled, no action.
    EXPECT_EQ(b.button.OnLButtonUp(0, inside), 1);
    EXPECT_EQ(g_counts.host + g_counts.parent, 0);
    // A full click runs the host method and the parent function once each.
    b.button.OnLButtonDown(0, inside);
    EXPECT_EQ(b.button.OnLButtonUp(0, inside), 1);
    EXPECT_EQ(g_counts.host, 1);
    EXPECT_EQ(g_counts.parent, 1);
    // The button's corner at the host's origin plus the element position (edges inside).
    EXPECT_EQ(b.button.OnLButtonDown(0, At(143, 143)), 1);
    // 100 + 10 + 33 = 143 is the last column that hits; 144 misses.
    EXPECT_EQ(b.button.OnLButtonDown(0, At(144, 143)), 0);
}

TEST(UiButton, RightClickWithoutRightActionOnlyTracksThePress) {
    Bench b;
    EXPECT_EQ(b.button.OnRightPress(0, At(120, 120)), 1);
    EXPECT_EQ(b.button.m_rightPressed, 1);
    EXPECT_EQ(b.button.OnRightRelease(0, At(120, 120)), 1);
    EXPECT_EQ(b.button.m_rightPressed, 0);
    // A right click with no action of its own must not fall back to the left actions.
    EXPECT_EQ(g_counts.host + g_counts.parent + g_counts.hostRight, 0);
    b.button.SetMethod(HostRight, 0);
    b.button.OnRightPress(0, At(120, 120));
    b.button.OnRightRelease(0, At(120, 120));
    EXPECT_EQ(g_counts.hostRight, 1);
    EXPECT_EQ(g_counts.host, 0);
}

std::string g_tooltip;
unsigned g_tooltipPoint = 0;
void Tooltip(const char* text, unsigned point) {
    g_tooltip = text;
    g_tooltipPoint = point;
}

TEST(UiButton, TooltipIsCutAndShownAtTheButton) {
    Bench b;
    b.button.SetTooltip("0123456789012345678901234567890123456789");
    // Of the 40 characters given, 23 are kept.
    EXPECT_EQ(std::string(b.button.m_tooltip), "01234567890123456789012");
    g_tooltipCallback = Tooltip;
    // No mouse button is down, so this is a plain hover, which is what brings up the tooltip.
    b.button.OnMouseMove(0, At(120, 120));
    g_tooltipCallback = nullptr;
    EXPECT_EQ(g_tooltip, "01234567890123456789012");
    // The point is the button's corner, 100 + 10 on both axes, not the mouse position 120.
    EXPECT_EQ(g_tooltipPoint, 110u | 110u << 16);
}

TEST(UiButton, HotKeyHonoursModifiers) {
    CModifierKeys keys;
    g_modifierKeys = &keys;
    int object = 0;
    CInputEvent plain(int('K'), 0, &object, nullptr);
    plain.CMemberCallback::Set([](void* o, int, int) { return ++*static_cast<int*>(o); }, 0);
    keys.m_shift = 1;
    EXPECT_FALSE(plain.Dispatch('K', 0));  // made without Shift, dispatched with it
    keys.m_shift = 0;
    EXPECT_FALSE(plain.Dispatch('J', 0));
    EXPECT_TRUE(plain.Dispatch('K', 0));
    EXPECT_EQ(object, 1);
    EXPECT_FALSE(plain.Dispatch('K', LPARAM(1) << 29));  // Alt held

    Bench b;
    // The event is declared before the bench, so it outlives the button that is given its address.
    b.button.SetHotKey(&plain);
    EXPECT_EQ(b.button.OnChar('K', 0), 1);
    // Only one earlier dispatch ran the action; the wrong key, Shift and Alt attempts left the
    // count at 1.
    EXPECT_EQ(object, 2);
    // The hook points at a local, so it must not survive this test.
    g_modifierKeys = nullptr;
}

TEST(UiButton, ImageButtonFramesAndSize) {
    ArtFolder art;
    art.Anim("three.tca", 3, 12, 9);
    CWidget window(0, 0, 100, 100);
    // Zero width and height let the button take its size from the animation, 12 by 9.
    CUiFileImageButton button(&window, 5, 5, 0, 0, "three.tca", nullptr, 0);
    EXPECT_EQ(button.m_rect.m_width, 12);
    EXPECT_EQ(button.m_rect.m_height, 9);
    WCanvas canvas(40, 40);
    button.SetHot(true);
    EXPECT_EQ(button.Draw(canvas, 0, 255), 1);
    EXPECT_EQ(button.m_image->GetFrame(), 1);
    // Disabled needs frame 3, which a three-frame set lacks: the previous frame stays.
    button.SetEnabled(false);
    button.Draw(canvas, 0, 255);
    EXPECT_EQ(button.m_image->GetFrame(), 1);
    button.SetVisible(false);
    EXPECT_EQ(button.Draw(canvas, 0, 255), 0);

    // With no art to load, the given 33 by 33 stays and drawing reports 0.
    CUiFileImageButton none(&window, 0, 0, 33, 33, "missing.tca", nullptr, 0);
    EXPECT_EQ(none.m_rect.m_width, 33);
    EXPECT_EQ(none.Draw(canvas, 0, 255), 0);
}

}  // namespace
