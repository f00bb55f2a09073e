#include "client/ui/popup_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "client/shell/language_text.h"
#include "client/ui/game_area.h"
#include "platform/engine/font.h"
#include "tests/client/ui_input/input_fixture.h"

namespace {

constexpr int kColumnWidths[3] = {6, 10, 6};
constexpr int kRowHeights[3] = {6, 18, 6};

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                char path[64];
                for (int style = 1; style <= 2; ++style) {
                    std::snprintf(path, sizeof path, "menu/share/hole/%d/%d%d.tcb", style, r, c);
                    m_art.Picture(path, kColumnWidths[c], kRowHeights[r]);
                }
            }
        m_art.Picture("menu/share/arrowhead/arrhead.tcb", 5, 8);
    }

    int TextWidth(const char* text) {
        int w = 0;
        for (const char* p = text; *p; ++p) w += WChar(m_text.m_fonts.arial14, uint8_t(*p), 0).GetWidth();
        return w;
    }
    // Adds an item that calls the target's OnItem with `argument` (or nothing).
    static void Add(CPopupMenu& menu, const char* text, int argument, bool withCallback = true) {
        if (menu.m_count < CPopupMenu::kMaxItems) {
            if (withCallback) menu.m_callbacks[menu.m_count] = PopupMethod<TargetWindow, &TargetWindow::OnItem>();
            menu.m_args[menu.m_count] = argument;
        }
        menu.AddItem(text, 0);
    }

    ArtFolder m_art;
    TestText m_text;
    TargetWindow m_window;
};

TEST_F(PopupMenuTest, FrameWidensToTheWidestTextAndClearForgetsIt) {
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    Add(menu, "Invite to team", 7);
    const int widest = TextWidth("Invite to team");
    ASSERT_GT(widest, 20);
    // Whole edge pieces between the two corners, just enough to hold the text.
    const int edges = (widest - 6 + 9) / 10;
    EXPECT_EQ(menu.m_width, 6 + 10 * edges + 6);
    EXPECT_EQ(menu.m_columns, edges + 2);
    EXPECT_TRUE(menu.m_bar.IsValid());
    EXPECT_EQ(menu.m_bar.GetW(), menu.m_width - 6);

    const int wide = menu.m_width;
    Add(menu, "Go", 8);
    EXPECT_EQ(menu.m_width, wide);
    EXPECT_EQ(menu.m_count, 2);

    menu.Clear();
    EXPECT_EQ(menu.m_widest, 0);
    EXPECT_EQ(menu.m_args[0], 1);
    Add(menu, "Go", 8);
    EXPECT_LT(menu.m_width, wide);
}

TEST_F(PopupMenuTest, ClickRunsTheItemUnderTheLastPointAndAlwaysCloses) {
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    Add(menu, "First", 11);
    Add(menu, "Second", 22);
    Add(menu, "No action", 33, false);
    menu.Clear();  // the arguments written before Clear are gone
    Add(menu, "First", 11);
    menu.m_callbacks[1] = PopupMethod<TargetWindow, &TargetWindow::OnItem>();
    menu.AddItem("Second", 0);  // argument left at 1
    Add(menu, "No action", 33, false);

    struct Case {
        int x, y;
        int ran;
        std::vector<int> calls;
    };
    const int x0 = 100, y0 = 50;
    const Case cases[] = {
        {x0 + 10, y0 + 5, 1, {11}},               // first row
        {x0 + 10, y0 + 18 + 1, 1, {1}},           // second row, default argument
        {x0 + 10, y0 + 2 * 18 + 4, 0, {}},        // no callback: nothing runs
        {x0, y0 + 5, 0, {}},                      // on the left border
        {x0 + 10, y0, 0, {}},                     // on the top border
        {x0 + menu.m_width, y0 + 5, 0, {}},       // on the right border
        {x0 + 10, y0 + 3 * 18, 0, {}},            // below the last item
    };
    for (const Case& c : cases) {
        m_window.m_calls.clear();
        ASSERT_EQ(menu.OpenAt(x0, y0), 1);
        menu.OnMouseMove(&m_window, Packed(c.x, c.y));
        EXPECT_EQ(menu.Click(&m_window, Packed(0, 0)), c.ran) << c.x << "," << c.y;
        EXPECT_EQ(menu.m_ran, c.ran);
        EXPECT_EQ(m_window.m_calls, c.calls) << c.x << "," << c.y;
        EXPECT_FALSE(menu.IsOpen());
    }
}

TEST_F(PopupMenuTest, MouseMoveReportsTheHoveredRow) {
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    Add(menu, "One", 1);
    Add(menu, "Two", 2);
    EXPECT_EQ(menu.OnMouseMove(&m_window, Packed(15, 15)), -3);  // closed
    menu.OpenAt(10, 10);
    EXPECT_EQ(menu.OnMouseMove(&m_window, Packed(15, 15)), 1);
    EXPECT_EQ(menu.m_hot, 1);
    EXPECT_EQ(menu.OnMouseMove(&m_window, Packed(15, 10 + 18 + 3)), 2);
    EXPECT_EQ(menu.m_hovered, 1);
    EXPECT_EQ(menu.OnMouseMove(&m_window, Packed(5, 15)), 0);
    EXPECT_EQ(menu.m_hovered, -1);
    EXPECT_EQ(menu.m_hot, 0);
}

