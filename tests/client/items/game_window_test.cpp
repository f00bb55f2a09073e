// The conventions every game window shares: size from the back picture, centring, Show with the
// window stack and sound, buttons firing on the press, dragging, closing and tooltips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/dialog_services.h"
#include "client/ui/game_window.h"
#include "client/ui/ui_services.h"
#include "tests/client/items/items_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> g_events;
int g_presses = 0;

class SampleWnd : public CGameWindow {
public:
    SampleWnd() {
        CWindowPacks packs(nullptr);
        LoadBackground("menu/sample/back.tcb");
        AddButton(10, 10, "menu/share/close.tca", nullptr, [] { ++g_presses; }, "Close");
        CentreInGameArea();
    }
};

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        items_test::WritePicture("menu/sample/back.tcb", 200, 100);
        items_test::WriteStrip("menu/share/close.tca", 16, 16, 4);
        m_saved = g_dialogServices;
        m_savedHooks = g_dialogServices;
        g_events.clear();
        g_presses = 0;
        g_dialogServices = DialogServices{};
        g_dialogServices = DialogServices{};
        g_dialogServices.playSound = [](int id) { g_events.push_back("sound " + std::to_string(id)); };
        g_dialogServices.updateWindowStack = [](CWidget*) { g_events.push_back("stack"); };
        g_dialogServices.beginDrag = [](CWidget*) { g_events.push_back("drag"); };
        g_dialogServices.cancelCursorMode = [] { g_events.push_back("cancel"); };
        g_dialogServices.showTooltip = [](const char* text, int top, int bottom, int x) {
            g_events.push_back(std::string("tip ") + text + " " + std::to_string(top) + " " + std::to_string(bottom) +
                               " " + std::to_string(x));
        };
    }
    void TearDown() override {
        g_dialogServices = m_saved;
        g_dialogServices = m_savedHooks;
    }
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

    test_support::TempDir m_dir;
    test_support::ScopedCurrentDir m_cd{m_dir.Path()};
    DialogServices m_saved;
    DialogServices m_savedHooks;
};

TEST_F(GameWindow, SharedConventions) {
    SampleWnd w;
    EXPECT_EQ(w.m_width, 200);
    EXPECT_EQ(w.m_height, 100);
    EXPECT_EQ(w.m_x, 300);
    EXPECT_EQ(w.m_y, 250);

    w.Show(true);
    w.Show(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"stack", "sound 2040", "stack"}));
    g_events.clear();

    // A press fires the button at once; elsewhere the window is dragged.
    w.OnLButtonDown(0, At(w, 15, 15));
    EXPECT_EQ(g_presses, 1);
    w.OnLButtonDown(0, At(w, 100, 60));
    EXPECT_EQ(g_events, (std::vector<std::string>{"sound 2024", "drag"}));
    g_events.clear();

    // Hover: the cursor mode is offered for cancelling, the tooltip sits 22 pixels under the
    // button, centred on it.
    w.OnMouseMove(0, At(w, 15, 15));
    EXPECT_EQ(g_events, (std::vector<std::string>{"cancel", "tip Close 298 298 318"}));
    g_events.clear();

    // Right click: on the button nothing, elsewhere the window closes.
    w.Show(true);
    g_events.clear();
    w.OnRButtonDown(0, At(w, 15, 15));
    EXPECT_TRUE(w.IsOpen());
    w.OnRButtonDown(0, At(w, 100, 60));
    EXPECT_FALSE(w.IsOpen());
}

}  // namespace
