/*
 * Runs the private chat windows of the game screen: one window per partner, with a message view,
 * an input box, a history pane and a small minimised form. A window opens through OpenPrivateChat,
 * which lists it in the game screen's m_privateChats; that list is how the rest of the code
 * recognises a chat among the open windows. Button callbacks carry no window, so they act on the
 * front chat. A sent line goes to the server, to both views and to the stored history from which
 * the history pane is rebuilt. A closed window is only taken off the screen and queued, and
 * DestroyClosedChats frees it later, when none of its own methods is still running.
 */
#include "client/social/chat_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/friend_wnd.h"
#include "client/social/others_wnd.h"
#include "client/social/social_windows.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kViewLines = 300, kViewBytes = 300;
// Scroll bars: (x, y, height), all 10 pixels wide.
constexpr int kMessageBar[3] = {226, 73, 126};
// Like the message bar, it starts 7 pixels below the top of its track: the track runs from y 239
// to 299 (10 pieces of 6), the bar from 246 to 295.
constexpr int kInputBar[3] = {226, 246, 49};
constexpr int kHistoryBar[3] = {227, 355, 147};
// The scroll tracks: pieces of 6 pixels beside the message and input bars.
constexpr int kTrackX = 223, kMessageTrackY = 66, kMessageTrackPieces = 23, kInputTrackY = 239, kInputTrackPieces = 10;
constexpr int kTrackPiece = 6;
// The blinking bar of a minimised window changes its frame every 10 draws.
constexpr int kBlinkHalfPeriod = 10;

// Chat windows that closed and wait to be destroyed (see DestroyClosedChats).
std::vector<CChatWnd*>& ClosedChats() {
    // A function-local static is built at the first call, so the queue does not depend on the
    // initialisation order of other globals.
    static std::vector<CChatWnd*> closed;
    return closed;
}

// Shared by the chat windows: a draw of a minimised one moves it on, so the blink period counts
// the draws of minimised windows together.
int g_blinkCounter = 0;

// Compares addresses only and never looks into the window. The open-window stack holds other kinds
// of windows too, so a match here is what makes the casts to CChatWnd elsewhere valid.
bool IsChatListed(const CWidget* window) {
    if (!g_winGame || !window) return false;
    for (CChatWnd* w : g_winGame->m_privateChats)
        if (w == window) return true;
    return false;
}

// Every "#9" followed by a digit becomes three blanks, so that neither a name nor an own line
// draws an emote the player did not choose.
void BlankNineCodes(char* text) {
    // The loop stops when fewer than three bytes are left, so the three blanks never overwrite the
    // terminator. "#95hi" becomes "   hi" with its length unchanged, while "#9a" stays as it is.
    for (char* p = text; p[0] && p[1] && p[2]; ++p)
        if (p[0] == '#' && p[1] == '9' && p[2] >= '0' && p[2] <= '9') std::memset(p, ' ', 3);
}

// The callbacks are plain functions without an argument, so the chat they mean is the first one in
// the open-window stack. With no chat there, the click does nothing.
void ButtonOnTopMost(void (*action)(CChatWnd&)) {
    if (CChatWnd* w = CChatWnd::TopMost()) action(*w);
}

void OnAddFriend() { ButtonOnTopMost([](CChatWnd& w) { CFriendWnd::SendFriendAdd(w.m_partnerId); }); }
void OnTeam() { ButtonOnTopMost([](CChatWnd& w) { CFriendWnd::SendTeamInvite(w.m_partnerId); }); }
void OnMinimise() { ButtonOnTopMost([](CChatWnd& w) { w.Minimise(); }); }
void OnHistory() { ButtonOnTopMost([](CChatWnd& w) { w.ShowHistory(!w.m_historyShown); }); }
// Closing goes through Show(false) and OnShow to RemovePartnerChats, which queues the window; the
// object outlives this callback.
void OnClose() { ButtonOnTopMost([](CChatWnd& w) { w.Show(false); }); }
void OnSend() { CChatWnd::SendPrivateChatLine(); }
void OnRestore() {
    // Clears the new-mail mark along with the change of form, as the double click in OnLButtonDown
    // does; Restore alone leaves the mark set.
    ButtonOnTopMost([](CChatWnd& w) {
        w.Restore();
        w.m_newMail = 0;
    });
}

