// Storage of the stand-in globals and the game screen stand-in's construction.
#include <cstdio>
#include <string>

#include "client/stubs/character.h"
#include "client/stubs/hero.h"
#include "client/stubs/login_wnd.h"
#include "client/stubs/main_window.h"
#include "client/stubs/new_login_wnd.h"
#include "client/stubs/sel_person_wnd.h"
#include "client/stubs/server_ports.h"
#include "client/stubs/server_wnd.h"
#include "client/stubs/win_game.h"

CCharacter* g_characters[kMaxCharacters] = {};
CCharacter* g_heroCharacter = nullptr;
CCharacter* g_hoverCharacter = nullptr;
CHero* g_hero = nullptr;
CWinGame* g_winGame = nullptr;
CMainWindow* g_mainWindow = nullptr;
void* g_hInstance = nullptr;
int g_exiting = 0;
int g_debugEcho = 0;
CServerWnd* g_serverWnd = nullptr;
CLoginWnd* g_loginWnd = nullptr;
CNewLoginWnd* g_newLoginWnd = nullptr;
CSelPersonWnd* g_selPersonWnd = nullptr;


CWinGame::CWinGame() {
    for (int i = 0; i < kChatLists; ++i) m_chatLists[i] = new CChatList(i);
    m_friendWnd = new CFriendWnd(g_hInstance, 0, 0, 0, 0);
    m_noticePopup = new CNoticePopup(g_hInstance, 0, 0, 0, 0);
    m_mouseCursor = new CMouseCursor(g_hInstance, 0, 0, 0, 0);
    m_hoverBox = new CHoverBox(g_hInstance, 0, 0, 0, 0);
}

CWinGame::~CWinGame() {
#define WIN_GAME_SLOT_DELETE(type, member) delete member;
    WIN_GAME_SLOTS(WIN_GAME_SLOT_DELETE)
#undef WIN_GAME_SLOT_DELETE
    for (auto* list : m_chatLists) delete list;
    for (auto* w : m_chatWnds) delete w;
}
