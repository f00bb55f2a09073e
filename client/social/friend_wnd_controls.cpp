// The friend panel's controls: its fourteen buttons and the button set of each page, the four
// popup menus, the mouse handling by page, opening with the friend refresh, and the friend
// profile in the hover box. The master, apprentices and fellows window hosts the panel: it
// draws these parts at its own place and hands the panel its mouse events.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/quest/help_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/chat_wnd.h"
#include "client/social/find_friend_wnd.h"
#include "client/social/find_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_draw.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/social/send_line.h"
#include "client/ui/button.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/game_window.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"

namespace {

// Image paths, relative to the game's data, used in the control table of MakeControls. The wide
// picture serves only the strangers tab.
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr const char* kWideButton = "menu/share/new_button.tca";
constexpr const char* kCloseButton = "menu/share/close.tca";
constexpr int kMenuItemHeight = 17;
constexpr int kProfileColumns = 25;
// Highest 1-based row index the hover box accepts. OnMouseMove and DrawHoverRow both test against
// it, so rows 0 to 49 can show a profile and row 50 and later show none.
constexpr int kHoverEntries = 50;

// The time of the last "friend refresh", one for the whole program.
uint32_t g_lastFriendRefresh = 0;

// The button callbacks are plain functions with no panel argument, so they find the panel through
// the game screen. The result is null when there is no game screen or it has no panel yet, and
// each caller has to test for that.
CFriendWnd* Panel() { return g_winGame ? g_winGame->m_friendWnd : nullptr; }

// The window is made on first use and stored in the game screen, so later calls toggle the same
// object instead of making another.
void ToggleFindFriendWnd() {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_findFriendWnd) game->m_findFriendWnd = new CFindFriendWnd(g_hInstance, 0, 0, 0, 0);
    game->m_findFriendWnd->Show(!game->m_findFriendWnd->IsOpen());
}

// ---- button actions ----

void OnFind() { ToggleFindWnd(0, true); }
void OnFind2() { ToggleFindWnd(1, true); }

// One callback serves both search buttons and decides by the page on show. On the strangers page
// it does nothing.
void OnSearch() {
    CFriendWnd* p = Panel();
    if (!p) return;
    if (p->m_page == CFriendWnd::kPageFriends)
        ToggleFindFriendWnd();
    else if (p->m_page == CFriendWnd::kPageBlacklist)
        ToggleFindWnd(1, false);
}

void OnChat() {
    if (CFriendWnd* p = Panel()) p->OpenFriendChat();
}

// Only sends the request. The entry and its row stay until RemoveFriend is called, so the vector
// and the list control are not touched here.
void OnRemove() {
    CFriendWnd* p = Panel();
    if (const CFriendEntry* e = p ? p->FriendAt(p->m_selectedFriend) : nullptr) SendSocialLine("friend - %d", e->m_contact.id);
}

// An offline friend is ignored without a notice, the same test as in MenuTeam.
void OnTeam() {
    CFriendWnd* p = Panel();
    const CFriendEntry* e = p ? p->FriendAt(p->m_selectedFriend) : nullptr;
    if (e && e->m_online) CFriendWnd::SendTeamInvite(e->m_contact.id);
}

void OnFriendsTab() {
    if (CFriendWnd* p = Panel()) {
        // SetPage does not store the page it is given, so m_page is set here as well. The list,
        // scroll bar, menus and selection are all picked by m_page, and setting only one of the
        // two would pair one page's buttons with another page's list.
        p->m_page = CFriendWnd::kPageFriends;
        p->SetPage(p->m_page);
    }
}

void OnStrangersTab() {
    if (CFriendWnd* p = Panel()) {
        p->m_page = CFriendWnd::kPageStrangers;
        p->SetPage(p->m_page);
    }
}

void OnClose() {
    if (CFriendWnd* p = Panel()) p->Show(false);
}