// The emote button: the chat line gives up the keyboard to this window's input box, and the
// chat side panel switches its emote picker.
void OnEmote() {
    ButtonOnTopMost([](CChatWnd& w) {
        if (g_winGame && g_winGame->m_chatEdit) g_winGame->m_chatEdit->m_focused = 0;
        SetInputFocus(w.m_input, 1);
        w.m_input->m_focused = 1;
        w.m_dirty = 1;
        if (g_winGame && g_winGame->m_othersWnd) g_winGame->m_othersWnd->ToggleEmotePicker();
    });
}

// Goes through CWidget because a void pointer may only be turned back into the type it was made
// from. It holds as long as the bars hand over their owner as a CWidget pointer.
CChatWnd* Self(void* window) { return static_cast<CChatWnd*>(static_cast<CWidget*>(window)); }

int MessageBarMoved(void* window, int position, int) {
    Self(window)->m_messageView->ScrollToLine(position);
    return 0;
}

int HistoryBarMoved(void* window, int position, int) {
    Self(window)->m_historyView->ScrollToLine(position);
    return 0;
}

int InputBarMoved(void* window, int position, int) {
    CMultiLineEdit* input = Self(window)->m_input;
    input->m_firstVisible = std::clamp(position, 0, std::max(0, input->m_lineCount - 1));
    return 0;
}

CScrollBar* MakeBar(CChatWnd* window, const int (&at)[3], UiAction moved) {
    auto* bar = new CScrollBar(window, at[0], at[1], 10, at[2], "menu/share/scroll.tca", kScrollVertical, nullptr);
    bar->SetChangeCallback(moved, 0);
    bar->SetCount(0);
    bar->SetPosition(0);
    return bar;
}

CTextBox* MakeView(CChatWnd* window, int x, int y, int w, int h) {
    auto* view = new CTextBox(window, x, y, w, h, EnsureEmoteIcons(), nullptr);
    view->SetCapacity(kViewLines, kViewBytes);
    view->m_colour = kWhite;
    return view;
}

void ResetBar(CScrollBar* bar) {
    bar->SetCount(0);
    bar->SetPosition(0);
}

// Takes one chat window off the game screen: out of the open-window stack and every pointer
// that names it, ready to be freed.
void Detach(CChatWnd* w) {
    // The flag is cleared directly, not through Show(false), whose OnShow would call
    // RemovePartnerChats again for the same partner.
    if (w->m_open) {
        w->m_open = 0;
        UpdateWindowStack(w);
    }
    if (g_winGame)
        for (int i = 0; i < g_winGame->m_openWindowCount && i < CWinGame::kOpenWindows; ++i)
            if (g_winGame->m_openWindows[i] == w) {
                // A window that was never shown through Show can still stand in the stack.
                std::copy(g_winGame->m_openWindows + i + 1, g_winGame->m_openWindows + g_winGame->m_openWindowCount,
                          g_winGame->m_openWindows + i);
                // The entries behind the window have moved down one place, so the last slot is now
                // a duplicate and is emptied. Stepping i back makes the loop look at the entry
                // that moved in: in {A, w, B}, B lands at index 1 and is examined next.
                g_winGame->m_openWindows[--g_winGame->m_openWindowCount] = nullptr;
                --i;
            }
    // A drag still in progress would otherwise go on using the window after it is freed.
    if (g_dragWindow == w) g_dragWindow = nullptr;
}

}  // namespace

