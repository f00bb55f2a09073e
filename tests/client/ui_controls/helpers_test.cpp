#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/text_helpers.h"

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
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x) EXPECT_FALSE(PointInShape(x, y, 2, 0, 0, 10, 10));
}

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
    EXPECT_FALSE(PointInShape(0, 3, 1, 0, 0, 4, 10));
    EXPECT_TRUE(PointInShape(1, 2, 1, 0, 0, 4, 10));
    EXPECT_FALSE(PointInShape(1, 1, 1, 0, 0, 4, 10));
    EXPECT_TRUE(PointInShape(3, 8, 1, 0, 0, 4, 10));
}

namespace {

uint8_t g_chatFocus = 0;
bool g_chatFirstOn = false;
int g_dropped = 0;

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
    ClearInputFocus();
    EXPECT_EQ(g_dropped, 1);
}

TEST(InputFocus, KeysGoToTheFocusedEditBox) {
    FocusHooksScope scope(false);
    CEditBox box(nullptr, 0, 0, 100, 20, 1);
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
    SetWheelReceiver(reinterpret_cast<CWidget*>(&g_chatFocus), [](int) {}, 3, 4, 50, 2);
    EXPECT_NE(g_wheelReceiver, nullptr);
    EXPECT_EQ(g_wheelMinimum, 3);
    EXPECT_EQ(g_wheelCurrent, 4);
    EXPECT_EQ(g_wheelRange, 50);
    EXPECT_EQ(g_wheelStep, 2);
    SetWheelReceiver(nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(g_wheelReceiver, nullptr);
    EXPECT_EQ(g_wheelCallback, nullptr);
}
