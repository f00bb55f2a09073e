/*
 * Checks three groups of small interface helpers: grouping the digits of a number, testing whether
 * a point lies in a rectangle or diamond, and passing keyboard focus and wheel input to a
 * receiver. The first two are plain functions, tested by tables, hand-picked points and a slow
 * reference walk that the diamond must match. The focus and wheel helpers work on global variables
 * and hooks, so the focus tests set these up and clear them through a scope object.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/text_helpers.h"

// INT_MIN is in the table because its magnitude does not fit in an int, so simply negating the
// value would overflow.
TEST(FormatThousands, GroupsDigits) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{12345, "12,345"}, {1000, "1,000"}, {-1000, "-1,000"}, {999, "999"}, {0, "0"},
                 {1234567, "1,234,567"}, {-5, "-5"}, {INT_MIN, "-2,147,483,648"}, {INT_MAX, "2,147,483,647"}};
    for (const auto& c : cases) {
        char out[100];
        EXPECT_EQ(FormatThousands(c.value, out, sizeof out, 3, ','), out);
        EXPECT_STREQ(out, c.text) << c.value;
    }
}

// The size counts the terminating zero: with 6 bytes, -123,456,789 is cut to the five characters
// \"-123,\" and out[6], the first byte beyond the size, keeps its x. With size 0 not even a
// terminator is written, and a group length of 0 means no separators.
TEST(FormatThousands, RespectsItsOutputSize) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    char guard = 'g';
    FormatThousands(-123456789, out, 6, 3, ',');
    EXPECT_STREQ(out, "-123,");
    EXPECT_EQ(out[6], 'x');
    EXPECT_EQ(guard, 'g');
    EXPECT_EQ(FormatThousands(5, nullptr, 10, 3, ','), nullptr);
    char none[4] = "abc";
    EXPECT_EQ(FormatThousands(5, none, 0, 3, ','), none);
    EXPECT_STREQ(none, "abc");
    char plain[20];
    EXPECT_STREQ(FormatThousands(12345, plain, sizeof plain, 0, ','), "12345");
    EXPECT_STREQ(FormatThousands(1234567, plain, sizeof plain, 4, '.'), "123.4567");
}

TEST(PointInShape, RectangleAndOtherModes) {
    EXPECT_TRUE(PointInShape(0, 0, 0, 10, 10, 0, 0));  // corners in any order; edges belong
    EXPECT_TRUE(PointInShape(10, 10, 0, 0, 0, 10, 10));
    EXPECT_FALSE(PointInShape(11, 5, 0, 0, 0, 10, 10));
    EXPECT_FALSE(PointInShape(5, -1, 1, 0, 0, 10, 10));
    // Mode 2 is neither shape, so it contains no point, not even on the edges that a rectangle
    // would include.
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x) EXPECT_FALSE(PointInShape(x, y, 2, 0, 0, 10, 10));
}

// For 0 to 10 both half sizes are 6, so each column inward from the left opens one more row up and
// down: row 4 spans columns 1 to 9 and row 1 only 4 to 6. That is why (4, 1) is inside and (2, 1)
// is not.
TEST(PointInShape, Diamond) {
    for (int k = 0; k <= 10; ++k) {
        EXPECT_TRUE(PointInShape(5, k, 1, 0, 0, 10, 10));  // centre column and row, whole length
        EXPECT_TRUE(PointInShape(k, 5, 1, 0, 0, 10, 10));
    }
    EXPECT_FALSE(PointInShape(0, 0, 1, 0, 0, 10, 10));
    EXPECT_FALSE(PointInShape(10, 10, 1, 0, 0, 10, 10));
    EXPECT_FALSE(PointInShape(1, 1, 1, 0, 0, 10, 10));
    EXPECT_TRUE(PointInShape(4, 4, 1, 0, 0, 10, 10));
    EXPECT_TRUE(PointInShape(6, 6, 1, 0, 0, 10, 10));
    EXPECT_FALSE(PointInShape(2, 1, 1, 0, 0, 10, 10));
    EXPECT_TRUE(PointInShape(4, 1, 1, 0, 0, 10, 10));
    // A tall diamond walks the rows.
    EXPECT_TRUE(PointInShape(0, 5, 1, 0, 0, 4, 10));
    // Here the half sizes are 3 and 6, so the columns widen only at rows 2 and 4: column 1 spans
    // rows 2 to 8 and column 0 rows 4 to 6.
    EXPECT_FALSE(PointInShape(0, 3, 1, 0, 0, 4, 10));
    EXPECT_TRUE(PointInShape(1, 2, 1, 0, 0, 4, 10));
    EXPECT_FALSE(PointInShape(1, 1, 1, 0, 0, 4, 10));
    EXPECT_TRUE(PointInShape(3, 8, 1, 0, 0, 4, 10));
}

namespace {

// The diamond as the client has always walked it, one column (row) at a time.
bool WalkedDiamond(int px, int py, int left, int top, int right, int bottom) {
    const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    const int hw = cx - left + 1, hh = cy - top + 1;
    if (px == cx || py == cy) return true;
    int a = 0;
    if (hw >= hh) {
        int up = cy, down = cy;
        for (int c = left; c <= cx; ++c) {
            a += hh;
            if (a > hw) {
                a -= hw;
                ++down;
                --up;
                // The first column to reach the row is its leftmost one, and 2 * cx - c is its
                // mirror image on the right.
                if (up == py || down == py) return c <= px && px <= 2 * cx - c;
            }
        }
        // Reached when the row was never opened: with a height of 13 the walk ends at top + 12, so
        // the bottom row has only its centre column.
        return false;
    }
    int lo = cx, hi = cx;
    for (int r = top; r <= cy; ++r) {
        a += hw;
        if (a > hh) {
            a -= hh;
            ++hi;
            --lo;
            if (lo == px || hi == px) return r <= py && py <= 2 * cy - r;
        }
    }
    return false;
}

}  // namespace

// The sizes start at 0 to cover single points and lines, and include odd ones, whose centre is
// rounded towards the left and top. Negative corners check that this rounding does not depend on
// the sign.
TEST(PointInShape, DiamondMatchesTheWalkForEverySmallRectangle) {
    for (int left : {-3, 0})
        for (int top : {-2, 1})
            for (int w = 0; w <= 13; ++w)
                for (int h = 0; h <= 13; ++h)
                    for (int y = top; y <= top + h; ++y)
                        for (int x = left; x <= left + w; ++x)
                            ASSERT_EQ(PointInShape(x, y, 1, left, top, left + w, top + h),
                                      WalkedDiamond(x, y, left, top, left + w, top + h))
                                << "(" << x << "," << y << ") in " << left << "," << top << " +" << w << "x" << h;
}

TEST(PointInShape, RectanglesSpanningTheIntRangeAnswerAtOnce) {
    // A map file may give any corners: no overflow, and no walk across two billion columns.
    EXPECT_TRUE(PointInShape(0, 0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(PointInShape(-1, 5, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX));   // centre column
    EXPECT_FALSE(PointInShape(INT_MIN, INT_MIN, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(PointInShape(INT_MAX, 10, 1, INT_MIN, 0, INT_MAX, 20));        // a flat one's centre row, to its tip
    // The half width is 2^31 and the half height 11, so row 11 opens about 195 million columns in
    // from the left tip. Column 1000 is far inside that, while row 19 below, nine rows off centre,
    // needs nine times the distance and misses near the tip.
    EXPECT_TRUE(PointInShape(1000, 11, 1, INT_MIN, 0, INT_MAX, 20));          // one row off centre, near the middle
    EXPECT_FALSE(PointInShape(INT_MIN + 1000, 19, 1, INT_MIN, 0, INT_MAX, 20));
    EXPECT_TRUE(PointInShape(9, 1000, 1, 0, INT_MIN, 20, INT_MAX));           // a tall one
    EXPECT_FALSE(PointInShape(9, INT_MAX - 5, 1, 0, INT_MIN, 20, INT_MAX));
    EXPECT_FALSE(PointInShape(0, INT_MAX - 5, 1, 0, INT_MIN, 20, INT_MAX));
}

namespace {

uint8_t g_chatFocus = 0;
bool g_chatFirstOn = false;
int g_dropped = 0;

// Clears the focused pointer on both ends, so that it does not outlast the local input of a test.
// The focus kind and the chat flags are not reset, so a test that depends on them sets them
// itself.
struct FocusHooksScope {
    FocusHooksScope(bool gameScreen) {
        g_inputFocusHooks = {};
        if (gameScreen) {
            g_inputFocusHooks.chatLineFocus = [] { return &g_chatFocus; };
            g_inputFocusHooks.chatFirst = [] { return g_chatFirstOn; };
        }
        g_inputFocusHooks.multiLineDropFocus = [](void*) { ++g_dropped; };
        g_focusedInput = nullptr;
        g_dropped = 0;
    }
    ~FocusHooksScope() {
        g_inputFocusHooks = {};
        g_focusedInput = nullptr;
    }
};

}  // namespace

TEST(InputFocus, ClearGivesTheChatLineTheFocusOnlyInChatFirstMode) {
    FocusHooksScope scope(true);
    CEditBox box(nullptr, 0, 0, 100, 20, 1);
    // The chat flag starts at 1 to show that SetInputFocus takes the focus from the chat line, and
    // that ClearInputFocus gives it back only in the second pass.
    for (bool chatFirst : {false, true}) {
        g_chatFirstOn = chatFirst;
        g_chatFocus = 1;
        box.m_focused = 1;
        SetInputFocus(&box, 0);
        EXPECT_EQ(g_chatFocus, 0);
        EXPECT_EQ(g_focusedInput, &box);
        ClearInputFocus();
        EXPECT_EQ(g_focusedInput, nullptr);
        EXPECT_EQ(box.m_focused, 0);
        EXPECT_EQ(g_chatFocus, chatFirst ? 1 : 0);
        EXPECT_EQ(g_focusedInputKind, 0);
    }
}

TEST(InputFocus, MultiLineEditLosesItsFocusThroughItsHook) {
    FocusHooksScope scope(false);  // no game screen: nothing to do for the chat line
    int edit = 0;
    SetInputFocus(&edit, 1);
    ClearInputFocus();
    EXPECT_EQ(g_dropped, 1);
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(g_focusedInputKind, 1);  // kept
    // The kind is still 1 but the pointer is null, and it is the pointer that decides, so the hook
    // is not called a second time.
    ClearInputFocus();
    EXPECT_EQ(g_dropped, 1);
}

TEST(InputFocus, KeysGoToTheFocusedEditBox) {
    FocusHooksScope scope(false);
    CEditBox box(nullptr, 0, 0, 100, 20, 1);
    // An edit box ignores characters while this flag is 0, so registering it as the focused input
    // is not enough.
    box.m_focused = 1;
    SetInputFocus(&box, 0);
    FocusedInputChar('a', 0);
    FocusedInputChar('b', 0);
    FocusedInputKeyDown(VK_LEFT, 0);
    FocusedInputChar('c', 0);
    EXPECT_STREQ(box.m_text, "acb");
    ClearInputFocus();
    FocusedInputChar('d', 0);
    EXPECT_STREQ(box.m_text, "acb");
}

TEST(InputFocus, WheelReceiverRegistersAndClears) {
    // The test only compares this pointer with null, so the address of any object will do as the
    // receiver.
    SetWheelReceiver(reinterpret_cast<CWidget*>(&g_chatFocus), [](int) {}, 3, 4, 50, 2);
    EXPECT_NE(g_wheelReceiver, nullptr);
    EXPECT_EQ(g_wheelMinimum, 3);
    EXPECT_EQ(g_wheelCurrent, 4);
    EXPECT_EQ(g_wheelRange, 50);
    EXPECT_EQ(g_wheelStep, 2);
    // Also leaves the globals empty, as no scope object clears them here.
    SetWheelReceiver(nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(g_wheelReceiver, nullptr);
    EXPECT_EQ(g_wheelCallback, nullptr);
}