// The constructor's arguments are not used; size and place come from the pictures through Reset.
// The extra packs stay open until the buttons and bars exist, because those name images under
// menu/others and menu/chatminwnd as well.
CChatWnd::CChatWnd(void*, int, int, int, int) {
    CWindowPacks packs("menu/chatwnd.dat");
    WFile::OpenDataFile("menu/chatminwnd.dat");
    WFile::OpenDataFile("menu/others.dat");
    LoadBackground("menu/chatwnd/back.tcb");
    m_historyBack.LoadTcb("menu/chatwnd/historyback.tcb");
    m_minimisedBack.LoadTcb("menu/chatminwnd/back.tcb");
    m_newMailBlink.LoadTca("menu/chatminwnd/havemail.tca");
    m_trackUp.LoadTcb("menu/others/up.tcb");
    m_trackMid.LoadTcb("menu/others/mid.tcb");
    m_trackDown.LoadTcb("menu/others/down.tcb");

    auto line = [](int n) { return LanguageLine(n); };
    struct Spec {
        int x, y;
        const char* image;
        int captionLine;   // -1: an icon button with a tooltip
        int tooltipLine;
        const char* tooltip;
        ButtonCallback onClick;
    };
    // The order of the rows is a contract: row i becomes m_allButtons[i], and UseButtonList picks
    // buttons from there by their Button value. A row moved without its enumerator would put the
    // wrong button in a form.
    const Spec specs[kButtons] = {
        {15, 213, "menu/chatwnd/addfriend.tca", -1, kLineAddFriend, nullptr, OnAddFriend},
        {40, 213, "menu/chatwnd/autoreply.tca", -1, kLineAutoReply, nullptr, ToggleAutoReplyWnd},
        {65, 213, "menu/chatwnd/team.tca", -1, kLineTeam, nullptr, OnTeam},
        {90, 213, "menu/others/blue/emote.tca", -1, -1, "Emotion Icon (alt+~)", OnEmote},
        {190, 18, "menu/chatminwnd/min.tca", -1, kLineMinimise, nullptr, OnMinimise},
        {22, 313, "menu/share/new_button.tca", kLineHistory, -1, nullptr, OnHistory},
        {140, 313, "menu/share/newbutton.tca", kLineClose, -1, nullptr, OnClose},
        {185, 313, "menu/share/newbutton.tca", kLineSend, -1, nullptr, OnSend},
        {107, 2, "menu/chatminwnd/revert.tca", -1, kLineRestore, nullptr, OnRestore},
        {kCloseFullX, kCloseFullY, "menu/share/close.tca", -1, kLineClose, nullptr, OnClose},
    };
    for (int i = 0; i < kButtons; ++i) {
        const Spec& s = specs[i];
        // A line number of -1 means no caption here and no tooltip below. A fixed tooltip text
        // wins over a tooltip line.
        const char* caption = s.captionLine >= 0 ? line(s.captionLine) : nullptr;
        const char* tooltip = s.tooltip ? s.tooltip : s.tooltipLine >= 0 ? line(s.tooltipLine) : nullptr;
        if (caption) {
            // The three captioned buttons use the smaller caption font.
            auto* b = new CImageButton(this, s.x, s.y, 0, 0, caption[0] ? caption : nullptr, "Arial", 700, 12, 6, 0, 0);
            b->SetImage(s.image);
            b->m_onClick = s.onClick;
            m_allButtons[i] = b;
        } else {
            m_allButtons[i] = AddButton(s.x, s.y, s.image, nullptr, s.onClick, tooltip);
        }
    }
    // Empties the shown list of whatever AddButton entered. m_allButtons keeps the ownership, and
    // UseButtonList fills the list for the current form.
    m_buttons.clear();

    // The views and the input box are created before the bars, whose callbacks use them without a
    // null check.
    m_messageView = MakeView(this, kMessageX, kMessageY, kMessageW, kMessageH);
    // Placed 16 pixels below the lower edge of the normal background, so it lies on the history
    // picture that Draw adds under the window.
    m_historyView = MakeView(this, kMessageX, m_background.m_height + 16, kHistoryW, kHistoryH);
    m_input = new CMultiLineEdit(this, kInputX, kInputY, kInputW, kInputH);
    m_input->m_textColour = kWhite;
    m_messageBar = MakeBar(this, kMessageBar, MessageBarMoved);
    m_inputBar = MakeBar(this, kInputBar, InputBarMoved);
    m_historyBar = MakeBar(this, kHistoryBar, HistoryBarMoved);
    WFile::CloseDataFile("menu/others.dat");
    WFile::CloseDataFile("menu/chatminwnd.dat");
    UseButtonList(true);
    Reset(0);
}