// The selected black-list entry, or null when nothing is selected (-1) or the index lies past the
// end of the vector. The panel still owns the entry, so the pointer must not be kept beyond the
// current action.
const ContactRecord* SelectedBlacklisted() {
    CFriendWnd* p = Panel();
    if (!p || p->m_selectedBlacklisted < 0 || static_cast<size_t>(p->m_selectedBlacklisted) >= p->m_blacklist.size())
        return nullptr;
    return p->m_blacklist[static_cast<size_t>(p->m_selectedBlacklisted)];
}

void OnBlackSearch() {
    if (const ContactRecord* e = SelectedBlacklisted()) SendSocialLine("black search %d %s", e->id, e->name);
}

void OnLook() {
    if (const ContactRecord* e = SelectedBlacklisted()) SendSocialLine("desc char %d", e->id);
}

void OnBefriend() {
    if (const ContactRecord* e = SelectedBlacklisted()) CFriendWnd::SendFriendAdd(e->id);
}

const char* Line(int n) { return LanguageLine(n); }

// The callback and its argument go into the slot at the current count before AddItem appends the
// text, so that item and callback share one index. On a full menu the item is dropped silently,
// which keeps the writes inside the arrays. An empty callback makes an item without an action of
// its own.
void AddMenuItem(CPopupMenu* menu, int line, PopupItemCallback callback) {
    if (menu->m_count >= CPopupMenu::kMaxItems) return;
    menu->m_callbacks[menu->m_count] = callback;
    menu->m_args[menu->m_count] = 0;
    menu->AddItem(DisplayText(const_cast<char*>(Line(line))), 0);
}

// A converted copy of a text (the display converters work in place).
std::string Converted(const char* text) {
    // The text is copied first so that the source, which may be a shared string, stays unchanged.
    // Anything past kTextSize - 1 bytes is cut.
    char buffer[CHoverBox::kTextSize];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    ConvertTextInPlace(buffer);
    return buffer;
}

}  // namespace

// ---- construction ----

void CFriendWnd::MakeControls() {
    // One row of the button table. Positions are relative to the panel; caption and tooltip are
    // language line numbers, and 0 means none.
    struct Spec {
        int x, y;
        const char* image;
        int caption, tooltip;
        ButtonCallback click;
    };
    // Indexed by the Button enum, so the rows must stay in the enum's order: row 4 is kChat, row 9
    // is kClose. A new button needs its enum value and its row at the same place, otherwise
    // pictures, captions and callbacks shift to the wrong buttons.
    const Spec specs[kButtons] = {
        {29, 355, kNewButton, 161, 162, OnFind},
        {29, 377, kNewButton, 180, 34, ToggleAutoReplyWnd},
        {81, 377, kNewButton, 160, 177, OnSearch},
        {81, 377, kNewButton, 178, 179, OnSearch},
        {81, 355, kNewButton, 181, 0, OnChat},
        {131, 377, kNewButton, 182, 0, OnRemove},
        {131, 355, kNewButton, 221, 0, OnTeam},
        {29, 329, kNewButton, 222, 0, OnFriendsTab},
        {85, 329, kWideButton, 183, 0, OnStrangersTab},
        {143, 14, kCloseButton, 0, 0, OnClose},
        {37, 335, kNewButton, 184, 0, OnBlackSearch},
        {115, 335, kNewButton, 185, 0, OnLook},
        {37, 360, kNewButton, 161, 0, OnFind2},
        {115, 360, kNewButton, 181, 0, OnBefriend},
    };
    for (int i = 0; i < kButtons; ++i) {
        const Spec& s = specs[i];
        // A line number of 0 and a language line that is empty both end up as a null caption for
        // the button.
        const char* caption = s.caption ? Line(s.caption) : nullptr;
        auto* b = new CImageButton(this, s.x, s.y, 0, 0, caption && caption[0] ? caption : nullptr, "Arial", 700, 13, 6,
                                   0, 0);
        b->SetImage(s.image);
        b->m_onClick = s.click;
        if (s.tooltip) b->SetTooltip(Line(s.tooltip));
        m_buttons[i] = b;
    }
    // The set after construction; the host installs page 0 or 2 before any input.
    const Button initial[] = {kFind, kAutoReply, kSearch, kChat, kRemove, kTeam, kFriendsTab, kStrangersTab, kClose};
    // These nine buttons fill m_buttonSet exactly (kMaxButtonSet is 9). The loop has no bounds
    // check, so a tenth would write past the array.
    m_buttonCount = 0;
    for (Button b : initial) m_buttonSet[m_buttonCount++] = m_buttons[b];

    // The loop runs over the addresses of the four members so that each receives its own new menu.
    for (CPopupMenu** menu : {&m_friendMenu, &m_emptyAreaMenu, &m_blacklistMenu, &m_strangerMenu}) {
        *menu = new CPopupMenu(this, 1);
        (*menu)->m_itemHeight = kMenuItemHeight;
    }
    // Must come after the loop above, because BuildMenus clears and fills all four menus without
    // testing for null.
    BuildMenus();
}

