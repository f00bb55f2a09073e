/*
 * Passes outgoing command lines through a banned-word check to the network client, or to a hook
 * that takes its place, and looks after the connection around them. SendStampedCommand and
 * SendHexCommand build a line in a local buffer and finish in SendCommand. That function may
 * change the line in place, so it needs a writable, zero-terminated buffer. The port choice and
 * the login timeout live in globals: the port index selects the address for the next connect, and
 * a login timer of 0 means that none is running.
 */
#include "client/shell/send_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/character.h"
#include "client/ui/chat_list.h"
#include "client/login/new_login_wnd.h"
#include "client/game/win_game.h"
#include "client/social/word_hash_filter.h"
#include "client/net/net_client.h"
#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "platform/win32/clock.h"

uint32_t g_loginTimer = 0;

namespace {

constexpr const char* kCheckedWords[] = {"tell", "say", "LOGIN", "ct", "tt", "ot", "ft", "rumor", "et", "chat"};
constexpr size_t kStampedLineSize = 256;
constexpr int kWaitingCursorMode = 49;

bool StartsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// Compares beginnings only, so the entry LOGIN covers LOGIN2 and LOGIN3 lines too.
bool IsCheckedLine(const char* line) {
    for (const char* w : kCheckedWords)
        if (StartsWith(line, w)) return true;
    return false;
}

// Runs the check on `text`; after a hit once more, so that a second word is starred too.
bool CheckWords(char* text) {
    // Check returns 0 for a hit, the reverse of this function's result.
    if (g_sendWordFilter->Check(text) != 0) return false;
    g_sendWordFilter->Check(text);
    return true;
}

// A login line's account is its third word ("LOGIN <version> <account> <password> ..."); only it
// is checked: the rest is the version, hexadecimal password digits or launcher values.
bool CheckLoginAccount(const char* line) {
    const char* p = line;
    for (int word = 0; word < 2; ++word) {
        while (*p && *p != ' ') ++p;
        while (*p == ' ') ++p;
    }
    const char* end = p;
    while (*end && *end != ' ' && *end != '\r' && *end != '\n') ++end;
    // A copy, because the check writes its stars into the text it is given; the login line itself
    // stays unchanged.
    std::string account(p, size_t(end - p));
    // The filter reads up to three bytes before the end: give it the same room as in a line.
    account += "\r\n";
    return CheckWords(account.data());
}

void ReportBannedWord() {
    if (g_newLoginWnd && g_newLoginWnd->IsOpen()) g_newLoginWnd->m_busy = 0;
    const char* text = LanguageLine(kBannedWordLine);
    if (g_winGame) {
        if (g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(text);
        if (g_winGame->m_chatLists[0]) g_winGame->m_chatLists[0]->AddLine(text, 0);
    }
}
}  // namespace

void SendCommand(char* line, int length) {
    if (!line || length <= 0) return;
    bool failed = false;
    if (!g_systemMode && g_gmMode != 1 && g_sendWordFilter && length > 5 && IsCheckedLine(line)) {
        if (StartsWith(line, "LOGIN"))
            failed = CheckLoginAccount(line);
        else
            failed = CheckWords(line);
    }
    // A login line with a banned account is dropped here. Other lines still go out with the words
    // starred, and are reported after sending.
    if (failed && StartsWith(line, "LOGIN")) {
        ReportBannedWord();
        return;
    }
    if (line[0] == '\n') std::memmove(line, line + 1, std::strlen(line));
    if (g_sendCommandHook)
        g_sendCommandHook(line, length);
    else if (g_netClient)
        g_netClient->Send(line, length);
    if (failed) ReportBannedWord();
}

void SendStampedCommand(const char* line) {
    if (!line) return;
    const size_t length = std::strlen(line);
    if (length < 2) return;
    char buffer[kStampedLineSize] = {};
    // The last two characters are cut off without a look, so the caller's line must end in CR LF;
    // the pair is put back after the stamp.
    const size_t body = length - 2;  // without CR LF
    int n = 0;
    if (g_localAction) {
        if (g_winGame) g_winGame->UpdateActionClock();
        const int clock = g_winGame ? g_winGame->m_actionClock : 0;
        // The "2" put into the command word takes one more place.
        n = std::snprintf(buffer, sizeof buffer, "%.*s %d\r\n", int(body), line, clock);
        // The extra 1 is for the inserted "2": the final line takes n + 1 characters and its zero.
        if (n < 0 || size_t(n) + 1 >= sizeof buffer) {
            AppendLog("kverror.txt", "stamped command too long (%zu bytes), not sent\n", length);
            return;
        }
        if (g_winGame) {
            const bool fast = g_heroCharacter && (g_heroCharacter->cloth == 10002 || g_heroCharacter->cloth == 11002);
            g_winGame->m_nextMoveTime = timeGetTime() + (fast ? 500 : 520);
        }
        // The command word's third place gets "2": "go" becomes "go2".
        if (n >= 2) {
            // Moves everything from the third character on, the closing zero included, one place
            // to the right: "go 12 7" becomes "go2 12 7".
            std::memmove(buffer + 3, buffer + 2, size_t(n) - 2 + 1);
            buffer[2] = '2';
            ++n;
        }
    } else {
        int64_t serverTime = 0;
        // The server's time is carried forward by the local clock: 1000 noted at wall time 50 and
        // used at 53 gives 1003. Without a game screen the stamp is 0.
        if (g_winGame) serverTime = g_winGame->m_serverTime + (WallTime() - g_winGame->m_serverTimeWall);
        n = std::snprintf(buffer, sizeof buffer, "%.*s %lld\r\n", int(body), line, (long long)serverTime);
        if (n < 0 || size_t(n) >= sizeof buffer) {
            AppendLog("kverror.txt", "stamped command too long (%zu bytes), not sent\n", length);
            return;
        }
    }
    SendCommand(buffer, n);
    // Stamp 0 makes a replay pass over this line. It is recorded after sending, so it shows any
    // change that SendCommand made in the buffer.
    if (g_recordMode > 0 && g_mainWindow) g_mainWindow->RecordLine(0, buffer);
}

int SendHexCommand(const uint8_t* bytes, int count) {
    if (!bytes || count < 0 || count >= 250) return 0;
    // Room for the plus sign, two digits per byte, CR LF and the zero. The bytes 0a ff become
    // "+0aff" with CR LF, 7 characters; no checked word starts with a plus, so the line skips the
    // word check.
    char line[1 + 2 * 250 + 3] = "+";
    int n = 1;
    for (int i = 0; i < count; ++i) n += std::snprintf(line + n, sizeof line - size_t(n), "%02x", bytes[i]);
    line[n++] = '\r';
    line[n++] = '\n';
    line[n] = 0;
    SendCommand(line, n);
    return 1;
}

// False means that a full round is over: the index is back at 0, either past the last port or at a
// 0 entry, which ends the list early.
bool NextServerPort() {
    ++g_serverPortIndex;
    if (g_serverPortIndex >= kServerPortCount || g_serverPorts[g_serverPortIndex] == 0) {
        g_serverPortIndex = 0;
        return false;
    }
    return true;
}

int ReconnectToServer() {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kWaitingCursorMode, nullptr);
    if (g_serverPortIndex < 0 || g_serverPortIndex >= kServerPortCount) g_serverPortIndex = 0;
    char address[80];
    std::snprintf(address, sizeof address, "%s:%d", g_serverHost, g_serverPorts[g_serverPortIndex]);
    if (g_netClient) g_netClient->Connect(address);
    // Logged as a G line; its colon keeps a replay from taking it for a walk.
    if (g_mainWindow) g_mainWindow->RecordSentLine(address);
    return 1;
}

void StartLoginTimer() { g_loginTimer = timeGetTime(); }

bool IsLoginTimedOut() {
    if (g_loginTimer == 0) return false;
    // Unsigned subtraction gives the right span even when the clock wraps: from ffffff00 to 100 is
    // 512 ms.
    if (timeGetTime() - g_loginTimer < kLoginTimeoutMs) return false;
    // Stopping the timer makes each timeout come up once; StartLoginTimer must run before the
    // next.
    g_loginTimer = 0;
    return true;
}

void ReportLoginTimeout() {
    if (g_netClient) g_netClient->PostStatus(3);
}