CChatWnd::~CChatWnd() {
    // The buttons are this window's, whichever list shows them.
    m_buttons.clear();
    // Empties the hover pointer if it names one of these buttons, so that no later mouse handling
    // reaches a deleted button.
    for (CImageButton*& b : m_allButtons) {
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    if (g_focusedInput == m_input) ClearInputFocus();
    delete m_messageView;
    delete m_historyView;
    delete m_input;
    delete m_messageBar;
    delete m_inputBar;
    delete m_historyBar;
}

// The form flags are set first because UseButtonList and SizeToForm must agree on the full form,
// and the size must be known before the window is centred. The partner becomes 0, so
// OpenPrivateChat fills in the partner after construction.
int CChatWnd::Reset(int) {
    m_fullForm = 1;
    m_historyShown = 0;
    m_newMail = 0;
    m_partnerId = 0;
    std::memset(m_partnerName, 0, sizeof m_partnerName);
    UseButtonList(true);
    SizeToForm();
    CentreInGameArea();
    m_messageView->Clear();
    m_input->Clear();
    m_historyView->Clear();
    for (CScrollBar* bar : {m_messageBar, m_inputBar, m_historyBar}) ResetBar(bar);
    return 1;
}

// Selects which buttons can be seen and pressed; none is created or deleted. The close button
// belongs to both forms at different places, so it is moved at each switch.
void CChatWnd::UseButtonList(bool full) {
    m_buttons.clear();
    if (full) {
        for (Button b : {kAutoReply, kHistory, kCloseText, kSend, kClose, kAddFriend, kTeam, kEmote, kMinimise})
            m_buttons.push_back(m_allButtons[b]);
        m_allButtons[kClose]->SetPosition(kCloseFullX, kCloseFullY);
    } else {
        m_buttons.push_back(m_allButtons[kRestore]);
        m_buttons.push_back(m_allButtons[kClose]);
        m_allButtons[kClose]->SetPosition(kCloseMinX, kCloseMinY);
    }
}

// Must follow each change of m_fullForm or m_historyShown, which it reads. The screen is 800 by
// 600: a window at y 300 that grows to a height of 500 would end at 800, so it moves up to y 100.
// One taller than the screen starts at 0.
void CChatWnd::SizeToForm() {
    if (m_fullForm) {
        m_width = m_background.m_width;
        m_height = m_background.m_height + (m_historyShown ? m_historyBack.m_height : 0);
    } else {
        m_width = m_minimisedBack.m_width;
        m_height = m_minimisedBack.m_height;
    }
    // Grown (the history shown), the window moves up as far as it must to stay whole on screen.
    if (m_y + m_height > 600) m_y = std::max(0, 600 - m_height);
    if (m_x + m_width > 800) m_x = std::max(0, 800 - m_width);
    m_dirty = 1;
}

void CChatWnd::OnShow(bool open) {
    m_input->Clear();
    ClearInputFocus();
    // This runs inside one of the window's own methods, so the window is queued for destruction
    // and not deleted here.
    if (!open) RemovePartnerChats(m_partnerId);
}

// False tells the caller that this window did not take the message, because it belongs to another
// partner or is not open. The history view gets the text even while it is hidden; the name is
// passed on but not shown.
bool CChatWnd::AddIncoming(int32_t id, const char* name, const char* text) {
    if (id != m_partnerId || !IsOpen()) return false;
    AddToMessages(id, name, text);
    AddToHistory(id, name, text);
    return true;
}

void CChatWnd::FollowView(CScrollBar* bar, const CTextBox* view) {
    // Counts the possible scroll positions and goes to the last. With 20 lines and 8 visible that
    // is 13; with 3 lines the sum is -4 and is raised to 1.
    const int n = std::max(1, view->GetLineCount() - view->m_visibleLines + 1);
    bar->SetCount(n);
    bar->SetPosition(n);
}

void CChatWnd::AddToView(CTextBox* view, CScrollBar* bar, int32_t id, const char* text) {
    // A text for another partner is dropped without a trace, so a caller that needs to know
    // compares the id itself, as AddIncoming does.
    if (id != m_partnerId) return;
    view->AddText(text ? text : "");
    view->AddText("\n");
    FollowView(bar, view);
    m_dirty = 1;
}

void CChatWnd::AddToMessages(int32_t id, const char*, const char* text) {
    AddToView(m_messageView, m_messageBar, id, text);
}

void CChatWnd::AddToHistory(int32_t id, const char*, const char* text) {
    AddToView(m_historyView, m_historyBar, id, text);
}

// Input that fits its box needs no scrolling and resets the bar to 0. Otherwise the count is one
// higher than FollowView would give: 10 lines with 4 visible make 8. InputBarMoved limits what the
// box does with such a position.
void CChatWnd::ScrollInputToEnd() {
    if (m_input->m_lineCount <= m_input->m_visibleLines) {
        ResetBar(m_inputBar);
        return;
    }
    const int n = m_input->m_lineCount - m_input->m_visibleLines + 2;
    m_inputBar->SetCount(n);
    m_inputBar->SetPosition(n);
}

void CChatWnd::Minimise() {
    m_fullForm = 0;
    UseButtonList(false);
    SizeToForm();
}

void CChatWnd::Restore() {
    m_fullForm = 1;
    UseButtonList(true);
    SizeToForm();
}

// The resize comes before the early return because hiding must shrink the window too. Showing
// rebuilds the view from the stored texts.
void CChatWnd::ShowHistory(bool on) {
    m_dirty = 1;
    m_historyShown = on ? 1 : 0;
    SizeToForm();
    if (!on) return;
    // Lines sent or received meanwhile were added to this view directly; without clearing it
    // first, those that are also stored would appear twice.
    m_historyView->Clear();
    if (CFriendWnd* friends = g_winGame ? g_winGame->m_friendWnd : nullptr) {
        // The friend's texts, then the stranger's, oldest first, each as it was stored.
        const CMessageQueue* contacts[2] = {friends->FriendAt(friends->FindFriend(m_partnerId)),
                                            friends->StrangerAt(friends->FindStranger(m_partnerId))};
        // A partner who is not a friend or not a stranger yields a null contact, which is skipped.
        for (const CMessageQueue* c : contacts)
            if (c)
                for (int i = 0; i < c->HistoryCount(); ++i) m_historyView->AddText(c->HistoryAt(i));
    }
    FollowView(m_historyBar, m_historyView);
}

// Walks the open-window stack from index 0, which counts as the front, and returns the first
// listed chat. The index is held below both the count and the array's size.
CChatWnd* CChatWnd::TopMost() {
    CWinGame* game = g_winGame;
    if (!game) return nullptr;
    for (int i = 0; i < game->m_openWindowCount && i < CWinGame::kOpenWindows; ++i)
        if (IsChatListed(game->m_openWindows[i])) return static_cast<CChatWnd*>(game->m_openWindows[i]);
    return nullptr;
}

void CChatWnd::SendPrivateChatLine() {
    CChatWnd* w = TopMost();
    // A negative partner or an empty input sends nothing and leaves the window as it is. Partner 0
    // passes this test: its line is shown in the views but not sent.
    if (!w || w->m_partnerId < 0 || !w->m_input->m_text[0]) return;
    if (g_winGame) g_winGame->m_savedKeyboardLayout = 0;   // one keyboard layout on this system

    char text[CMultiLineEdit::kTextSize];
    CopyTextCut(text, sizeof text, w->m_input->m_text);
    if (w->m_partnerId != 0) {
        // At most 256 bytes of the input, each line break written as '\' 'n': the escaped text
        // can be twice as long, and the line has room for all of it.
        char taken[kSendBytes + 1];
        CopyTextCut(taken, sizeof taken, text);
        std::string escaped;
        for (const char* p = taken; *p; ++p) {
            // Drops the first half of a CR LF pair so that the pair gives one escape and not two.
            // A CR or LF on its own gives one as well.
            if (*p == '\r' && p[1] == '\n') continue;
            if (*p == '\n' || *p == '\r')
                escaped += "\\n";
            else
                escaped += *p;
        }
        // The first 16 bytes hold "mail ", up to 10 digits and a blank; the id is positive here,
        // so there is no sign. The escaped text takes at most twice kSendBytes, and the last 16
        // hold CR, LF and the terminator.
        char line[16 + 2 * kSendBytes + 16];
        const int n = std::snprintf(line, sizeof line, "mail %d %s%c%c", w->m_partnerId, escaped.c_str(), 13, 10);
        // snprintf returns the length it needed, so a value not below the buffer size means a cut
        // line without its CR LF end. Such a line is not sent.
        if (n > 0 && static_cast<size_t>(n) < sizeof line) {
            SendCommand(line, n);
            if (g_winGame) g_winGame->RememberTellPartner(w->m_partnerId, w->m_partnerName);
        }
    }

    // sizeof does not evaluate its operand, so this is valid even when g_heroCharacter is null.
    // The name then stays empty.
    char name[sizeof g_heroCharacter->charname] = {};
    if (g_heroCharacter) CopyTextCut(name, sizeof name, g_heroCharacter->charname);
    BlankNineCodes(name);
    const std::tm t = LocalTime(WallTime());
    char heading[128];
    std::snprintf(heading, sizeof heading, "%s %04d-%02d-%02d %02d:%02d:%02d", name, t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    // Comes after the sending on purpose: the partner gets the codes as typed, and only the local
    // copy shown and stored below has them blanked.
    BlankNineCodes(text);

    for (CTextBox* view : {w->m_messageView, w->m_historyView}) {
        view->AddText(heading);
        view->AddText(text);
        view->AddText("\n");
    }
    if (CFriendWnd* friends = g_winGame ? g_winGame->m_friendWnd : nullptr) {
        // Heading and text are stored as one entry, since ShowHistory adds each stored entry as it
        // stands. An entry goes to the friend or stranger whose id matches; with no match the line
        // lives only in the views.
        const std::string stored = std::string(heading) + "\n" + text;
        for (CFriendEntry* e : friends->m_friends)
            if (e->m_contact.id == w->m_partnerId) e->PushHistory(stored.c_str());
        for (CStrangerEntry* e : friends->m_strangers)
            if (e->m_contact.id == w->m_partnerId) e->PushHistory(stored.c_str());
    }
    FollowView(w->m_messageBar, w->m_messageView);
    FollowView(w->m_historyBar, w->m_historyView);
    w->m_input->Clear();
    ResetBar(w->m_inputBar);
    w->m_dirty = 1;
}

// ---- input ----

int CChatWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_fullForm) {
        if (m_messageBar->OnLButtonDown(wParam, lParam) || m_inputBar->OnLButtonDown(wParam, lParam) ||
            (m_historyShown && m_historyBar->OnLButtonDown(wParam, lParam)))
            return 1;
        if (x >= kInputX && x < kInputX + kInputW && y >= kInputY && y < kInputY + kInputH) {
            // The keyboard layout saved when the box lost the focus would come back here; this
            // system has only one.
            ClearInputFocus();
            SetInputFocus(m_input, 1);
            m_input->m_focused = 1;
            m_dirty = 1;
            m_input->OnLButtonDown(x, y);
            return 1;
        }
    } else if (g_doubleClick) {
        Restore();
        m_newMail = 0;
        return 1;
    }
    BeginDrag();
    return 1;
}

int CChatWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // A button's action may close this window. The lines below still use its members, which works
    // because closing only queues the window.
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    if (m_fullForm) {
        // The bars get the release wherever the pointer is, so a thumb dragged off its bar is let
        // go too.
        m_messageBar->OnLButtonUp(wParam, lParam);
        m_inputBar->OnLButtonUp(wParam, lParam);
        if (m_historyShown) m_historyBar->OnLButtonUp(wParam, lParam);
    }
    return 1;
}

int CChatWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CGameWindow::OnMouseMove(wParam, lParam);
    if (m_fullForm) {
        m_messageBar->OnMouseMove(wParam, lParam);
        m_inputBar->OnMouseMove(wParam, lParam);
        if (m_historyShown) m_historyBar->OnMouseMove(wParam, lParam);
    }
    return 1;
}

// A right click closes the chat in either form, except on a button, where it is swallowed.
int CChatWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    if (g_winGame) g_winGame->m_savedKeyboardLayout = 0;   // one keyboard layout on this system
    Show(false);
    return 1;
}

// ---- drawing ----

void CChatWnd::DrawTrack(WCanvas& canvas, int x, int y, int pieces) {
    for (int i = 0; i < pieces; ++i) {
        // The first piece is the upper end, the last the lower end, and those between repeat the
        // middle. The message track's 23 pieces cover 138 pixels, from y 66 to 204.
        CPicture& piece = i == 0 ? m_trackUp : i == pieces - 1 ? m_trackDown : m_trackMid;
        if (!piece.m_data) continue;
        piece.m_sprite.SetUserData(255);
        canvas.SetPos(x, y + kTrackPiece * i).Draw(piece.m_sprite, kDrawOpaque);
    }
}

