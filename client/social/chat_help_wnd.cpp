/*
 * The base class builds the buttons, and the constructor here only replaces their click handlers
 * and some tooltips. Those handlers take no window argument, so a left press keeps its window in
 * g_pressed while the base class handles the click, and the emote handler finds it there. Outside
 * such a press that handler does nothing.
 */
#include "client/social/chat_help_wnd.h"

#include "client/game/win_game.h"
#include "client/quest/help_wnd.h"
#include "client/shell/language_text.h"
#include "client/ui/input_focus.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "platform/engine/file.h"

namespace {

// "Minimise"
constexpr char kMinimiseTooltip[] = "\xD7\xEE\xD0\xA1\xBB\xAF";
// Its own add-friend tooltip (the first chat window's kLineAddFriend is another line).
constexpr int kLineHelpAddFriend = 94;

// The window whose button is being pressed: the buttons' handlers act on it.
CChatHelpWnd* g_pressed = nullptr;

void SaveKeyboardLayout() {
    // One keyboard layout on this system: saving it keeps the default.
    if (g_winGame) g_winGame->m_savedKeyboardLayout = 0;
}

void OnEmote() {
    if (!g_pressed) return;
    // The game screen's chat line takes Enter only while this flag is set, so it is dropped before
    // this window's input gets the focus.
    if (g_winGame && g_winGame->m_chatEdit) g_winGame->m_chatEdit->m_focused = 0;
    SetInputFocus(g_pressed->m_input, 1);
    g_pressed->m_input->m_focused = 1;
    g_pressed->m_dirty = 1;
    if (g_winGame && g_winGame->m_othersWnd) g_winGame->m_othersWnd->ToggleEmotePicker();
}

void OnMinimise() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // Every press adds another window to the list, and the pressed one stays as it is.
    auto* chat = new CChatWnd(nullptr, 0, 0, 0, 0);
    game->m_privateChats.push_back(chat);
    chat->Show(true);
    SaveKeyboardLayout();
}

}  // namespace

CChatHelpWnd::CChatHelpWnd(void* instance, int x, int y, int width, int height)
    : CChatWnd(instance, x, y, width, height) {
    CWindowPacks packs("menu/chatwnd.dat");
    // A null click is stored too and removes the button's former handler, while a null tooltip
    // leaves the present one.
    const auto set = [this](Button which, ButtonCallback click, const char* tooltip) {
        CImageButton* b = m_allButtons[which];
        b->m_onClick = click;
        if (tooltip) b->SetTooltip(tooltip);
        return b;
    };
    set(kAddFriend, nullptr, LanguageLine(kLineHelpAddFriend));
    set(kAutoReply, ToggleAutoReplyWnd, nullptr);
    set(kTeam, nullptr, nullptr);
    set(kEmote, OnEmote, nullptr);
    set(kMinimise, OnMinimise, kMinimiseTooltip)->SetImage("menu/chatwnd/min.tca");
    set(kHistory, nullptr, nullptr);
    set(kCloseText, SaveKeyboardLayout, nullptr);
    set(kSend, nullptr, nullptr);
    set(kClose, nullptr, "");
}

void CChatHelpWnd::ClearViews() {
    m_messageView->Clear();
    m_historyView->Clear();
    m_input->Clear();
    for (CScrollBar* bar : {m_messageBar, m_inputBar, m_historyBar}) {
        bar->SetCount(0);
        bar->SetPosition(0);
    }
    m_dirty = 1;
}

void CChatHelpWnd::ShowHelp() {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_helpWnd) game->m_helpWnd = new CHelpWnd(nullptr, 0, 0, 0, 0);
    // The topic is set before showing, so a reused help window does not open on its previous one.
    game->m_helpWnd->ShowTopic(kHelpTopic, LanguageLine(kLineAutoReply));
    game->m_helpWnd->Show(true);
}

// Opening and closing both drop the focus, and the base class's own OnShow is not called.
void CChatHelpWnd::OnShow(bool) { ClearInputFocus(); }

int CChatHelpWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    g_pressed = this;
    const int handled = CChatWnd::OnLButtonDown(wParam, lParam);
    // Reset before returning, so no later call acts on a window that may be gone.
    g_pressed = nullptr;
    return handled;
}