void CFriendWnd::BuildMenus() {
    RebuildFriendMenu();
    m_emptyAreaMenu->Clear();
    AddMenuItem(m_emptyAreaMenu, 162, PopupMethod<CFriendWnd, &CFriendWnd::MenuFind>());
    AddMenuItem(m_emptyAreaMenu, 18, {});
    m_blacklistMenu->Clear();
    AddMenuItem(m_blacklistMenu, 31, PopupMethod<CFriendWnd, &CFriendWnd::MenuUnblock>());
    AddMenuItem(m_blacklistMenu, 94, PopupMethod<CFriendWnd, &CFriendWnd::MenuBlacklistBefriend>());
    AddMenuItem(m_blacklistMenu, 18, {});
    m_strangerMenu->Clear();
    AddMenuItem(m_strangerMenu, 181, PopupMethod<CFriendWnd, &CFriendWnd::MenuStrangerChat>());
    AddMenuItem(m_strangerMenu, 94, PopupMethod<CFriendWnd, &CFriendWnd::MenuStrangerBefriend>());
    AddMenuItem(m_strangerMenu, 31, PopupMethod<CFriendWnd, &CFriendWnd::MenuStrangerRemove>());
    AddMenuItem(m_strangerMenu, 186, PopupMethod<CFriendWnd, &CFriendWnd::MenuStrangerTeam>());
    AddMenuItem(m_strangerMenu, 189, PopupMethod<CFriendWnd, &CFriendWnd::MenuStrangerBlacklist>());
    AddMenuItem(m_strangerMenu, 18, {});
}

void CFriendWnd::RebuildFriendMenu() {
    CPopupMenu* m = m_friendMenu;
    // This runs again at every opening of the menu. Without the clear the items would pile up
    // until AddMenuItem refuses more.
    m->Clear();
    AddMenuItem(m, 181, PopupMethod<CFriendWnd, &CFriendWnd::MenuChat>());
    AddMenuItem(m, 186, PopupMethod<CFriendWnd, &CFriendWnd::MenuTeam>());
    // Inviting into the organisation needs one the hero may manage.
    if (g_hero && g_heroCharacter && g_heroCharacter->m_groupLabel[0] && HeroMayManageGroup())
        AddMenuItem(m, 190, PopupMethod<CFriendWnd, &CFriendWnd::MenuOrgInvite>());
    AddMenuItem(m, 188, PopupMethod<CFriendWnd, &CFriendWnd::MenuInfo>());
    AddMenuItem(m, 189, PopupMethod<CFriendWnd, &CFriendWnd::MenuBlacklist>());
    AddMenuItem(m, 31, PopupMethod<CFriendWnd, &CFriendWnd::MenuRemove>());
    AddMenuItem(m, 18, {});
}

// ---- menu actions ----

void CFriendWnd::MenuChat(int) { OpenFriendChat(); }

void CFriendWnd::MenuTeam(int) {
    const CFriendEntry* e = FriendAt(m_selectedFriend);
    if (e && e->m_online) SendTeamInvite(e->m_contact.id);
}

void CFriendWnd::MenuOrgInvite(int) {
    if (const CFriendEntry* e = FriendAt(m_selectedFriend)) SendSocialLine("org invite %d", e->m_contact.id);
}