void CChatWnd::Draw(WCanvas& canvas) {
    const int saved = canvas.GetChange();
    // Marks the drawing below as changed when this window is dirty or the whole canvas is. The
    // caller's setting is put back at the end, also after the blinking bar has forced it to 1.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    CMainWindowText* text = MainWindowText();
    const int length = static_cast<int>(std::strlen(m_partnerName));
    if (m_fullForm) {
        char title[32];
        std::snprintf(title, sizeof title, "with %s", m_partnerName);
        // Centres by counting 7 pixels for each byte of the name: 10 bytes shift the start 35
        // pixels left of the middle. The fixed 9 is added after that, and "with " is not counted
        // in the length.
        if (text) text->DrawText(m_x + m_width / 2 - 7 * length / 2 + 9, m_y + 20, title, kWhite, 0, false);
        // What is drawn first stays in front: each bar before the track it lies on, so that its
        // thumb shows whole where the two overlap.
        m_messageBar->Draw(canvas, 0, 255);
        DrawTrack(canvas, m_x + kTrackX, m_y + kMessageTrackY, kMessageTrackPieces);
        m_inputBar->Draw(canvas, 0, 255);
        DrawTrack(canvas, m_x + kTrackX, m_y + kInputTrackY, kInputTrackPieces);
        if (m_historyShown) m_historyBar->Draw(canvas, 0, 255);
        DrawButtons(canvas);
        m_messageView->DrawAt(&canvas, m_x, m_y);
        m_input->DrawAt(canvas, m_x, m_y);
        if (m_historyShown) m_historyView->DrawAt(&canvas, m_x, m_y);
        // Drawn after the controls and texts for the same reason as the tracks: what comes later
        // lies behind. Moved to the front of the order, it would cover them.
        DrawBackground(canvas);
        if (m_historyShown && m_historyBack.m_data) {
            m_historyBack.m_sprite.SetUserData(255);
            canvas.SetPos(m_x + 2, m_y + m_background.m_height).Draw(m_historyBack.m_sprite, kDrawOpaque);
        }
    } else {
        if (text) text->DrawText(m_x - 7 * length / 2 + 72, m_y + 6, m_partnerName, kWhite, 0, false);
        DrawButtons(canvas);
        // Runs from 0 to 19: values 0 to 9 show the first frame, 10 to 19 the second. A picture
        // with a single frame stays on the first.
        g_blinkCounter = (g_blinkCounter + 1) % (2 * kBlinkHalfPeriod);
        if (m_newMail && m_newMailBlink.m_frames && m_newMailBlink.m_frameCount > 0) {
            const int frame = g_blinkCounter >= kBlinkHalfPeriod && m_newMailBlink.m_frameCount > 1 ? 1 : 0;
            // The blinking bar changes on its own: it is drawn as changed every time.
            canvas.SetChange(1);
            CPooledSprite& sprite = m_newMailBlink.m_frames[frame];
            sprite.SetUserData(255);
            canvas.SetPos(m_x, m_y).Draw(sprite, kDrawOpaque);
        } else if (m_minimisedBack.m_data) {
            m_minimisedBack.m_sprite.SetUserData(255);
            canvas.SetPos(m_x, m_y).Draw(m_minimisedBack.m_sprite, kDrawOpaque);
        }
    }
    m_dirty = 0;
    canvas.SetChange(saved);
}

