/*
 * Gives each login test its own set of the client's process-wide globals and takes them down
 * afterwards. SetUp enters the temporary folder and installs the host before it builds the main
 * window and game screen; TearDown deletes the pages first, then the screen and window, and lastly
 * resets the host, hook and folder. Lines given to the send hook collect in m_sent for the test to
 * compare. A derived SetUp calls this one first, because it writes into g_winGame.
 */
#pragma once
// A scratch game folder as the current folder, a headless main window, a game screen made of
// stand-ins, and the command lines the pages send.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/login/server_wnd.h"
#include "client/shell/connection_settings.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/window_host.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "tests/support/call_log.h"
#include "client/game/win_game.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "platform/win32/clock.h"
#include "tests/support/temp_dir.h"

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) m_previous = buf;
        ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
        SetWindowHost(&m_host);
        g_systemMode = 1;  // no word list
        g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
        g_winGame = CWinGame::Create();
        std::memset(g_serverHost, 0, sizeof g_serverHost);
        std::memset(g_serverPorts, 0, sizeof g_serverPorts);
        g_serverPortIndex = 0;
        // The explicit length keeps zero bytes inside a line. The lambda holds this fixture, so
        // TearDown has to drop it.
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, size_t(length)); };
        // No latency round before the test ends: probes would look up the test's host names.
        g_serverPingRoundTime = timeGetTime() | 1;
        Write("kv.ini", "[LOGIN]\r\nFirstLogin=0\r\n");
        // Forgets the calls logged while the fixture was built.
        call_log::Clear();
    }
    void TearDown() override {
        // Deleting null is harmless, so pages a test never opened need no check.
        delete g_serverWnd;
        g_serverWnd = nullptr;
        delete g_loginWnd;
        g_loginWnd = nullptr;
        delete g_selPersonWnd;
        g_selPersonWnd = nullptr;
        delete g_newLoginWnd;
        g_newLoginWnd = nullptr;
        delete g_licenceWnd;
        g_licenceWnd = nullptr;
        delete g_winGame;
        g_winGame = nullptr;
        delete g_mainWindow;
        g_mainWindow = nullptr;
        // The host is a member of this fixture, so the global pointer must not outlive it.
        SetWindowHost(nullptr);
        g_sendCommandHook = nullptr;
        ClearInputFocus();
        g_doubleClick = 0;
        g_systemMode = 0;
        if (!m_previous.empty()) (void)!chdir(m_previous.c_str());
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the caller goes on.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) {
        // A missing file reads as an empty string.
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // x fills the low 16 bits and y the next 16: Point(330, 478) is 0x01DE014A.
    static LPARAM Point(int x, int y) { return LPARAM(x) | (LPARAM(y) << 16); }
    int CursorMode() const { return g_winGame->m_cursor->m_mode; }
    std::string Notice() const { return g_winGame->m_noticePopup->m_text; }
    void ClearNotice() { g_winGame->m_noticePopup->m_text[0] = 0; }

    test_support::TempDir m_dir;
    std::string m_previous;
    CHeadlessHost m_host;
    std::vector<std::string> m_sent;
};