// Windows that set their own row height are hit-tested with it: with 17-pixel rows the point
// 53 pixels down lies in the fourth row (with 18 it would be the third).
TEST_F(PopupMenuTest, TheWindowsRowHeightDecidesTheHoveredRow) {
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    for (int i = 1; i <= 5; ++i) Add(menu, "Row", i);
    menu.m_itemHeight = 17;
    menu.OpenAt(10, 10);
    menu.OnMouseMove(&m_window, Packed(15, 10 + 53));
    EXPECT_EQ(menu.m_hovered, 3);
    // The fifth row ends at 5 x 17: below it the menu is left.
    menu.OnMouseMove(&m_window, Packed(15, 10 + 5 * 17 + 1));
    EXPECT_EQ(menu.m_hot, 0);
}

TEST_F(PopupMenuTest, HoverCallbackNeedsAnAreaAndANewPoint) {
    static int hovers;
    hovers = 0;
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    Add(menu, "One", 1);
    menu.m_hoverCallback.method = [](void*, void*, int) { ++hovers; };
    menu.OpenAt(10, 10);
    menu.OnMouseMove(&m_window, Packed(15, 15));
    EXPECT_EQ(hovers, 0);
    menu.SetHoverArea(0, 0, 5, 5);
    menu.OnMouseMove(&m_window, Packed(16, 15));
    menu.OnMouseMove(&m_window, Packed(16, 15));  // same point: no second call
    EXPECT_EQ(hovers, 1);
    menu.OnMouseMove(&m_window, Packed(17, 15));
    EXPECT_EQ(hovers, 2);
}

TEST_F(PopupMenuTest, ThirtyItemsMakeAMenuThatCannotOpen) {
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    for (int i = 0; i < 31; ++i) Add(menu, "Item", i);
    EXPECT_EQ(menu.m_count, 30);
    EXPECT_EQ(menu.OpenAt(0, 0), -1);
    EXPECT_FALSE(menu.IsOpen());
}

TEST_F(PopupMenuTest, RoutedClickRunsAtMostOneItemFromTheLatestMenu) {
    const int before = PopupMenuCount();
    TargetWindow other;
    CPopupMenu earlier(&m_window, 1), later(&other, 2);
    for (CPopupMenu* m : {&earlier, &later}) {
        m->Clear();
        Add(*m, "Same place", 5);
        m->OpenAt(40, 40);
    }
    EXPECT_EQ(PopupMenuCount(), before + 2);
    EXPECT_EQ(RoutePopupMenuMove(nullptr, Packed(45, 45)), 1);
    EXPECT_EQ(RoutePopupMenuClick(nullptr, Packed(45, 45)), 1);
    EXPECT_EQ(other.m_calls, std::vector<int>{5});
    EXPECT_TRUE(m_window.m_calls.empty());
    EXPECT_FALSE(later.IsOpen());
    EXPECT_TRUE(earlier.IsOpen());

    // A menu whose window is closed gets nothing.
    m_window.m_open = false;
    EXPECT_EQ(RoutePopupMenuClick(nullptr, Packed(45, 45)), 0);
    EXPECT_TRUE(earlier.IsOpen());
}

TEST_F(PopupMenuTest, RegistryHoldsFortyNineMenusAndRenumbersOnRemoval) {
    const int before = PopupMenuCount();
    std::vector<std::unique_ptr<CPopupMenu>> menus;
    for (int i = before; i < CPopupMenu::kMaxRegistered; ++i) menus.push_back(std::make_unique<CPopupMenu>(&m_window, 1));
    CPopupMenu extra(&m_window, 1);
    EXPECT_EQ(extra.m_registryIndex, -1);
    ASSERT_GE(menus.size(), 3u);
    CPopupMenu* last = menus.back().get();
    const int lastIndex = last->m_registryIndex;
    menus.erase(menus.begin() + 1);
    EXPECT_EQ(last->m_registryIndex, lastIndex - 1);
    EXPECT_EQ(PopupMenuAt(last->m_registryIndex), last);
    menus.clear();
    EXPECT_EQ(PopupMenuCount(), before);
}

TEST_F(PopupMenuTest, DrawsTheBarUnderTheHoveredRowAndTheFrameBehind) {
    g_languageText[213] = "Cyan";
    CPopupMenu menu(&m_window, 1);
    menu.Clear();
    Add(menu, "Cyan", 1);
    Add(menu, "Another item", 2);
    menu.OpenAt(100, 100);
    menu.OnMouseMove(&m_window, Packed(110, 100 + 18 + 4));
    // The menu lies where the game area lies on the canvas: here with the ground view slid a
    // step left and up, as the hero's walk leaves it.
    WCanvas& canvas = m_text.m_canvas;
    const int viewX = kGameAreaOriginX - 48, viewY = kGameAreaOriginY - 32;
    canvas.MoveTo(viewX, viewY);
    menu.Draw(canvas);
    g_languageText[213] = "";
    const int ox = 100 + viewX, oy = 100 + viewY;
    // The bar's right end (no text there) on the second row, blue.
    EXPECT_EQ(canvas.GetPixel(ox + menu.m_width - 4, oy + 18 + 8), RgbTo565(0x0000FF));
    // First row is not highlighted: frame (white art) shows there.
    EXPECT_EQ(canvas.GetPixel(ox + menu.m_width - 4, oy + 8), RgbTo565(0xFFFFFF));
    // The cyan item's text has cyan glyph pixels.
    bool cyan = false;
    for (int y = oy + 5; y < oy + 18 && !cyan; ++y)
        for (int x = ox + 5; x < ox + 40 && !cyan; ++x) cyan = canvas.GetPixel(x, y) == RgbTo565(0x00FFFF);
    EXPECT_TRUE(cyan);
}

}  // namespace