// ---- the game screen's chat windows ----

CChatWnd* FindOpenPrivateChat(int32_t partnerId, bool minimisedOnly) {
    CWinGame* game = g_winGame;
    if (!game) return nullptr;
    for (int i = 0; i < game->m_openWindowCount && i < CWinGame::kOpenWindows; ++i) {
        CWidget* w = game->m_openWindows[i];
        if (!IsChatListed(w)) continue;
        auto* chat = static_cast<CChatWnd*>(w);
        if (chat->m_partnerId == partnerId && (!minimisedOnly || !chat->m_fullForm)) return chat;
    }
    return nullptr;
}

void ToggleAutoReplyWnd() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // Created at the first use and kept afterwards; later calls only show or hide it.
    if (!game->m_autoWnd) game->m_autoWnd = new CAutoWnd(g_hInstance, 0, 0, 0, 0);
    game->m_autoWnd->Show(!game->m_autoWnd->IsOpen());
}

CChatWnd* OpenPrivateChat(int32_t partnerId, const char* name, bool* created) {
    if (created) *created = false;
    if (!g_winGame) return nullptr;
    // An open chat with the partner is brought back and restored to its full form instead of
    // making a second one; *created then stays false.
    if (CChatWnd* open = FindOpenPrivateChat(partnerId)) {
        open->Show(true);
        if (!open->m_fullForm) open->Restore();
        return open;
    }
    auto* w = new CChatWnd(g_hInstance, 0, 0, 0, 0);
    w->m_partnerId = partnerId;
    // The title keeps 12 bytes of the name, never half a double-byte character.
    std::memset(w->m_partnerName, 0, sizeof w->m_partnerName);
    if (name) CopyTextCut(w->m_partnerName, sizeof w->m_partnerName, name);
    // Listed before it is shown, because IsChatListed knows a chat only from this list. Until then
    // TopMost and FindOpenPrivateChat would pass over it.
    g_winGame->m_privateChats.push_back(w);
    w->Show(true);
    if (created) *created = true;
    return w;
}