void CFriendWnd::MenuInfo(int) {
    if (const CFriendEntry* e = FriendAt(m_selectedFriend)) SendSocialLine("friend info %d", e->m_contact.id);
}

void CFriendWnd::MenuBlacklist(int) { RequestBlacklist(); }

// Sends the same request as the remove button; the row is not taken out here.
void CFriendWnd::MenuRemove(int) {
    if (const CFriendEntry* e = FriendAt(m_selectedFriend)) SendSocialLine("friend - %d", e->m_contact.id);
}

void CFriendWnd::MenuFind(int) { ToggleFindWnd(0, true); }

// SelectedBlacklisted looks at the game screen's panel, not at this object, so the black-list
// actions rely on the two being the same. The entry itself stays until RemoveBlacklisted is
// called.
void CFriendWnd::MenuUnblock(int) {
    if (const ContactRecord* e = SelectedBlacklisted()) SendSocialLine("black - %d", e->id);
}

void CFriendWnd::MenuBlacklistBefriend(int) {
    if (const ContactRecord* e = SelectedBlacklisted()) SendFriendAdd(e->id);
}

void CFriendWnd::MenuStrangerChat(int) { OpenStrangerChat(); }

void CFriendWnd::MenuStrangerBefriend(int) {
    if (const CStrangerEntry* e = StrangerAt(m_selectedStranger)) SendFriendAdd(e->m_contact.id);
}

// Unlike the removal of a friend, this sends nothing and takes the entry out at once. The lookup
// comes first so that RemoveStrangerAt gets an index only when an entry stands behind it.
void CFriendWnd::MenuStrangerRemove(int) {
    if (StrangerAt(m_selectedStranger)) RemoveStrangerAt(m_selectedStranger);
}

// There is no online test here, in contrast to the friend version.
void CFriendWnd::MenuStrangerTeam(int) {
    if (const CStrangerEntry* e = StrangerAt(m_selectedStranger)) SendTeamInvite(e->m_contact.id);
}

void CFriendWnd::MenuStrangerBlacklist(int) { BlacklistSelectedStranger(); }

// ---- pages ----

void CFriendWnd::SetPage(int page) {
    for (CPopupMenu* menu : {m_friendMenu, m_emptyAreaMenu, m_blacklistMenu, m_strangerMenu})
        if (menu) menu->m_open = 0;
    // The set is rebuilt from empty. Buttons left out are neither drawn nor hit by the mouse,
    // since DrawParts and ButtonAt go only through the first m_buttonCount entries.
    m_buttonCount = 0;
    if (page == kPageBlacklist) {
        for (Button b : {kBlackSearch, kLook, kFind2, kBefriend}) {
            // The befriend button is shown but disabled on this page; the other three are enabled.
            m_buttons[b]->SetEnabled(b != kBefriend);
            m_buttonSet[m_buttonCount++] = m_buttons[b];
        }
        return;
    }
    for (Button b : {kFind, kAutoReply, kSearch, kChat, kRemove, kTeam, kFriendsTab}) {
        // The friends and strangers pages share these seven buttons. On the friends page all are
        // enabled; on the strangers page only the friends tab is, so the others are drawn but
        // disabled.
        m_buttons[b]->SetEnabled(page == kPageFriends || b == kFriendsTab);
        m_buttonSet[m_buttonCount++] = m_buttons[b];
    }
    if (page == kPageFriends) m_buttons[kFind]->SetTooltip(Line(162));
}

// Takes a point relative to the panel and returns the first button of the installed set that holds
// it. Buttons of other pages lie close to these places, for example kFind at 29, 355 and kFind2 at
// 37, 360, so searching the whole m_buttons array would find the wrong one. A disabled button is
// returned too.
CImageButton* CFriendWnd::ButtonAt(int x, int y) const {
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttonSet[i] && m_buttonSet[i]->Contains(x, y)) return m_buttonSet[i];
    return nullptr;
}

