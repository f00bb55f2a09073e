/*
 * Small helpers over three shared globals: the game screen, the network client and the main
 * window. Each use of one is guarded by a null test, so a helper called before its object exists
 * does nothing, or reads as cursor mode 0. Whether a request is waiting is told by the cursor's
 * mode alone, so whatever changes the cursor also changes what counts as busy.
 */
#include "client/login/login_common.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "client/net/net_client.h"
#include "client/shell/connection_settings.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/game/win_game.h"
#include "platform/win32/shell_open.h"

void CopyLoginText(char* dst, size_t size, const char* text) {
    if (!dst || size == 0) return;
    if (!text) text = "";
    size_t n = std::strlen(text);
    // With size 21, a 30-byte text keeps its first 20 bytes and dst[20] takes the NUL.
    if (n > size - 1) n = size - 1;
    std::memcpy(dst, text, n);
    dst[n] = 0;
}

void SetLoginCursorMode(int mode) {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(mode, nullptr);
}

void CancelLoginCursorMode() {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->CancelMode();
}

int LoginCursorMode() {
    return g_winGame && g_winGame->m_cursor ? g_winGame->m_cursor->m_mode : 0;
}

bool LoginRequestBusy() {
    const int mode = LoginCursorMode();
    return mode == 15 || mode == 49 || mode == 50;
}

void ShowLoginNotice(const char* text) {
    if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(text);
}

void ConnectToChosenServer(bool record) {
    // The corrected index is stored, so later readers of g_serverPortIndex get the port used here.
    if (g_serverPortIndex < 0 || g_serverPortIndex >= kServerPortCount) g_serverPortIndex = 0;
    char address[80];
    std::snprintf(address, sizeof address, "%s:%d", g_serverHost, g_serverPorts[g_serverPortIndex]);
    if (g_netClient) g_netClient->Connect(address);
    if (record && g_mainWindow) g_mainWindow->RecordSentLine(address);
}

void QuitFromLoginPage() {
    if (g_mainWindow) g_mainWindow->PostQuitMessage(0);
}

void OpenLoginLink(const char* url) {
    // The links come from play.ini: only web addresses are handed to the browser, never a
    // program or a local path.
    if (!url || (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0)) {
        AppendLog("kverror.txt", "link not opened: not a web address\n");
        return;
    }
    // The page's program holds nothing of the terminal the client was started from.
    if (!ShellOpen(url)) AppendLog("kverror.txt", "link not opened: no browser\n");
}