void RemovePartnerChats(int32_t partnerId) {
    if (!g_winGame) return;
    std::vector<CChatWnd*>& chats = g_winGame->m_privateChats;
    // The windows are gathered before RemovePrivateChat changes the list, since their addresses
    // are needed afterwards to detach and queue them.
    std::vector<CChatWnd*> leaving;
    for (CChatWnd* w : chats)
        if (w && w->m_partnerId == partnerId) leaving.push_back(w);
    g_winGame->RemovePrivateChat(partnerId);
    for (CChatWnd* w : leaving) {
        Detach(w);
        ClosedChats().push_back(w);
    }
}

// Finds the chat that owns this input box. An edit box that belongs to no open chat is ignored.
void ScrollChatInputToEnd(const CMultiLineEdit* edit) {
    CWinGame* game = g_winGame;
    if (!game || !edit) return;
    for (int i = 0; i < game->m_openWindowCount && i < CWinGame::kOpenWindows; ++i)
        if (IsChatListed(game->m_openWindows[i])) {
            auto* chat = static_cast<CChatWnd*>(game->m_openWindows[i]);
            if (chat->m_input == edit) {
                chat->ScrollInputToEnd();
                return;
            }
        }
}

// To be called where no method of a closed chat is still on the call stack. The queue is swapped
// out first, so anything queued during the deletions waits for the next call and does not disturb
// the loop.
void DestroyClosedChats() {
    std::vector<CChatWnd*> closed;
    closed.swap(ClosedChats());
    for (CChatWnd* w : closed) delete w;
}

// Empties the caller's list before deleting, so no lookup finds a window that is half gone. Unlike
// Detach it leaves the open-window stack alone, so the caller must not use the stack's entries for
// these windows afterwards. Chats already closed but still queued are freed last.
void DestroyAllChats(std::vector<CChatWnd*>& chats) {
    std::vector<CChatWnd*> listed;
    listed.swap(chats);
    for (CChatWnd* w : listed) {
        if (g_dragWindow == w) g_dragWindow = nullptr;
        delete w;
    }
    DestroyClosedChats();
}
