/*
 * Stands in for the game screen by recording calls: the input operations pass their arguments to
 * Note and, except for key-up and system characters, answer m_inputResult. The constructor fills
 * some window slots and the chat lists; the destructor deletes what the slots hold. Show and
 * UpdateActionClock change real state, which callers read from the public fields.
 */
#include "client/frontend_stubs/win_game.h"

#include "client/frontend_stubs/chat_list.h"
#include "client/frontend_stubs/mouse_cursor.h"
#include "client/frontend_stubs/notice_popup.h"
#include "client/frontend_stubs/others_wnd.h"
#include "client/frontend_stubs/quit_wnd.h"
#include "client/frontend_stubs/setting_wnd.h"
#include "client/frontend_stubs/talk_wnd.h"
#include "platform/win32/clock.h"

CWinGame* g_winGame = nullptr;

CWinGame::CWinGame(void* instance, int x, int y, int width, int height)
    : CStandInScreen("CWinGame", x, y, width, height) {
    m_othersWnd = new COthersWnd(instance, 0, 0, 0, 0);
    m_noticePopup = new CNoticePopup(this, 0, 0, 0, 0);
    m_mouseCursor = new CMouseCursor(instance, 0, 0, 0, 0);
    for (auto*& list : m_chatLists) list = new CChatList();
}

CWinGame::~CWinGame() {
    delete m_othersWnd;
    // The constructor leaves this slot and the next two null. Deleting null does nothing, and a
    // window stored there later is owned by this object.
    delete m_quitWnd;
    delete m_settingWnd;
    delete m_talkWnd;
    delete m_noticePopup;
    delete m_mouseCursor;
    for (auto* list : m_chatLists) delete list;
}

void CWinGame::Show(bool on) {
    // IsOpen of this class reads m_visible, so the base's m_open is not touched here.
    m_visible = on ? 1 : 0;
    m_dirty = 1;
    Note("Show", on ? 1 : 0, 0);
}

int CWinGame::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    Note("OnLButtonUp", (long long)wParam, (long long)lParam);
    return m_inputResult;
}
int CWinGame::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
    Note("OnRButtonUp", (long long)wParam, (long long)lParam);
    return m_inputResult;
}
int CWinGame::OnKeyUp(int key, LPARAM keyData) {
    Note("OnKeyUp", key, (long long)keyData);
    return 0;
}
int CWinGame::OnChar(int character, LPARAM keyData) {
    Note("OnChar", character, (long long)keyData);
    return m_inputResult;
}
int CWinGame::OnSysKeyDown(int key, LPARAM keyData) {
    Note("OnSysKeyDown", key, (long long)keyData);
    return m_inputResult;
}
int CWinGame::OnSysChar(int character) {
    Note("OnSysChar", character, 0);
    return 0;
}
int CWinGame::OnChatScroll(int direction) {
    Note("OnChatScroll", direction, 0);
    return m_inputResult;
}

void CWinGame::UpdateActionClock() {
    const uint32_t now = timeGetTime();
    if (m_actionClock < 0) m_actionClock = 0;
    // Unsigned subtraction gives the right elapsed time even when the millisecond counter wraps to
    // zero; 250 ms adds 2.
    m_actionClock += static_cast<int32_t>((now - m_actionClockTime) / 100);
    m_actionClockTime = now;
}
