// The game screen's keys: the open windows first, then the private-chat and friend keys.
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/multi_line_edit.h"

namespace {
constexpr int kKeyZ = 'Z';
}  // namespace

int CWinGame::OnKeyDown(int key, LPARAM keyData) {
    // The open windows, top first: a window that answers 0 takes the key.
    for (int i = 0; i < m_openWindowCount && i < kOpenWindows; ++i) {
        CWidget* w = m_openWindows[i];
        if (w && w->IsOpen() && w->OnKeyDown(key, keyData) == 0) return 1;
    }
    const bool ctrl = g_modifierKeys && g_modifierKeys->m_ctrl;
    if (ctrl && key == kKeyZ && m_unreadMail) {
        OnMailButton();
        return 1;
    }
    if (ctrl && key == VK_RETURN) {
        // The front window sends when it is a private chat whose input box has the keyboard.
        CChatWnd* front = CChatWnd::TopMost();
        if (front && m_openWindowCount > 0 && m_openWindows[0] == front && front->m_input->m_focused) {
            CChatWnd::SendPrivateChatLine();
            return 1;
        }
    }
    return Input("OnKeyDown", WPARAM(key), keyData);
}

void CWinGame::OnMailButton() {
    // The indicator is brought up to date, then the waiting chat opens.
    RefreshMailIndicator();
    if (m_friendWnd) m_friendWnd->OpenPendingChat();
}

void CWinGame::OnFriendKey() {
    // With a message waiting the key is the mail button; otherwise it toggles the social
    // panel, and a waiting message found meanwhile brings the indicator up to date.
    if (m_unreadMail == 1) {
        OnMailButton();
        return;
    }
    ToggleMasterSysFriendWnd();
    if (m_unreadMail) RefreshMailIndicator();
}
