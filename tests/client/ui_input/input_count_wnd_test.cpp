#include "client/ui/input_count_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/ui/edit_box.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/ui_input/input_fixture.h"

namespace {

std::vector<int> g_results;
int g_closes = 0;

class InputCountWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_art.Picture("menu/inputcount/back.tcb", 182, 110, imgcodec::kDarkGrey);
        m_art.Anim("menu/inputcount/bar.tca", 3, 8, 12);
        m_art.Anim("menu/share/newbutton.tca", 4, 40, 20);
        g_results.clear();
        g_closes = 0;
        m_wnd = new CInputCountWnd(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override { delete m_wnd; }

    // Opens the dialog as the asking windows do.
    void Ask(int maximum, int start) {
        m_wnd->SetMax(maximum);
        m_wnd->SetValue(start);
        m_wnd->m_onResult = [](int count) { g_results.push_back(count); };
        m_wnd->m_onClose = [] { ++g_closes; };
        m_wnd->Show(true);
    }
    // A press on a button at its position inside the window.
    void Press(int bx, int by) { m_wnd->OnLButtonDown(1, Packed(m_wnd->m_x + bx + 5, m_wnd->m_y + by + 5)); }
    std::string Field() const { return m_wnd->m_edit->m_text; }
    void Type(const std::string& s) {
        for (unsigned char c : s) m_wnd->OnChar(c);
    }

    ArtFolder m_art;
    TestText m_text;
    CInputCountWnd* m_wnd = nullptr;
};

TEST_F(InputCountWndTest, CentredAndClosedAtStart) {
    EXPECT_EQ(m_wnd->m_x, (800 - 182) / 2);
    EXPECT_EQ(m_wnd->m_y, (600 - 110) / 2);
    EXPECT_FALSE(m_wnd->IsOpen());
}

// The count is drawn at the field's place (54, 39, 65 x 18) in the window, whatever size its
// art has: its ink begins within the glyph's bearing of the field's left edge.
TEST_F(InputCountWndTest, TheCountIsDrawnAtTheFieldsPlaceWithArtOfAnySize) {
    delete m_wnd;
    m_art.Picture("menu/inputcount/back.tcb", 240, 150, imgcodec::kDarkGrey);
    m_wnd = new CInputCountWnd(nullptr, 0, 0, 0, 0);
    ASSERT_EQ(m_wnd->m_width, 240);
    Ask(40, 40);
    m_wnd->m_edit->m_focused = 0;  // no caret
    WCanvas screen(800, 600);
    m_wnd->Draw(screen);
    // The count's white ink, between the buttons' captions.
    Covered shown{800, 600, -1, -1};
    for (int y = m_wnd->m_y + 30; y < m_wnd->m_y + 66; ++y)
        for (int x = m_wnd->m_x + 45; x < m_wnd->m_x + 128; ++x)
            if (screen.GetPixel(x, y) >> 11 >= 28 && (screen.GetPixel(x, y) & 31) >= 28) {
                shown.left = std::min(shown.left, x);
                shown.top = std::min(shown.top, y);
                shown.right = std::max(shown.right, x);
                shown.bottom = std::max(shown.bottom, y);
            }
    ASSERT_TRUE(shown.any());
    EXPECT_GE(shown.left - m_wnd->m_x, 54);
    EXPECT_LE(shown.left - m_wnd->m_x, 56);
    EXPECT_GE(shown.top - m_wnd->m_y, 39);
    EXPECT_LT(shown.bottom - m_wnd->m_y, 39 + 18);
}

TEST_F(InputCountWndTest, MinAndMaxButtons) {
    Ask(40, 7);
    Press(9, 37);  // Min
    EXPECT_EQ(Field(), "1");
    EXPECT_EQ(m_wnd->m_slider->m_value, 1);
    Press(128, 37);  // Max
    EXPECT_EQ(Field(), "40");
    EXPECT_EQ(m_wnd->m_slider->m_value, 40);
}

TEST_F(InputCountWndTest, ValuesAreClampedToTheMaximum) {
    Ask(40, 7);
    struct Case {
        int value;
        const char* shown;
    };
    for (const Case c : {Case{-5, "0"}, Case{41, "40"}, Case{12, "12"}}) {
        m_wnd->SetValue(c.value);
        EXPECT_EQ(Field(), c.shown);
        EXPECT_EQ(std::to_string(m_wnd->m_slider->m_value), c.shown);
    }
    // Typed digits past the maximum are corrected by the field; the slider follows.
    m_wnd->m_edit->ClearText();
    Type("95");
    EXPECT_EQ(Field(), "40");
    EXPECT_EQ(m_wnd->m_slider->m_value, 40);
}

TEST_F(InputCountWndTest, ZeroMaximumKeepsEverythingAtZero) {
    Ask(0, 3);
    EXPECT_EQ(Field(), "0");
    Press(9, 37);
    EXPECT_EQ(Field(), "0");
    Type("5");
    EXPECT_EQ(m_wnd->m_slider->m_value, 0);
    EXPECT_EQ(Field(), "0");
}

TEST_F(InputCountWndTest, OkReportsTheFieldAndClosesOnce) {
    Ask(40, 9);
    m_wnd->OnKeyDown(13, 0);
    EXPECT_EQ(g_results, std::vector<int>{9});
    EXPECT_EQ(g_closes, 1);
    EXPECT_FALSE(m_wnd->IsOpen());
    EXPECT_EQ(m_wnd->m_onResult, nullptr);

    Ask(40, 9);
    m_wnd->m_edit->ClearText();
    Press(24, 81);  // OK with an empty field
    EXPECT_EQ(g_results, (std::vector<int>{9, 0}));
    EXPECT_EQ(g_closes, 2);
}

TEST_F(InputCountWndTest, CancelAndARightClickCloseWithoutAResult) {
    struct Case {
        const char* what;
        void (*close)(CInputCountWnd&);
    } cases[] = {
        {"cancel", [](CInputCountWnd& w) { w.OnLButtonDown(1, Packed(w.m_x + 114 + 5, w.m_y + 81 + 5)); }},
        {"right click", [](CInputCountWnd& w) { EXPECT_EQ(w.OnRButtonDown(0, Packed(w.m_x + 50, w.m_y + 20)), 1); }},
    };
    for (const Case& c : cases) {
        g_results.clear();
        g_closes = 0;
        Ask(40, 9);
        c.close(*m_wnd);
        EXPECT_FALSE(m_wnd->IsOpen()) << c.what;
        EXPECT_TRUE(g_results.empty()) << c.what;
        EXPECT_EQ(g_closes, 1) << c.what;
        // Closed, the dialog keeps nothing of the count it was asked for.
        EXPECT_EQ(Field(), "") << c.what;
        EXPECT_EQ(m_wnd->m_slider->m_value, 0) << c.what;
        EXPECT_FALSE(m_wnd->m_edit->m_focused) << c.what;
        m_wnd->OnKeyDown(13, 0);  // nor does a late Enter report one
        m_wnd->Show(false);       // and the close function ran once and is gone
        EXPECT_TRUE(g_results.empty()) << c.what;
        EXPECT_EQ(g_closes, 1) << c.what;
    }
}

TEST_F(InputCountWndTest, ClickOnTheSliderSetsTheField) {
    Ask(100, 0);
    const int x = m_wnd->m_x + 14, y = m_wnd->m_y + 70 + 4;
    EXPECT_EQ(m_wnd->OnLButtonDown(1, Packed(x + 77, y)), 1);
    EXPECT_EQ(Field(), std::to_string(m_wnd->m_slider->m_value));
    EXPECT_GT(m_wnd->m_slider->m_value, 40);
    EXPECT_LT(m_wnd->m_slider->m_value, 60);
}

}  // namespace
