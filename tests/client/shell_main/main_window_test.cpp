// Input routing, the open-window stack, closing, screenshots and the title of the main window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/quit_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "tests/support/call_log.h"
#include "client/login/staff_wnd.h"
#include "client/ui/answer_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "tests/support/plain_window.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/shell/title.h"
#include "client/shell/window_host.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"
#include "tests/client/shell_main/shell_test_support.h"

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWindowHost(&m_host);
        g_systemMode = 1;  // no word list needed
        m_window = new CMainWindow(nullptr, 0, 0, 992, 728);
        g_mainWindow = m_window;
    }
    void TearDown() override {
        delete m_window;
        g_mainWindow = nullptr;
        SetWindowHost(nullptr);
    }
    static LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
    static std::vector<std::string> Trace() { return call_log::Calls(); }

    ScratchFolder m_folder;
    ShellWorld m_world;
    CHeadlessHost m_host;
    CMainWindow* m_window = nullptr;
};

// Clicks, releases and moves go to the front-most open start-up page alone, taken or not (the
// pages behind it and the game screen are covered); with no start-up page open, to the game
// screen.
TEST_F(MainWindowTest, MouseInputReachesOnlyThePageInFront) {
    const LPARAM p = Point(100, 200);
    const std::string at = "," + std::to_string(p) + ")";
    const char* names[] = {"CLicenceWnd", "CNewLoginWnd", "CLoginWnd", "CServerWnd", "CStaffWnd", "CSelPersonWnd"};
    g_winGame->m_visible = 1;
    for (int front = 0; front < CMainWindow::kStartPages; ++front) {
        for (int i = 0; i < CMainWindow::kStartPages; ++i) FrontEndOpenFlag(i) = i >= front;
        ASSERT_EQ(CMainWindow::FrontStartPage(), CMainWindow::StartPage(front));
        for (int taken : {0, 1}) {
            for (int* result : {&Recording(g_licenceWnd)->m_inputResult, &Recording(g_newLoginWnd)->m_inputResult,
                                &Recording(g_loginWnd)->m_inputResult, &Recording(g_serverWnd)->m_inputResult,
                                &Recording(g_staffWnd)->m_inputResult, &Recording(g_selPersonWnd)->m_inputResult})
                *result = taken;
            call_log::Clear();
            g_mouseDownX = -1;
            g_mouseDown = 1;
            EXPECT_EQ(m_window->Dispatch(WM_LBUTTONDOWN, MK_LBUTTON, p), taken) << names[front];
            EXPECT_EQ(m_window->Dispatch(WM_LBUTTONUP, 0, p), taken) << names[front];
            EXPECT_EQ(m_window->Dispatch(WM_RBUTTONUP, 0, p), taken) << names[front];
            m_window->Dispatch(WM_RBUTTONDOWN, 0, p);
            m_window->Dispatch(WM_MOUSEMOVE, 0, p);
            const std::string page = names[front];
            EXPECT_EQ(Trace(), (std::vector<std::string>{page + "::OnLButtonDown(1" + at, page + "::OnButtonUp(0" + at,
                                                         page + "::OnButtonUp(0" + at, page + "::OnMouseMove(0" + at}));
            // The game screen noted no press and no release.
            EXPECT_EQ(g_mouseDownX, -1) << names[front];
            EXPECT_EQ(g_mouseDown, 1) << names[front];
        }
    }
    for (int i = 0; i < CMainWindow::kStartPages; ++i) FrontEndOpenFlag(i) = 0;
    call_log::Clear();
    m_window->Dispatch(WM_LBUTTONDOWN, MK_LBUTTON, p);
    EXPECT_EQ(g_mouseDownX, 100);
    EXPECT_EQ(m_window->Dispatch(WM_LBUTTONUP, 0, p), 1);
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_TRUE(Trace().empty());

    // The wheel moves the server list's list only while no page covers the server list.
    static int moved = 0;
    moved = 0;
    const MainWindowHooks saved = g_mainWindowHooks;
    g_mainWindowHooks.wheelReceiver = [] {
        static MainWindowHooks::WheelReceiver receiver{g_serverWnd, 171, 100, 10, [](int) { ++moved; }};
        return static_cast<const MainWindowHooks::WheelReceiver*>(&receiver);
    };
    g_winGame->m_visible = 0;
    g_serverWnd->m_open = 1;
    for (int covering : {2, 0}) {  // the login page, the agreement
        FrontEndOpenFlag(covering) = 1;
        m_window->Dispatch(WM_MOUSEWHEEL, WPARAM(uint32_t(-120) << 16), p);
        FrontEndOpenFlag(covering) = 0;
    }
    EXPECT_EQ(moved, 0);
    m_window->Dispatch(WM_MOUSEWHEEL, WPARAM(uint32_t(-120) << 16), p);
    EXPECT_EQ(moved, 1);
    g_mainWindowHooks = saved;
}

