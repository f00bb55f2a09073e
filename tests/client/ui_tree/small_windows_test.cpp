/*
 * Checks a window of eight values and a helper that remembers a window's position, through direct
 * calls and public fields. The first test takes one window from reset through mouse input to
 * closing and back. The second exchanges a window's position with the saved one, then repeats the
 * calls with no window.
 */
#include <gtest/gtest.h>

#include "client/shell/main_window.h"
#include "client/ui/eight_value_wnd.h"
#include "client/ui/ui_services.h"
#include "client/ui/window_pos_keeper.h"

namespace {

TEST(EightValueWnd, ValuesAndIndexes) {
    CEightValueWnd wnd(nullptr, 0, 0, 100, 50);
    wnd.Reset(0);
    EXPECT_EQ(wnd.m_x, 350);
    EXPECT_EQ(wnd.m_y, 250);
    EXPECT_TRUE(wnd.AllZero());
    // Index, value and the index returned: -3 is pulled up to 0 and 12 down to 7, the ends of the
    // eight slots.
    const int cases[][3] = {{-3, 9, 0}, {12, 5, 7}, {3, 4, 3}};
    for (auto& c : cases) EXPECT_EQ(wnd.SetValue(c[0], c[1]), c[2]) << c[0];
    EXPECT_EQ(wnd.m_values[0], 9);
    EXPECT_EQ(wnd.m_values[7], 5);
    EXPECT_FALSE(wnd.AllZero());
    wnd.Show(true);
    EXPECT_TRUE(wnd.IsOpen());
    wnd.OnLButtonDown(0, 0);
    EXPECT_EQ(g_dragWindow, &wnd);
    g_dragWindow = nullptr;
    static int cancels = 0;
    g_dialogServices.cancelCursorMode = [] { ++cancels; };
    wnd.OnMouseMove(0, 0);
    g_dialogServices.cancelCursorMode = nullptr;
    EXPECT_EQ(cancels, 1);
    wnd.OnRButtonDown(0, 0);
    EXPECT_FALSE(wnd.IsOpen());
    wnd.Reset(0);
    EXPECT_TRUE(wnd.AllZero());
}

// A window that drags a companion along, as windows may.
class Pair : public CWidget {
public:
    Pair() : CWidget(10, 20, 50, 50) {}
    void SetX(int x) override {
        CWidget::SetX(x);
        ++moves;
    }
    int moves = 0;
};

TEST(WindowPosKeeper, SwapTwiceReturnsAndNoWindowDoesNothing) {
    Pair wnd;
    CWindowPosKeeper keeper(&wnd);
    keeper.Save();
    wnd.m_x = 300;
    wnd.m_y = 400;
    keeper.Swap();
    EXPECT_EQ(wnd.m_x, 10);
    EXPECT_EQ(wnd.m_y, 20);
    EXPECT_EQ(wnd.moves, 1);  // moved through its own SetX
    // The first swap left (300, 400) saved, so this one brings it back and saves (10, 20) again
    // for Restore.
    keeper.Swap();
    EXPECT_EQ(wnd.m_x, 300);
    EXPECT_EQ(wnd.m_y, 400);
    keeper.Restore();
    EXPECT_EQ(wnd.m_x, 10);
    CWindowPosKeeper none(nullptr);
    none.Save();
    none.Swap();
    none.Restore();
    EXPECT_EQ(none.m_savedX, 0);
}

}  // namespace
