// Storage of the stand-in globals and the game screen stand-in's construction.
#include <cstdio>
#include <string>

#include "client/shell/ui_maker.h"
#include "client/stubs/character.h"
#include "client/stubs/hero.h"
#include "client/stubs/licence_wnd.h"
#include "client/stubs/others_wnd.h"
#include "client/stubs/staff_wnd.h"
#include "client/stubs/login_wnd.h"
#include "client/stubs/main_window.h"
#include "client/stubs/new_login_wnd.h"
#include "client/stubs/scene_services.h"
#include "client/stubs/sel_person_wnd.h"
#include "client/stubs/server_ports.h"
#include "client/stubs/server_wnd.h"
#include "client/stubs/win_game.h"
#include "platform/win32/clock.h"

CCharacter* g_characters[kMaxCharacters] = {};
CCharacter* g_heroCharacter = nullptr;
CCharacter* g_hoverCharacter = nullptr;
CHero* g_hero = nullptr;
CWinGame* g_winGame = nullptr;
CLicenceWnd* g_licenceWnd = nullptr;

TaskTableEntry g_taskTable[kTaskTableSize];
int g_characterCount = 0;
uint8_t g_heroWalkEcho = 1;
int g_layeredCharacters = 1;
CCharacter* g_selectedCharacter = nullptr;
int32_t g_selectedCharacterId = 0;
CCharacter* g_targetCharacter = nullptr;
int32_t g_targetCharacterId = 0;


CWinGame::CWinGame() : CWinGame(g_hInstance, 0, 0, 800, 600) {}

CWinGame::CWinGame(void* instance, int x, int y, int width, int height) : CStubWnd("CWinGame", x, y, width, height) {
    m_othersWnd = new COthersWnd(instance, 0, 0, 0, 0);
    for (int i = 0; i < kChatLists; ++i) m_chatLists[i] = new CChatList(i);
    m_friendWnd = new CFriendWnd(g_hInstance, 0, 0, 0, 0);
    m_noticePopup = new CNoticePopup(this, 0, 0, 0, 0);
    m_mouseCursor = new CMouseCursor();
    m_hoverBox = new CHoverBox(g_hInstance, 0, 0, 0, 0);
}

CWinGame::~CWinGame() {
#define WIN_GAME_SLOT_DELETE(type, member) delete member;
    WIN_GAME_SLOTS(WIN_GAME_SLOT_DELETE)
#undef WIN_GAME_SLOT_DELETE
    for (auto* list : m_chatLists) delete list;
    for (auto* w : m_chatWnds) delete w;
    delete m_othersWnd;
    delete m_uiMakerWnd;
}

void CWinGame::UpdateActionClock() {
    const uint32_t now = timeGetTime();
    if (m_actionClock < 0) m_actionClock = 0;
    m_actionClock += static_cast<int32_t>((now - m_actionClockTime) / 100);
    m_actionClockTime = now;
}