CPopupMenu* const* CFriendWnd::PageMenus(int* count) const {
    // The array is static and shared by all calls, so the returned pointer is good only until the
    // next call. Use it at once, and only up to the count: on the pages with one menu the second
    // slot may still hold a menu from an earlier call.
    static CPopupMenu* menus[2];
    if (m_page == kPageFriends) {
        menus[0] = m_friendMenu;
        menus[1] = m_emptyAreaMenu;
        *count = 2;
    } else {
        menus[0] = m_page == kPageStrangers ? m_strangerMenu : m_blacklistMenu;
        *count = 1;
    }
    return menus;
}

void CFriendWnd::OpenMenuAt(CPopupMenu* menu, int x, int y) {
    // The menu takes the place of the profile shown for the row: the box would cover its items.
    if (g_winGame && g_winGame->m_hoverBox) g_winGame->m_hoverBox->Clear();
    // The menu's hover area is the whole panel rectangle in screen coordinates, set anew at each
    // opening because the host may have moved the panel.
    menu->SetHoverArea(m_x, m_y, m_width, m_height);
    master_sys::OpenMenuInGameArea(*menu, x, y);
    // The pointer is on the menu's corner: no item is under it yet.
    menu->OnMouseMove(this, x | (y << 16));
}

// ---- opening ----

void CFriendWnd::ResetRefreshClock() { g_lastFriendRefresh = 0; }

void CFriendWnd::Show(bool open) {
    const uint32_t now = timeGetTime();
    // The subtraction is unsigned, so it stays right when the millisecond clock wraps: with a last
    // time of 0xFFFFF000 and a present time of 0x00002000 the difference is 0x3000, or 12288 ms,
    // and the request goes out. A panel that is already open sends nothing, and exactly 10000 ms
    // is still too early.
    if (open && !m_open && now - g_lastFriendRefresh > kRefreshInterval) {
        g_lastFriendRefresh = now;
        SendSocialLine("friend refresh");
    }
    m_open = open ? 1 : 0;
    // Called after m_open is set, so that a hook asking IsOpen gets the new state. The hook is
    // optional.
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    if (!open) ClearInputFocus();
    m_dirty = 1;
    if (open) DialogPlaySound(kWindowOpenSound);
}

// ---- mouse ----

int CFriendWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    int menuCount = 0;
    // The press is offered to the menus, then the list, the scroll bar and the buttons, and the
    // first taker ends it. Menus come first because an open one can lie over the other controls.
    CPopupMenu* const* menus = PageMenus(&menuCount);
    for (int i = 0; i < menuCount; ++i) {
        // The menu runs the item under the pointer it saw last: show it this one first.
        if (menus[i]->IsOpen()) menus[i]->OnMouseMove(this, int(lParam));
        if (menus[i]->Click(this, int(lParam))) return 1;
    }
    if (PageList()->ClickRow(wParam, lParam)) {
        // The selection is copied from the list before the double-click test, because the chat
        // openers work on the selected entry and would otherwise open the previous one.
        PageSelection() = PageList()->GetSelected();
        if (g_doubleClick && m_page == kPageFriends) OpenFriendChat();
        if (g_doubleClick && m_page == kPageStrangers) OpenStrangerChat();
        return 1;
    }
    if (PageBar()->OnLButtonDown(wParam, lParam)) return 1;
    // Mouse points are screen points while button places are relative to the panel, so the panel's
    // position is taken off. With the panel at 100, 50 a press at 129, 405 becomes 29, 355, the
    // corner of kFind.
    if (CImageButton* b = ButtonAt(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        CGameWindow::PressButton(b, wParam, lParam);
        return 1;
    }
    return 0;
}

int CFriendWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // The scroll bar hears of the release wherever the pointer is, even when it has left the bar.
    // The button under the pointer is told as well, and the release always counts as handled.
    PageBar()->OnLButtonUp(wParam, lParam);
    if (CImageButton* b = ButtonAt(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) b->OnRelease(wParam, lParam);
    return 1;
}

int CFriendWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    // The box is reset before anything else sees the move, so a row's profile has to be set again
    // on each move. A move taken by a menu or the scroll bar returns before that happens.
    if (box) box->ResetAt(this, int(lParam));
    CGameWindow::CancelCursorModeUnlessKept();
    int menuCount = 0;
    CPopupMenu* const* menus = PageMenus(&menuCount);
    for (int i = 0; i < menuCount; ++i)
        if (menus[i]->OnMouseMove(this, int(lParam)) > 0) return 1;
    if (m_page == kPageFriends) {
        // The friends page asks the bar before the rows and lets a hovered row fall through to the
        // buttons. The other pages have no profile to show, so there a hovered row ends the move.
        if (m_friendsBar->OnMouseMove(wParam, lParam)) return 1;
        // The hovered row names its friend's profile; the move goes on to the buttons.
        if (m_friendsList->HoverRow(wParam, lParam) && box) {
            const int row = m_friendsList->GetHovered();
            if (row >= 0 && row < kHoverEntries) {
                // The box counts rows from 1, and DrawHoverRow takes the 1 off again: row 0 is
                // stored as 1. The owner is set along with it, since DrawHoverRow refuses a box
                // that belongs to another window.
                box->m_index = row + 1;
                box->m_owner = this;
                // Screen y of the hovered row's top edge, allowing for scrolling. With the panel
                // at y 50, row 5 hovered, row 3 on top and rows 18 high it is 50 + 87 + 2 * 18 =
                // 173.
                const int y = m_y + kListY + (row - m_friendsList->GetTopRow()) * m_friendsList->GetRowHeight();
                box->SetAnchor(y, y, m_x - 40, 1);
            }
        }
    } else {
        if (PageList()->HoverRow(wParam, lParam)) return 1;
        if (PageBar()->OnMouseMove(wParam, lParam)) return 1;
    }
    if (CImageButton* b = ButtonAt(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        CGameWindow::HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    return 0;
}

// Any page value other than friends or strangers falls to the black list, here and in PageBar and
// PageSelection. The three must choose alike, or a click in one list would change the selection of
// another.
CListBox* CFriendWnd::PageList() const {
    return m_page == kPageFriends ? m_friendsList : m_page == kPageStrangers ? m_strangersList : m_blacklistList;
}

CScrollBar* CFriendWnd::PageBar() const {
    return m_page == kPageFriends ? m_friendsBar : m_page == kPageStrangers ? m_strangersBar : m_blacklistBar;
}

// Returns a reference so that the mouse handlers can assign to the right member directly.
int32_t& CFriendWnd::PageSelection() {
    return m_page == kPageFriends ? m_selectedFriend : m_page == kPageStrangers ? m_selectedStranger : m_selectedBlacklisted;
}

bool CFriendWnd::InList(LPARAM lParam) const {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    // The right and bottom edges are outside: relative x runs from 28 to 169 and y from 87 to 320.
    return x >= kListX && x < kListX + kListW && y >= kListY && y < kListY + kListH;
}

int CFriendWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (InList(lParam)) {
        // The row under the point is selected; a hovered row opens its menu, and on the friends
        // page the area below the rows opens the empty-area menu.
        CListBox* list = PageList();
        // The hover is refreshed at this very point, because GetHovered below decides between the
        // row menu and the empty area and could otherwise answer for an earlier mouse position.
        list->RightClickRow(wParam, lParam);
        list->HoverRow(wParam, lParam);
        PageSelection() = list->GetSelected();
        const bool onRow = list->GetHovered() >= 0;
        if (m_page == kPageFriends) {
            // Refilled just before opening, because the organisation item depends on the hero's
            // group and rights at this moment.
            if (onRow) RebuildFriendMenu();
            OpenMenuAt(onRow ? m_friendMenu : m_emptyAreaMenu, x, y);
        } else if (onRow) {
            OpenMenuAt(m_page == kPageStrangers ? m_strangerMenu : m_blacklistMenu, x, y);
        }
        return 1;
    }
    // A right click on a button is swallowed. Anywhere else outside the list it closes the panel
    // and returns 0, so the caller sees it as not handled.
    if (ButtonAt(x - m_x, y - m_y)) return 1;
    Show(false);
    return 0;
}

// ---- drawing for the host ----

