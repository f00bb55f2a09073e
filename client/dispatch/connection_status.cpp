// Status records (type 255) that report the state of the connection: fail over to the next
// port, tell the player what happened, and on a lost connection take the client back from the
// game to the server list or to the connection-failed notice.
#include <cstdio>

#include "client/dispatch/dispatch_internal.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/shell/language_text.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_common.h"
#include "client/login/login_wnd.h"
#include "client/shell/settings.h"
#include "client/shell/main_window.h"
#include "client/net/net_client.h"
#include "client/net/net_control.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/shell/connection_settings.h"
#include "client/shell/send_command.h"
#include "client/login/server_wnd.h"
#include "client/ui/input_focus.h"

namespace dispatch {
namespace {

const char kWrongProtocol[] = "The client received wrong protocol.";

// Overwrites the record buffer with a text (only the debug echo shows it there).
void WriteBuffer(uint8_t* buffer, size_t size, const char* text) {
    std::snprintf(reinterpret_cast<char*>(buffer), size, "%s", text ? text : "");
}

void ShowNotice(const char* text) {
    if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(text);
}

void ShowBufferInNotice(uint8_t* buffer) { ShowNotice(reinterpret_cast<const char*>(buffer)); }

void CancelCursorMode() {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->CancelMode();
}

bool IsOpen(CWidget* w) { return w && w->IsOpen(); }

// The connection of the select page's request ended without its answer: the page comes back.
void EndSelectPageRequest() {
    if (g_selPersonWnd && g_selPersonWnd->Waiting()) g_selPersonWnd->EndRequest();
}

void EnsureServerList() {
    if (!g_serverWnd) g_serverWnd = new (std::nothrow) CServerWnd(g_hInstance, 0, 0, 0, 0);
}

void ResetView() {
    if (!g_mainWindow) return;
    g_mainWindow->m_viewX = 0;
    g_mainWindow->m_viewY = 0;
    g_mainWindow->MoveCanvasTo(0, 0);
}

// Codes 1 to 3: the connection could not be made.
void NoConnection(uint8_t* buffer, size_t size) {
    g_netStop = 1;
    bool another = NextServerPort();
    WriteBuffer(buffer, size, LanguageLine(another ? 899 : 1));
    ShowBufferInNotice(buffer);
    NetClientDisconnect();
    g_sleepMs(200);
    if (another) {
        ReconnectToServer();
        return;
    }
    if (g_loginWnd) g_loginWnd->SetLoginButtonState(1);
    // A creation whose connection failed on every port is over: the creation page, locked while
    // it waited, takes input again (its name kept) and can ask once more.
    if (g_newLoginWnd) g_newLoginWnd->m_busy = 0;
    EndSelectPageRequest();
    CancelCursorMode();
}

void SendFailed(uint8_t* buffer, size_t size) {
    WriteBuffer(buffer, size, LanguageLine(3));
    ShowBufferInNotice(buffer);
    EndSelectPageRequest();
    if (g_winGame) g_winGame->Show(0);
    g_netStop = 1;
    EnsureServerList();
    if (g_serverWnd) g_serverWnd->Show(1);
    if (g_heroCharacter) g_heroCharacter->id = -1;
    ResetView();
    g_hoverCharacter = nullptr;
}

void ReturnToServerList() {
    CWinGame* game = g_winGame;
    for (CChatList* list : game->m_chatLists)
        if (list) list->Clear();
    game->Show(0);
    if (g_heroCharacter) g_heroCharacter->id = -1;
    for (CCharacter* c : g_characters)
        if (c) c->id = -1;
    game->m_worldMapInput[0] = game->m_worldMapInput[1] = 0;
    game->ResetScreen();
    g_netStop = 1;
    EnsureServerList();
    if (g_hero) g_hero->Reset();
    g_hoverCharacter = nullptr;
    game->m_worldMapInput[0] = game->m_worldMapInput[1] = 0;
    ClearInputFocus();
    if (g_mainWindow) g_mainWindow->UpdateTitle();
    ResetView();
    if (g_serverWnd && !IsOpen(g_selPersonWnd)) g_serverWnd->Show(1);
    if (IsOpen(g_newLoginWnd)) {
        // The name field takes what is typed next, as when the page opens.
        g_newLoginWnd->m_nameEdit.m_focused = 1;
        SetInputFocus(&g_newLoginWnd->m_nameEdit, 0);
    }
}

// Code 9 (also reached from code 8 and fed by the quit window).
void LostConnection() {
    if (!g_gmMode) std::remove("record.txt");
    if (g_exiting) return;
    // Reset the front-end screen in front, noting whether it waited for the server.
    bool waited = false;
    if (IsOpen(g_newLoginWnd)) {
        waited = g_newLoginWnd->m_busy != 0;
        g_newLoginWnd->m_busy = 0;
        g_newLoginWnd->m_nameEdit.SetText("");
    } else if (IsOpen(g_loginWnd)) {
        waited = LoginRequestBusy();
        g_loginWnd->m_passwordEdit.SetText("");
    } else if (IsOpen(g_licenceWnd)) {
        // Agreed to on a first login: the agreement stays in front of the login page it hid,
        // and its agree connects again.
        waited = LoginRequestBusy();
    } else if (IsOpen(g_selPersonWnd)) {
        // The wait cursor goes, no request is pending any more, and the buttons follow the
        // selection again.
        waited = g_selPersonWnd->Waiting();
        g_selPersonWnd->EndRequest();
    }
    // The client ended the connection itself.
    if (g_netStop) return;
    CWinGame* game = g_winGame;
    if (!IsOpen(g_selPersonWnd) && !IsOpen(g_newLoginWnd) && !IsOpen(g_loginWnd) && !IsOpen(g_licenceWnd)) {
        CQuitWnd* quit = Ensure(game->m_quitWnd);
        if (!quit || !quit->m_changeServer) {
            // The game stays under the notice, but no walk goes on that the server cannot hear.
            game->EndWalk();
            if (CErrorNoticeWnd* notice = Ensure(game->m_errorNoticeWnd)) notice->Show(1);
            return;
        }
    }
    ReturnToServerList();
    // A page that waited for its answer says why none will come.
    if (waited) ShowNotice(LanguageLine(3));
}

void LoginRefused() {
    if (IsOpen(g_newLoginWnd)) {
        g_newLoginWnd->m_busy = 0;
        g_newLoginWnd->m_nameEdit.SetText("");
        g_newLoginWnd->SetCreateButtonState(1);
    } else if (IsOpen(g_loginWnd)) {
        // The account the player typed stays to be tried again; the password goes.
        g_loginWnd->m_passwordEdit.SetText("");
    } else if (IsOpen(g_selPersonWnd)) {
        // A refused entry or delete: the page takes input again.
        EndSelectPageRequest();
    }
    CancelCursorMode();
}

void WrongProtocol() {
    NetClientSuspend();
    g_netStop = 1;
    NetClientDisconnect();
    NetClientResume();
    ShowNotice(kWrongProtocol);
    EndSelectPageRequest();
    ReturnToServerList();
}

}  // namespace

void HandleConnectionStatus(uint8_t* buffer, size_t size, const CRecordReader& rec) {
    if (rec.U8(0) < 3 || !g_winGame) return;
    switch (rec.U8(2)) {
        case 0:
            StartLoginTimer();
            WriteBuffer(buffer, size, LanguageLine(0));
            break;
        case 1:
        case 2:
        case 3: NoConnection(buffer, size); break;
        case 5:
            WriteBuffer(buffer, size, LanguageLine(2));
            ShowBufferInNotice(buffer);
            g_netStop = 1;
            EndSelectPageRequest();
            break;
        case 6: SendFailed(buffer, size); break;
        case 8:
            WriteBuffer(buffer, size, LanguageLine(4));
            LostConnection();
            break;
        case 9: LostConnection(); break;
        case 10: WriteBuffer(buffer, size, LanguageLine(5)); break;
        case 15: {
            unsigned skipped = rec.U16(3);
            char text[512];
            FormatLanguageLine(text, sizeof text, 9, "Bytes skipped: %u", skipped);
            WriteBuffer(buffer, size, text);
            break;
        }
        case 16: WriteBuffer(buffer, size, LanguageLine(6)); break;
        case 17: LoginRefused(); break;
        case 20: WrongProtocol(); break;
        case 254: WriteBuffer(buffer, size, LanguageLine(7)); break;
        case 255: WriteBuffer(buffer, size, LanguageLine(8)); break;
        default: break;
    }
}

}  // namespace dispatch
