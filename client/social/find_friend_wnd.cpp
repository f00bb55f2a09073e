/*
 * Lists the friends that pass up to three filters: sex, a text and a level. The menus only store
 * an item number and the level stays in its edit box; nothing is matched until Search reads all
 * three and walks the friend panel's entries. Each hit goes into m_results and the list in the
 * same step, so entry n belongs to row n and the two must be cleared together. The scroll bar
 * drives the list's top row through ResultBarMoved. Closing or resetting the window drops filters
 * and results.
 */
#include "client/social/find_friend_wnd.h"

#include <cstdlib>
#include <cstring>

#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"

namespace {

constexpr const char* kPack = "menu/findfriend.dat";
constexpr int kWhite = 0xFFFFFF, kListColour = 0x29AA31, kSelectionColour = 0xEF8B45;
constexpr int kLevelX = 71, kLevelY = 112, kLevelW = 72, kLevelH = 10;
// The position in the table is the filter's value: 0 switches the filter off, while 1 and 2 are
// compared with a friend's m_sex.
constexpr int kSexLines[CFindFriendWnd::kSexItems] = {165, 503, 504};
// Here the position only picks a line, whose text is then compared with the friend's own.
constexpr int kTextLines[CFindFriendWnd::kTextItems] = {165, 166, 167, 168, 169, 170};

CFindFriendWnd* Self() { return g_winGame ? g_winGame->m_findFriendWnd : nullptr; }

void OnSearch() {
    if (CFindFriendWnd* w = Self()) w->Search();
}
void OnClose() {
    if (CFindFriendWnd* w = Self()) w->Show(false);
}
void OnSexMenu() {
    if (CFindFriendWnd* w = Self(); w && w->m_sexMenu) {
        // Set at each opening, because the window may have been dragged since the last one.
        w->m_sexMenu->SetHoverArea(w->m_x, w->m_y, w->m_width, w->m_height);
        w->m_sexMenu->OpenAt(w->m_x + 73, w->m_y + 74);
    }
}
void OnTextMenu() {
    if (CFindFriendWnd* w = Self(); w && w->m_textMenu) {
        w->m_textMenu->SetHoverArea(w->m_x, w->m_y, w->m_width, w->m_height);
        w->m_textMenu->OpenAt(w->m_x + 73, w->m_y + 100);
    }
}

int ResultBarMoved(void* window, int position, int) {
    // The pointer is taken as a CWidget before the cast down, so it has to have been stored as
    // one; casting straight from void could give a wrong address.
    auto* w = static_cast<CFindFriendWnd*>(static_cast<CWidget*>(window));
    if (w->m_resultList) w->m_resultList->SetTopRow(position);
    return 0;
}

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

}  // namespace

int CFindFriendWnd::SexLine(int item) { return item >= 0 && item < kSexItems ? kSexLines[item] : kSexLines[0]; }
int CFindFriendWnd::TextLine(int item) { return item >= 0 && item < kTextItems ? kTextLines[item] : kTextLines[0]; }

CFindFriendWnd::CFindFriendWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/findfriend/back.tcb");
        m_sexButton = AddButton(154, 56, "menu/share/down.tca", nullptr, OnSexMenu);
        m_textButton = AddButton(154, 84, "menu/share/down.tca", nullptr, OnTextMenu);
        m_searchButton = AddButton(70, 299, "menu/share/newbutton.tca", LanguageLine(160), OnSearch);
        m_closeButton = AddButton(141, 18, "menu/share/close.tca", nullptr, OnClose);
        m_levelBox = new CEditBox(this, kLevelX, kLevelY, kLevelW, kLevelH, 0);
        m_levelBox->SetNumeric(1);
        m_levelBox->m_textColour = kWhite;
        m_resultList = new CListBox(this, 28, 141, 143, 143, nullptr, 0);
        m_resultList->m_textColour = kListColour;
        m_resultList->SetSelectionColor(kSelectionColour, 0);
        m_resultBar = new CScrollBar(this, 179, 138, 7, 145, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_resultBar->SetChangeCallback(ResultBarMoved, 0);
        m_sexMenu = new CPopupMenu(this, 1);
        m_textMenu = new CPopupMenu(this, 1);
        auto fill = [](CPopupMenu* menu, const int* lines, int count, PopupItemCallback callback) {
            menu->m_itemHeight = 17;
            for (int i = 0; i < count; ++i) {
                // m_count is the index of the item about to be added, so callback and argument
                // must be stored before AddItem. The argument i comes back to the setter as the
                // filter's value.
                menu->m_callbacks[menu->m_count] = callback;
                menu->m_args[menu->m_count] = i;
                menu->AddItem(Shown(lines[i]), 0);
            }
        };
        fill(m_sexMenu, kSexLines, kSexItems, PopupMethod<CFindFriendWnd, &CFindFriendWnd::SetSexFilter>());
        fill(m_textMenu, kTextLines, kTextItems, PopupMethod<CFindFriendWnd, &CFindFriendWnd::SetTextFilter>());
    }
    // Reset clears the box, list and bar without testing them, so it can run only once they exist.
    Reset(0);
}

CFindFriendWnd::~CFindFriendWnd() {
    if (g_focusedInput == m_levelBox) ClearInputFocus();
    delete m_levelBox;
    delete m_resultList;
    delete m_resultBar;
    delete m_sexMenu;
    delete m_textMenu;
}

int CFindFriendWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((kGameAreaHeight - m_height) / 2);
    ClearFilters();
    return 1;
}

void CFindFriendWnd::ClearFilters() {
    m_sexFilter = 0;
    m_textFilter = 0;
    m_levelBox->Clear();
    ClearResults();
}