void CFriendWnd::DrawParts(WCanvas& canvas, int alpha) {
    int menuCount = 0;
    CPopupMenu* const* menus = PageMenus(&menuCount);
    for (int i = 0; i < menuCount; ++i) menus[i]->Draw(canvas);
    PageList()->Draw(canvas, 0, alpha);
    PageBar()->Draw(canvas, 0, alpha);
    // Buttons keep places relative to the panel, so the panel's position is passed with each draw.
    for (int i = 0; i < m_buttonCount; ++i) m_buttonSet[i]->Draw(canvas, m_x, m_y, alpha);
}

// ---- the friend profile ----

std::string CFriendWnd::ProfileText(const CFriendEntry& e) {
    // "Boy" for 1; 0 and 2 read as "Girl".
    const char* sex = e.m_sex == 1 ? "Boy" : "Girl";
    char head[CHoverBox::kTextSize];
    char tail[CHoverBox::kTextSize];
    std::snprintf(head, sizeof head, "ID: %d\n%s: ", e.m_contact.id, Line(490));
    // snprintf returns the length the full text would need, which can exceed the buffer. The test
    // on n below therefore has to come before the append: without it tail + n could point past the
    // end and sizeof tail - n would wrap to a huge size.
    int n = std::snprintf(tail, sizeof tail, "\n%s: %s\n%s: %d\n%s: %s\n%s: %s\n", Line(172), sex, Line(174),
                          int(e.m_level), Line(208), e.m_firstText, Line(223), e.m_secondText);
    if (e.m_infoB >= 1 && n > 0 && static_cast<size_t>(n) < sizeof tail)
        std::snprintf(tail + n, sizeof tail - size_t(n), "%s: %d/%d\n%s: %s\n", Line(902), e.m_infoA, e.m_infoB, Line(523),
                      e.m_infoText);
    // The name goes in as it is, after the conversion: never read as a format.
    std::string text = Converted(head) + e.m_contact.name + Converted(tail);
    // Head and tail each fit the buffer size on their own, but joined with the name they can
    // exceed it. One byte is kept free for the terminator.
    if (text.size() >= CHoverBox::kTextSize) {
        // Cut to the box's text, never inside a double-byte character.
        text.resize(CHoverBox::kTextSize - 1);
        CutHalfCharacter(text.data());
        // CutHalfCharacter works on the characters in place and cannot change the string's own
        // length, so the length is set again from the terminator.
        text.resize(std::strlen(text.c_str()));
    }
    return text;
}

bool CFriendWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CWinGame* game = g_winGame;
    CFriendWnd* panel = game ? game->m_friendWnd : nullptr;
    // The box is shared, so it is drawn here only if this panel claimed it and the host is on its
    // friends page. Returning false means that nothing was drawn.
    if (!panel || box.m_owner != panel) return false;
    const CMasterSysFriendWnd* host = game->m_masterSysFriendWnd;
    if (!host || host->m_page != CMasterSysFriendWnd::kFriendsPage) return false;
    if (box.m_index < 1 || box.m_index > kHoverEntries) return false;
    // The friend is looked up afresh at drawing time. The list may have changed since the mouse
    // move, and a row without an entry then draws nothing.
    const CFriendEntry* e = panel->FriendAt(box.m_index - 1);
    if (!e) return false;
    const std::string text = ProfileText(*e);
    box.DrawColumnBox(target, text.c_str(), kProfileColumns);
    return true;
}

void CFriendWnd::OpenHelp() {
    // Indexed by m_page, so the order must follow the page constants: friends, strangers, black
    // list. The range test on m_page below protects this access.
    static constexpr struct { const char* topic; int title; } kTopics[] = {
        {"help\\0025.dat", 222}, {"help\\0026.dat", 183}, {"help\\0027.dat", 189}};
    CWinGame* game = g_winGame;
    if (!game || m_page < kPageFriends || m_page > kPageBlacklist) return;
    if (!game->m_helpWnd) game->m_helpWnd = new CHelpWnd(g_hInstance, 0, 0, 0, 0);
    game->m_helpWnd->ShowTopic(kTopics[m_page].topic, LanguageLine(kTopics[m_page].title));
    game->m_helpWnd->Show(true);
}