// Keys and characters go to the page in front and to a focused field the player sees: the
// agreement shown over the server list gets Enter (and has no use for it), the server list
// behind it does not open the login page, and a field of a page that is hidden or covered
// keeps what it holds.
TEST_F(MainWindowTest, KeysReachOnlyThePageInFrontAndItsFields) {
    static std::vector<int> fieldKeys;
    fieldKeys.clear();
    const MainWindowHooks saved = g_mainWindowHooks;
    g_mainWindowHooks.focusedInputKeyDown = [](int key, LPARAM) { return fieldKeys.push_back(key), 0; };
    g_mainWindowHooks.focusedInputChar = [](int ch, LPARAM) { return fieldKeys.push_back(ch), 0; };
    g_winGame->m_answerWnd = new CAnswerWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_answerWnd->m_open = 1;
    CEditBox* loginField = &g_loginWnd->m_accountEdit;
    CEditBox* creationField = &g_newLoginWnd->m_nameEdit;
    CEditBox* promptField = g_winGame->m_answerWnd->m_edit;
    struct Case {
        const char* what;
        std::vector<int> open;  // start-up pages open, by their place from the front
        bool game;
        CEditBox* field;
        std::vector<std::string> pageCalls;  // of Enter's key and its character
        bool fieldGetsKeys;
    } cases[] = {
        {"the agreement over the server list", {0, 3}, false, nullptr,
         {"CLicenceWnd::OnKeyDown(13,0)", "CLicenceWnd::OnChar(13,0)"}, false},
        {"the agreement over the server list, the hidden login page's field focused", {0, 3}, false, loginField,
         {"CLicenceWnd::OnKeyDown(13,0)", "CLicenceWnd::OnChar(13,0)"}, false},
        {"the login page over the server list", {2, 3}, false, loginField,
         {"CLoginWnd::OnKeyDown(13,0)", "CLoginWnd::OnChar(13,0)"}, true},
        {"the server list alone", {3}, false, nullptr, {"CServerWnd::OnKeyDown(13,0)", "CServerWnd::OnChar(13,0)"}, false},
        {"the creation page over the server list", {1, 3}, false, creationField,
         {"CNewLoginWnd::OnKeyDown(13,0)", "CNewLoginWnd::OnChar(13,0)"}, true},
        {"the select page with its delete prompt", {5}, false, promptField,
         {"CSelPersonWnd::OnKeyDown(13,0)", "CSelPersonWnd::OnChar(13,0)"}, true},
        {"the select page, the hidden creation page's field focused", {5}, false, creationField,
         {"CSelPersonWnd::OnKeyDown(13,0)", "CSelPersonWnd::OnChar(13,0)"}, false},
        {"the server list over the game screen, the prompt focused", {3}, true, promptField,
         {"CServerWnd::OnKeyDown(13,0)", "CServerWnd::OnChar(13,0)"}, false},
        {"the game screen, the prompt focused", {}, true, promptField, {}, true},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < CMainWindow::kStartPages; ++i) FrontEndOpenFlag(i) = 0;
        for (int i : c.open) FrontEndOpenFlag(i) = 1;
        g_winGame->m_visible = c.game ? 1 : 0;
        g_focusedInput = c.field;
        g_focusedInputKind = 0;
        call_log::Clear();
        fieldKeys.clear();
        m_window->Dispatch(WM_KEYDOWN, VK_RETURN, 0);
        m_window->Dispatch(WM_CHAR, 13, 0);
        EXPECT_EQ(Trace(), c.pageCalls) << c.what;
        const std::vector<int> handedOn = c.fieldGetsKeys ? std::vector<int>{13, 13} : std::vector<int>();
        EXPECT_EQ(fieldKeys, handedOn) << c.what;
    }
    g_focusedInput = nullptr;
    g_mainWindowHooks = saved;
}

TEST_F(MainWindowTest, MouseMovesOnTheEdgeReachNoWindow) {
    g_serverWnd->m_open = 1;
    g_winGame->m_visible = 1;
    for (LPARAM p : {Point(0, 10), Point(10, 0), Point(800, 10), Point(10, 600)}) {
        EXPECT_EQ(m_window->Dispatch(WM_MOUSEMOVE, 0, p), -1);
    }
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(m_window->Dispatch(WM_MOUSEMOVE, 0, Point(799, 599)), -1);
    EXPECT_EQ(Trace(), std::vector<std::string>{"CServerWnd::OnMouseMove(0," + std::to_string(Point(799, 599)) + ")"});
}