void CFindFriendWnd::ClearResults() {
    m_results.clear();
    m_resultList->Clear();
    m_resultBar->SetCount(0);
    m_resultBar->SetPosition(0);
}

void CFindFriendWnd::SetSexFilter(int item) {
    if (item >= 0 && item < kSexItems) m_sexFilter = item;
    m_dirty = 1;
}

void CFindFriendWnd::SetTextFilter(int item) {
    if (item >= 0 && item < kTextItems) m_textFilter = item;
    m_dirty = 1;
}

void CFindFriendWnd::OnShow(bool open) {
    if (open) return;
    if (g_focusedInput == m_levelBox) ClearInputFocus();
    m_levelBox->m_focused = 0;
    ClearFilters();
}

void CFindFriendWnd::Search() {
    // A search keeps its filters and replaces the results.
    const int sex = m_sexFilter, text = m_textFilter;
    // An empty box gives -1, which switches the level filter off. With 20 typed, a friend of level
    // 20 is left out and one of level 21 is listed.
    const int minimum = m_levelBox->m_text[0] ? std::atoi(m_levelBox->m_text) : -1;
    ClearResults();
    ClearInputFocus();
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_masterSysFriendWnd) game->m_masterSysFriendWnd = new CMasterSysFriendWnd(g_hInstance, 0, 0, 0, 0);
    const CFriendWnd* panel = game->m_friendWnd;
    if (!panel) return;
    // The language line itself is compared, not its Shown form, so a friend's text must match it
    // byte for byte.
    const char* wanted = text ? LanguageLine(TextLine(text)) : nullptr;
    // Every friend is visited, the best placed first; the panel's special entry (id 0) stands
    // for no friend and is left out.
    for (const CFriendEntry* e : panel->m_friends) {
        if (e->m_contact.id == 0) continue;
        if (sex != 0 && sex != e->m_sex) continue;
        if (wanted && std::strcmp(e->m_firstText, wanted) != 0) continue;
        if (minimum != -1 && minimum >= e->m_level) continue;
        m_results.push_back({e->m_contact.id, e->m_contact.name});
        m_resultList->AddRow(e->m_contact.name);
    }
    // One bar position for each first row that still fills the list.
    const int rows = m_resultList->GetRowCount(), visible = m_resultList->GetVisibleRows();
    m_resultBar->SetCount(rows > visible ? rows - visible + 1 : 0);
    m_dirty = 1;
}

bool CFindFriendWnd::InLevelBox(int x, int y) const {
    // The borders do not count: x runs from 72 to 142 and y from 113 to 121.
    return x > kLevelX && x < kLevelX + kLevelW && y > kLevelY && y < kLevelY + kLevelH;
}

int CFindFriendWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    for (CPopupMenu* menu : {m_sexMenu, m_textMenu}) {
        // An open menu is given the click's position as a mouse move first, then the click. Menus
        // come before all else because they can lie over the list and buttons.
        if (menu->IsOpen()) menu->OnMouseMove(this, int(lParam));
        if (menu->Click(this, int(lParam))) return 1;
    }
    if (m_resultBar->OnLButtonDown(wParam, lParam)) return 1;
    if (m_resultList->ClickRow(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (InLevelBox(x, y)) {
        ClearInputFocus();
        SetInputFocus(m_levelBox, 0);
        m_levelBox->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
        return 1;
    }
    BeginDrag();
    return 1;
}

int CFindFriendWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // A release that is not over a button goes to the list as a click of its own.
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam)))
        b->OnRelease(wParam, lParam);
    else
        m_resultList->ClickRow(wParam, lParam);
    return 1;
}

int CFindFriendWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    // A menu that takes the move ends the handling, so nothing beneath it reacts to the mouse.
    for (CPopupMenu* menu : {m_sexMenu, m_textMenu})
        if (menu->OnMouseMove(this, int(lParam)) > 0) return 1;
    if (m_resultBar->OnMouseMove(wParam, lParam)) return 1;
    if (m_resultList->HoverRow(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

int CFindFriendWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    // Taken here, because a right click that the list does not want closes the window.
    if (InLevelBox(LocalX(lParam), LocalY(lParam))) return 1;
    if (!m_resultList->RightClickRow(wParam, lParam)) Show(false);
    return 1;
}

void CFindFriendWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) {
        text->DrawPlainText(m_x + 68, m_y + 17, LanguageLine(171), kWhite);
        text->DrawTextWrapped(m_x + 28, m_y + 58, LanguageLine(172), kWhite, 0, false, false, false, nullptr);
        text->DrawTextWrapped(m_x + 28, m_y + 85, LanguageLine(208), kWhite, 0, false, false, false, nullptr);
        text->DrawTextWrapped(m_x + 28, m_y + 109, LanguageLine(174), kWhite, 0, false, false, false, nullptr);
    }
    m_sexMenu->Draw(canvas);
    m_textMenu->Draw(canvas);
    DrawButtons(canvas);
    m_levelBox->DrawAt(canvas, m_x, m_y, 0);
    m_resultList->Draw(canvas, 0, 255);
    m_resultBar->Draw(canvas, 0, 255);
    if (text) {
        const char* sex = Shown(SexLine(m_sexFilter));
        // Centres the text in 54 pixels from 72, at 7 pixels a byte: 4 bytes take 28, so it starts
        // 13 further right, at 85.
        text->DrawText(m_x + 72 + (54 - 7 * int(std::strlen(sex))) / 2, m_y + 57, sex, kWhite, 0, false);
        const char* kind = Shown(TextLine(m_textFilter));
        text->DrawText(m_x + 72 + (54 - 7 * int(std::strlen(kind))) / 2, m_y + 83, kind, kWhite, 0, false);
    }
    // The back picture comes last, after all that lies on it.
    DrawBackground(canvas);
}
