// Feeds arbitrary bytes as one received record to the pre-dispatcher, with every stand-in
// window in place. The first byte picks the buffer: the full zero-filled record buffer of the
// frame loop, or one exactly as long as the record.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/net/send_command.h"
#include "client/actor/character.h"
#include "client/stubs/hero.h"
#include "client/net/net_client.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/stubs/login_wnd.h"
#include "client/stubs/main_window.h"
#include "client/stubs/new_login_wnd.h"
#include "client/stubs/sel_person_wnd.h"
#include "client/stubs/server_ports.h"
#include "client/stubs/server_wnd.h"
#include "client/stubs/stub_log.h"
#include "client/stubs/win_game.h"
#include "tests/support/dispatch_world.h"

namespace {

void Setup() {
    stub_log::SetEnabled(false);
    for (const char*& line : g_languageText) line = "line %d";
    test_support::MakeDispatchWorld();
    for (int i = 0; i < 4; ++i) {
        g_characters[i] = new CCharacter();
        g_characters[i]->id = i + 1;
        g_characters[i]->real_id = 100 + i;
    }
    // The scene: a busy person, an NPC and a monster among them.
    g_characters[1]->iBusy = 1;
    g_characters[2]->cType = 128;
    g_characters[3]->cloth = 99;
    for (int i = 0; i < 4; ++i) g_characters[i]->iFlag = 2;
    g_heroCharacter->iFlag = 1;
    static CMainWindow* mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    g_mainWindow = mainWindow;
    // The start pages: the hero entering the game deletes them.
    if (!g_loginWnd) g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    if (!g_newLoginWnd) g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    if (!g_selPersonWnd) g_selPersonWnd = new CSelPersonWnd(nullptr, 0, 0, 0, 0);
    g_serverPorts[1] = 8889;
    g_sendCommandHook = [](char* line, int length) {
        volatile size_t n = strnlen(line, static_cast<size_t>(length > 0 ? length : 0));
        (void)n;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int runs = 0;
    if (runs++ % 256 == 0) {
        test_support::ReleaseDispatchWorld();
        Setup();
    }
    if (size < 1) return 0;
    bool exact = data[0] & 1;
    const uint8_t* record = data + 1;
    size_t n = size - 1;
    std::vector<uint8_t> buffer = exact ? test_support::RecordBuffer(record, n, n ? n : 1) : test_support::RecordBuffer(record, n);
    g_netStop = (data[0] >> 1) & 1;
    g_debugEcho = (data[0] >> 2) & 1;
    g_winGame->m_open = (data[0] >> 3) & 1;
    HandleServerMessage(g_mainWindow, buffer.data(), buffer.size());
    for (CChatList* list : g_winGame->m_chatLists)
        if (list) list->Clear();
    return 0;
}