// The pointer leaving the window: the hovered buttons are told, with a point outside every
// button, since no later move inside the window would.
TEST_F(MainWindowTest, ThePointerLeavingTheWindowEndsTheHover) {
    static std::vector<std::pair<int, int>> left;
    left.clear();
    const MainWindowHooks saved = g_mainWindowHooks;
    g_mainWindowHooks.hoverLeave = [](int x, int y) { left.emplace_back(x, y); };
    g_winGame->m_visible = 1;
    m_window->Dispatch(WM_MOUSEMOVE, 0, Point(779, 289));
    ASSERT_EQ(left.size(), 1u);
    m_window->Dispatch(WM_MOUSELEAVE, 0, 0);
    g_mainWindowHooks = saved;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[1].first < 0 || left[1].second < 0);
}

TEST_F(MainWindowTest, DoubleClickNeedsTheSamePointWithin300Ms) {
    clock_facade::ManualClock clock(10000);
    struct Case {
        uint32_t gap;
        int dx;
        uint8_t expected;
    } cases[] = {{299, 0, 1}, {300, 0, 0}, {10, 1, 0}};
    for (const Case& c : cases) {
        m_window->Dispatch(WM_LBUTTONDOWN, 0, Point(50, 50));
        clock.Advance(c.gap);
        m_window->Dispatch(WM_LBUTTONDOWN, 0, Point(50 + c.dx, 50));
        EXPECT_EQ(g_doubleClick, c.expected) << "gap " << c.gap << " dx " << c.dx;
        clock.Advance(1000);
    }
}

TEST_F(MainWindowTest, OpenWindowStackKeepsFiftyFrontMostFirst) {
    std::vector<test_support::PlainWindow*> windows;
    for (int i = 0; i < 51; ++i) windows.push_back(new test_support::PlainWindow(0, 0, 10, 10));
    for (int i = 0; i < 51; ++i) {
        windows[size_t(i)]->m_open = 1;
        UpdateWindowStack(windows[size_t(i)]);
    }
    // The 51st is open but not listed.
    EXPECT_EQ(g_winGame->m_openWindowCount, 50);
    EXPECT_EQ(g_winGame->m_openWindows[0], windows[49]);
    EXPECT_EQ(g_winGame->m_openWindows[49], windows[0]);
    for (CWidget* w : g_winGame->m_openWindows) EXPECT_NE(w, windows[50]);

    // Closing a listed window removes it and keeps the order of the rest.
    windows[30]->m_open = 0;
    UpdateWindowStack(windows[30]);
    EXPECT_EQ(g_winGame->m_openWindowCount, 49);
    EXPECT_EQ(g_winGame->m_openWindows[18], windows[31]);
    EXPECT_EQ(g_winGame->m_openWindows[19], windows[29]);
    EXPECT_EQ(g_winGame->m_openWindows[49], nullptr);

    // The front window again: nothing changes; a window further back comes to the front.
    CWidget* before[50];
    std::memcpy(before, g_winGame->m_openWindows, sizeof before);
    UpdateWindowStack(windows[49]);
    EXPECT_EQ(std::memcmp(before, g_winGame->m_openWindows, sizeof before), 0);
    UpdateWindowStack(windows[0]);
    EXPECT_EQ(g_winGame->m_openWindows[0], windows[0]);
    EXPECT_EQ(g_winGame->m_openWindows[1], windows[49]);
    EXPECT_EQ(g_winGame->m_openWindowCount, 49);

    // A closed window that is not listed changes nothing.
    windows[50]->m_open = 0;
    UpdateWindowStack(windows[50]);
    EXPECT_EQ(g_winGame->m_openWindowCount, 49);
    for (test_support::PlainWindow* w : windows) delete w;
}

TEST_F(MainWindowTest, CloseOpensTheQuitWindowOnlyInTheGame) {
    EXPECT_EQ(m_window->Dispatch(WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(g_winGame->m_quitWnd, nullptr);
    g_winGame->m_visible = 1;
    EXPECT_EQ(m_window->Dispatch(WM_CLOSE, 0, 0), -1);
    ASSERT_NE(g_winGame->m_quitWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_quitWnd->IsOpen());
}

TEST_F(MainWindowTest, KeysAltEnterAndCharacters) {
    g_winGame->m_visible = 1;
    // Alt alone is swallowed; other system keys go to the game screen.
    EXPECT_EQ(m_window->Dispatch(WM_SYSKEYDOWN, VK_MENU, KF_ALTDOWN_BIT), -1);
    EXPECT_EQ(m_window->Dispatch(WM_SYSKEYDOWN, 'X', KF_ALTDOWN_BIT), 0);
    // Alt+` toggles the emote picker of the chat side panel.
    EXPECT_EQ(m_window->Dispatch(WM_SYSKEYDOWN, VK_OEM_3, KF_ALTDOWN_BIT), -1);
    ASSERT_NE(g_winGame->m_othersWnd, nullptr);
    EXPECT_EQ(g_winGame->m_othersWnd->m_pickerState, COthersWnd::kIconPicker);

    // Alt+Enter switches to the full screen and back; without the Alt bit nothing happens.
    EXPECT_EQ(m_window->Dispatch(WM_SYSCHAR, 13, 0), 0);
    EXPECT_EQ(m_window->m_windowed, 1);
    EXPECT_EQ(m_window->Dispatch(WM_SYSCHAR, 13, KF_ALTDOWN_BIT), -1);
    EXPECT_EQ(m_window->m_windowed, 0);
    EXPECT_TRUE(m_host.m_fullScreen);
    m_window->Dispatch(WM_SYSCHAR, 13, KF_ALTDOWN_BIT);
    EXPECT_FALSE(m_host.m_fullScreen);

    // A swallowed character goes nowhere.
    call_log::Clear();
    g_serverWnd->m_open = 1;
    m_window->Dispatch(WM_CHAR, 'a', 0);
    m_window->m_swallowChar = 1;
    m_window->Dispatch(WM_CHAR, 'b', 0);
    EXPECT_EQ(m_window->m_swallowChar, 0);
    EXPECT_EQ(Trace(), std::vector<std::string>{"CServerWnd::OnChar(97,0)"});
}

TEST_F(MainWindowTest, PrintScreenWritesNumberedBitmaps) {
    clock_facade::ManualClock clock(1000, 1765000000);  // a fixed second
    // Something recognisable in the top-left corner of the presented canvas.
    WCanvas& canvas = *m_window->CurrentCanvas();
    WBox box(10, 10, WPixel(0xF800));
    canvas.SetPos(0, 0);
    canvas.Draw(box);
    canvas.Clear(0);

    m_window->Dispatch(WM_KEYUP, VK_SNAPSHOT, 0);
    m_window->Dispatch(WM_KEYUP, VK_SNAPSHOT, 0);
    const std::tm t = LocalTime(1765000000);
    char stem[64];
    std::snprintf(stem, sizeof stem, "bmp/%02d%02d%02d%02d%02d%02d", t.tm_year - 100, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    for (const char* counter : {"00", "01"}) {
        const std::string bmp = m_folder.Read(std::string(stem) + counter + ".bmp");
        ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u) << counter;
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        auto le32 = [&](size_t at) {
            return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
                   uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
        };
        EXPECT_EQ(le32(2), bmp.size());
        EXPECT_EQ(le32(10), 54u);
        EXPECT_EQ(le32(18), 800u);
        EXPECT_EQ(le32(22), 600u);
        EXPECT_EQ(uint8_t(bmp[28]), 24);
        // Rows are stored bottom-up: the top-left pixel is in the last row, as blue, green, red.
        const size_t topLeft = 54 + size_t(599) * 800 * 3;
        EXPECT_EQ(uint8_t(bmp[topLeft + 0]), 0);
        EXPECT_EQ(uint8_t(bmp[topLeft + 2]), 255);
        EXPECT_EQ(uint8_t(bmp[54 + 2]), 0);  // the bottom-left pixel is black
    }
    EXPECT_FALSE(m_folder.Exists(std::string(stem) + "02.bmp"));
    EXPECT_EQ(m_window->SaveScreenshot("no/such/folder/x.bmp"), 0);
}

TEST_F(MainWindowTest, WindowTitleComesFromLanguageLine388AndTheVersion) {
    m_folder.Write("LanguageData.dat", LanguageFile(400, {{388, "Tovarin client %s"}}));
    LoadLanguageText();
    std::snprintf(g_clientVersion, sizeof g_clientVersion, "%s", "1.2.3");
    ASSERT_TRUE(m_window->CreateMainWindow());
    EXPECT_EQ(m_host.m_width, 800);
    EXPECT_EQ(m_host.m_height, 600);
    EXPECT_STREQ(m_host.m_title, "Tovarin client 1.2.3");
    FreeLanguageText();
}

}  // namespace
