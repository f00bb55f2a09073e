/*
 * Runs a three-tab social panel whose first page lists the hero's master and either apprentices or
 * fellows, and whose other two pages lend their space to the friend panel. Choosing a list empties
 * it and sends a text command; the records that come back refill it one entry at a time through
 * OnData. Mouse handlers offer each event to the popup menu, tab strip, list or friend panel
 * before the buttons, and both hit tests and drawing use the button table of the current page.
 * Page, list kind and the two list views are shared by all of these, so a change of page must also
 * rebuild the button table.
 */
#include "client/social/master_sys_friend_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/mastersys.dat";
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr int kWhite = 0xFFFFFF, kOffline = 0xA0A0A0, kTabColour = 0xFFB63C, kTabCurrent = 0xFFFF8E;
constexpr WPixel kSelectionPixel = 0xEC48, kHoverPixel = 0xD680;
constexpr int kBarW = 146, kBarH = 16;
// The list area and the tab strip, window coordinates (edges included).
constexpr int kListLeft = 22, kListRight = 168, kListTop = 147, kListBottom = 317;
// The strip is 29 to 163 with both edges counted, 135 pixels, which is exactly three tabs of 45.
constexpr int kTabLeft = 29, kTabRight = 163, kTabTop = 46, kTabBottom = 63, kTabWidth = 45;
constexpr int kTextWidth = 160;
constexpr int kMaxStars = 5;
constexpr int kFriendPanelAlpha = 140;
// Record fields, from the sub-type byte.
constexpr size_t kEntryOnlineAt = 1, kEntryIdAt = 2, kEntryNameAt = 6;
// The fields lie back to back: a 4-byte id at 1, single bytes at 5 and 6, a 2-byte score at 7 and
// the name from 9.
constexpr size_t kMasterIdAt = 1, kMasterOnlineAt = 5, kMasterStarsAt = 6, kMasterScoreAt = 7, kMasterNameAt = 9;
// One byte less than the name arrays, so a name copied into a zeroed array keeps its closing NUL.
constexpr size_t kNameBytes = 19;

// The button callbacks take no argument, so they find the window through the game object; null
// means there is nothing to act on.
CMasterSysFriendWnd* Self() { return g_winGame ? g_winGame->m_masterSysFriendWnd : nullptr; }
CFriendWnd* FriendPanel() { return g_winGame ? g_winGame->m_friendWnd : nullptr; }

void SetCursorMode(int mode) {
    if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(mode, nullptr);
}

void OnClose() {
    if (CMasterSysFriendWnd* w = Self()) w->Show(false);
}
void OnApprentices() {
    if (CMasterSysFriendWnd* w = Self()) w->RequestList(CMasterSysFriendWnd::kApprentices);
}
void OnFellows() {
    if (CMasterSysFriendWnd* w = Self()) w->RequestList(CMasterSysFriendWnd::kFellows);
}
// The command goes out only from the master page and with a master known, whatever state the
// button is in.
void OnDissolveMaster() {
    CMasterSysFriendWnd* w = Self();
    if (w && w->m_page == CMasterSysFriendWnd::kMasterPage && w->m_master.id != 0)
        SendSocialLine("teacher dissolve_shifu %d", w->m_master.id);
}
// Nothing is sent yet: this only arms the cursor, and FinishCursorMode sends the request once a
// player has been clicked.
void OnTakeApprentice() { SetCursorMode(CMasterSysFriendWnd::kModeTakeApprentice); }
void OnFindMaster() { SetCursorMode(CMasterSysFriendWnd::kModeFindMaster); }
void OnDissolveApprentice() {
    CMasterSysFriendWnd* w = Self();
    if (!w || w->m_page != CMasterSysFriendWnd::kMasterPage || w->m_listKind != CMasterSysFriendWnd::kApprentices) return;
    // The selection is -1 when nothing is chosen and is checked against the list's size, so the id
    // is read from an entry that exists.
    const int row = w->ShownView().selected;
    if (row >= 0 && size_t(row) < w->m_apprentices.size())
        SendSocialLine("teacher dissolve_tudi %d", w->m_apprentices[size_t(row)].id);
}
void OnIncome() { SendSocialLine("teacher income"); }

int FellowsMoved(void* window, int position, int);
int ApprenticesMoved(void* window, int position, int);

// Shared by both bars; kind picks the list and its view, which have the same index as the bar.
int BarMoved(void* window, int kind, int position) {
    // The void pointer is read back as a CWidget first and only then cast down to the window. A
    // direct cast from void to the derived type would be wrong if the base did not lie at its
    // start.
    auto* w = static_cast<CMasterSysFriendWnd*>(static_cast<CWidget*>(window));
    const auto& list = kind == CMasterSysFriendWnd::kApprentices ? w->m_apprentices : w->m_fellows;
    // Only a list longer than the page scrolls.
    if (list.size() >= size_t(CMasterSysFriendWnd::kVisibleRows + 1)) w->m_views[kind].top = position;
    return 0;
}
int FellowsMoved(void* window, int position, int) { return BarMoved(window, CMasterSysFriendWnd::kFellows, position); }
int ApprenticesMoved(void* window, int position, int) { return BarMoved(window, CMasterSysFriendWnd::kApprentices, position); }

using master_sys::DrawPicture;
using master_sys::Shown;

}  // namespace

CMasterSysFriendWnd::CMasterSysFriendWnd(void*, int, int, int, int) {
    CWinGame* game = g_winGame;
    // The friend panel has to exist before SetX and SetY below, since they pass this window's
    // position on to it.
    if (game && !game->m_friendWnd) game->m_friendWnd = new CFriendWnd(g_hInstance, 0, 0, 0, 0);
    {
        // The pack object lives for this block only, so everything that loads art from the pack
        // belongs inside it.
        CWindowPacks packs(kPack);
        for (int p = 0; p < kPages; ++p) {
            char path[64];
            std::snprintf(path, sizeof path, "menu/mastersys/masterandfriend/back%d.tcb", p);
            m_backs[p].LoadTcb(path);
        }
        m_star.LoadTcb("menu/mastersys/star.tcb");
        // The first page's background gives the size for all pages, and SetX below needs that
        // width to place the panel against the right edge.
        m_width = m_backs[0].m_width;
        m_height = m_backs[0].m_height;
        m_buttonIds[kClose] = AddButton(143, 14, "menu/share/close.tca", nullptr, OnClose);
        m_buttonIds[kApprenticesButton] = AddButton(20, 332, kNewButton, LanguageLine(407), OnApprentices);
        m_buttonIds[kFellowsButton] = AddButton(80, 332, kNewButton, LanguageLine(408), OnFellows);
        m_buttonIds[kDissolveMaster] = AddButton(140, 332, kNewButton, LanguageLine(409), OnDissolveMaster);
        m_buttonIds[kTakeApprentice] = AddButton(20, 356, kNewButton, LanguageLine(410), OnTakeApprentice);
        m_buttonIds[kFindMaster] = AddButton(80, 356, kNewButton, LanguageLine(282), OnFindMaster);
        m_buttonIds[kDissolveApprentice] = AddButton(140, 356, kNewButton, LanguageLine(286), OnDissolveApprentice);
        m_buttonIds[kIncome] = AddButton(71, 380, "menu/share/new_button.tca", LanguageLine(411), OnIncome);
        m_bars[kFellows] = new CScrollBar(this, 175, 140, 10, 184, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_bars[kApprentices] = new CScrollBar(this, 175, 140, 10, 184, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_bars[kFellows]->SetChangeCallback(FellowsMoved, 0);
        m_bars[kApprentices]->SetChangeCallback(ApprenticesMoved, 0);
        m_menu = new CPopupMenu(this, 1);
        m_menu->m_itemHeight = 17;
    }
    m_selectionBar.Create(kBarW, kBarH);
    m_selectionBar.Clear(kSelectionPixel);
    m_hoverBar.Create(kBarW, kBarH);
    m_hoverBar.Clear(kHoverPixel);
    SetX(kGameAreaWidth - m_width);
    SetY(kTopY);
    m_buttonIds[kDissolveApprentice]->SetEnabled(false);
    // Reset uses the menu and the dissolve button, so it can run only after both have been
    // created. The table is built last, from the finished button array.
    Reset(0);
    RebuildButtonTable();
}

// Only the menu and the two bars are deleted here; the buttons belong to m_buttons, and the friend
// panel is held by the game object.
CMasterSysFriendWnd::~CMasterSysFriendWnd() {
    delete m_menu;
    delete m_bars[kFellows];
    delete m_bars[kApprentices];
}

void CMasterSysFriendWnd::SetX(int x) {
    CGameWindow::SetX(x);
    if (CFriendWnd* f = FriendPanel()) f->SetX(x);
}

void CMasterSysFriendWnd::SetY(int y) {
    CGameWindow::SetY(y);
    if (CFriendWnd* f = FriendPanel()) f->SetY(y);
}

// Clears m_open directly instead of going through Show. The current page and the kind of list are
// kept; the lists are emptied by RequestList.
int CMasterSysFriendWnd::Reset(int) {
    m_open = 0;
    m_menu->Clear();
    m_master = MasterRecord{};
    m_buttonIds[kDissolveMaster]->SetEnabled(false);
    return 1;
}

// ---- records ----

void CMasterSysFriendWnd::OnData(const CRecordReader& data) {
    const int subType = data.U8(0);
    if (subType == 13) {
        // Starting from an empty record zeroes the name first, so a shorter name leaves no tail of
        // the previous one.
        m_master = MasterRecord{};
        m_master.id = data.I32(kMasterIdAt);
        m_master.online = data.U8(kMasterOnlineAt);
        m_master.stars = data.U8(kMasterStarsAt);
        m_master.score = data.I16(kMasterScoreAt);
        data.CopyBytes(kMasterNameAt, m_master.name, kNameBytes);
        // An id of 0 means no master, and then there is nothing to dissolve.
        m_buttonIds[kDissolveMaster]->SetEnabled(m_master.id != 0);
        m_dirty = 1;
        return;
    }
    if (subType != 11 && subType != 12) return;
    // The kind indexes the bars and views too, so a record updates its own list even while the
    // other one is shown.
    const int kind = subType == 11 ? kApprentices : kFellows;
    std::vector<Entry>& list = kind == kApprentices ? m_apprentices : m_fellows;
    const int32_t id = data.I32(kEntryIdAt);
    // The selection stays with its entry when the offline ones move behind: a dissolve names
    // the apprentice the player chose.
    ListView& view = m_views[kind];
    // The id is remembered rather than the index, because the partition below can move the entry.
    // 0 stands for no selection.
    const int32_t chosen = view.selected >= 0 && size_t(view.selected) < list.size() ? list[size_t(view.selected)].id : 0;
    // A known id is updated in place, so a repeated record changes the online state and name
    // without adding a second row.
    auto found = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
    if (found == list.end()) {
        list.emplace_back();
        // emplace_back may move the vector's storage, so the iterator is taken again.
        found = list.end() - 1;
        found->id = id;
        if (list.size() > size_t(kVisibleRows)) {
            // The bar counts top positions, not entries: with 12 entries and 11 visible rows it
            // gets 12 - 10 = 2, for tops 0 and 1. The view's top is set back to 0 together with
            // the bar so that the two agree.
            m_bars[kind]->SetCount(int(list.size()) - (kVisibleRows - 1));
            m_bars[kind]->SetPosition(0);
            m_views[kind].top = 0;
        }
    }
    found->online = data.U8(kEntryOnlineAt);
    std::memset(found->name, 0, sizeof found->name);
    data.CopyBytes(kEntryNameAt, found->name, kNameBytes);
    // Offline entries go behind the others, each group in its order.
    std::stable_partition(list.begin(), list.end(), [](const Entry& e) { return e.online != 0; });
    // If A is selected in A, B, C and goes offline, the order becomes B, C, A and the selection
    // moves from 0 to 2.
    if (chosen != 0)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == chosen) view.selected = int(i);
    m_dirty = 1;
}

// ---- pages and lists ----

void CMasterSysFriendWnd::RequestList(int kind) {
    m_listKind = kind == kApprentices ? kApprentices : kFellows;
    ShownList().clear();
    ShownView() = ListView{};
    m_bars[m_listKind]->SetCount(0);
    m_bars[m_listKind]->SetPosition(0);
    SendSocialLine(m_listKind == kApprentices ? "teacher mytudi" : "teacher mytongmen");
    m_buttonIds[kDissolveApprentice]->SetEnabled(m_listKind == kApprentices);
    m_dirty = 1;
}

// Does nothing on the master page, which the friend panel has no part in.
void CMasterSysFriendWnd::ApplyFriendPage() {
    CFriendWnd* f = FriendPanel();
    if (!f || m_page == kMasterPage) return;
    f->m_page = m_page == kFriendsPage ? CFriendWnd::kPageFriends : CFriendWnd::kPageBlacklist;
    f->SetPage(f->m_page);
}

void CMasterSysFriendWnd::SelectPage(int page) {
    if (page < 0 || page >= kPages || page == m_page) return;
    m_page = page;
    // An open row menu belongs to the page being left, so it is closed with the switch.
    m_menu->m_open = 0;
    if (page == kMasterPage)
        RequestList(m_listKind);
    else
        ApplyFriendPage();
    RebuildButtonTable();
    m_dirty = 1;
}

// The table borrows its pointers from m_buttonIds. Buttons left out of it are neither drawn nor
// clickable, so pages 1 and 2 keep just the close button. On the master page the two dissolve
// buttons are also brought in line with the current master and list kind.
void CMasterSysFriendWnd::RebuildButtonTable() {
    m_table.clear();
    if (m_page != kMasterPage) {
        m_table.push_back(m_buttonIds[kClose]);
        return;
    }
    m_table.assign(std::begin(m_buttonIds), std::end(m_buttonIds));
    m_buttonIds[kDissolveMaster]->SetEnabled(m_master.id != 0);
    m_buttonIds[kDissolveApprentice]->SetEnabled(m_listKind == kApprentices);
}

// The friend panel is set to the current tab on each opening, since its own page may differ by
// then.
void CMasterSysFriendWnd::OnShow(bool open) {
    if (!open) return;
    ApplyFriendPage();
    RebuildButtonTable();
}

// On success the cursor goes back to mode 0, so one click makes one request; with any other mode
// the cursor is left alone and the caller can handle the click itself.
bool CMasterSysFriendWnd::FinishCursorMode(int mode, int32_t realId) {
    if (mode == kModeFindMaster)
        SendSocialLine("teacher baishi %d", realId);
    else if (mode == kModeTakeApprentice)
        SendSocialLine("teacher shoutu %d", realId);
    else
        return false;
    SetCursorMode(0);
    return true;
}

// ---- the row menu ----

void CMasterSysFriendWnd::OpenMenu(const Entry& entry, int x, int y) {
    // A copy, not a reference: records can reorder the list, or a new request can empty it, while
    // the menu is open. The menu callbacks read this copy and skip an id of 0.
    m_menuEntry = entry;
    m_menu->Clear();
    using master_sys::AddMenuLine;
    AddMenuLine(*m_menu, 181, PopupMethod<CMasterSysFriendWnd, &CMasterSysFriendWnd::MenuChat>());
    AddMenuLine(*m_menu, 186, PopupMethod<CMasterSysFriendWnd, &CMasterSysFriendWnd::MenuTeam>());
    AddMenuLine(*m_menu, 841, PopupMethod<CMasterSysFriendWnd, &CMasterSysFriendWnd::MenuFriend>());
    AddMenuLine(*m_menu, 298, PopupMethod<CMasterSysFriendWnd, &CMasterSysFriendWnd::MenuBlacklist>());
    AddMenuLine(*m_menu, 18, {});
    master_sys::OpenMenuOver(*m_menu, *this, x, y);
}

void CMasterSysFriendWnd::MenuChat(int) {
    if (m_menuEntry.id != 0) ChatWithListedPlayer(m_menuEntry.id, m_menuEntry.name, false);
}
void CMasterSysFriendWnd::MenuTeam(int) {
    if (m_menuEntry.id != 0) SendSocialLine("team + %d", m_menuEntry.id);
}
void CMasterSysFriendWnd::MenuFriend(int) {
    if (m_menuEntry.id != 0) SendSocialLine("friend + %d", m_menuEntry.id);
}
void CMasterSysFriendWnd::MenuBlacklist(int) {
    if (m_menuEntry.id != 0) SendSocialLine("black + %d %s", m_menuEntry.id, m_menuEntry.name);
}

// ---- mouse ----

CImageButton* CMasterSysFriendWnd::TableButtonAt(int x, int y) const {
    for (CImageButton* b : m_table)
        if (b->Contains(x, y)) return b;
    return nullptr;
}

// With top 3 and y 180 the row is 3 + 33 / 16 = 5. The lowest point, 317, gives 170 / 16 = 10, the
// last of the 11 visible rows. The result is an index into the list, not a position on the page.
int CMasterSysFriendWnd::RowAt(int x, int y) {
    if (x < kListLeft || x > kListRight || y < kListTop || y > kListBottom) return -2;
    const int row = ShownView().top + (y - kListTop) / kRowHeight;
    return row < int(ShownList().size()) ? row : -1;
}

int CMasterSysFriendWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_menu->IsOpen()) {
        // The menu is told the pointer's position before the click, so the click is judged at this
        // point and not at that of an earlier move. A click it does not take goes on to the
        // window.
        m_menu->OnMouseMove(this, int(lParam));
        if (m_menu->Click(this, int(lParam))) return 1;
    }
    if (x >= kTabLeft && x <= kTabRight && y >= kTabTop && y <= kTabBottom) {
        // x = 100 gives 71 / 45 = 1, the friends tab. The min keeps the page valid should the
        // strip be made wider than its tabs.
        SelectPage(std::min((x - kTabLeft) / kTabWidth, kPages - 1));
        return 1;
    }
    if (m_page == kMasterPage) {
        if (m_bars[m_listKind]->OnLButtonDown(wParam, lParam)) return 1;
        const int row = RowAt(x, y);
        if (row != -2) {
            // A click in the area below the last entry gives -1 and so clears the selection; only
            // -2 lets the click go on to the buttons.
            ShownView().selected = row;
            m_dirty = 1;
            return 1;
        }
    } else if (CFriendWnd* f = FriendPanel(); f && f->OnLButtonDown(wParam, lParam)) {
        return 1;
    }
    if (CImageButton* b = TableButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    // Reached only when no control took the click, so the panel can be dragged by any free spot.
    BeginDrag();
    return 0;
}

// The bar or the friend panel hears of the release wherever the pointer is, so a drag that began
// there can end outside it. Of the buttons, only the one under the pointer is told.
int CMasterSysFriendWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (m_page == kMasterPage)
        m_bars[m_listKind]->OnLButtonUp(wParam, lParam);
    else if (CFriendWnd* f = FriendPanel())
        f->OnButtonUp(wParam, lParam);
    if (CImageButton* b = TableButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    return 1;
}

int CMasterSysFriendWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_menu->OnMouseMove(this, int(lParam)) > 0) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_page == kMasterPage) {
        CancelCursorModeUnlessKept();
        if (m_bars[m_listKind]->OnMouseMove(wParam, lParam)) return 1;
        const int row = RowAt(x, y);
        // Hover is kept as a place on the visible page, unlike the selection, which is a list
        // index: with top 3, row 5 is stored as 2. Draw relies on this difference.
        const int hovered = row >= 0 ? row - ShownView().top : -1;
        if (hovered != ShownView().hovered) {
            ShownView().hovered = hovered;
            m_dirty = 1;
        }
    } else if (CFriendWnd* f = FriendPanel(); f && f->OnMouseMove(wParam, lParam)) {
        return 1;
    }
    if (CImageButton* b = TableButtonAt(x, y)) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

// A right click selects the row as a left click does, then opens the menu for an entry other than
// the hero. On empty list space it just clears the selection, on a button it does nothing, and
// anywhere else not taken by the friend panel it closes the window.
int CMasterSysFriendWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_page == kMasterPage) {
        const int row = RowAt(x, y);
        if (row != -2) {
            ShownView().selected = row;
            m_dirty = 1;
            const bool own = row >= 0 && g_heroCharacter && ShownList()[size_t(row)].id == g_heroCharacter->real_id;
            // The menu is placed with the message's own mouse coordinates, not the window-local
            // ones used to find the row.
            if (row >= 0 && !own) OpenMenu(ShownList()[size_t(row)], MouseX(lParam), MouseY(lParam));
            return 1;
        }
    } else if (CFriendWnd* f = FriendPanel(); f && f->OnRButtonDown(wParam, lParam)) {
        return 1;
    }
    if (TableButtonAt(x, y)) return 1;
    Show(false);
    m_dirty = 0;
    return 1;
}

// ---- drawing ----

void CMasterSysFriendWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) {
        const char* tabs[kPages] = {"M/A", Shown(222), Shown(413)};
        const int tabX[kPages] = {37, 78, 134};
        for (int p = 0; p < kPages; ++p)
            text->DrawText(m_x + tabX[p], m_y + 49, tabs[p], p == m_page ? kTabCurrent : kTabColour, 0, false);
    }
    m_menu->Draw(canvas);
    CImageButton* shownButton = m_buttonIds[m_listKind == kApprentices ? kApprenticesButton : kFellowsButton];
    if (m_page == kMasterPage) {
        if (text) {
            char line[128];
            if (m_master.id != 0) {
                std::snprintf(line, sizeof line, "%s: %s", Shown(442), m_master.name);
                text->DrawText(m_x + 22, m_y + 75, line, kWhite, kTextWidth, false);
                std::snprintf(line, sizeof line, "%s ", Shown(80));
                text->DrawText(m_x + 22, m_y + 91, line, kWhite, kTextWidth, false);
                std::snprintf(line, sizeof line, "%s: %d", Shown(421), m_master.score);
                text->DrawText(m_x + 22, m_y + 107, line, kWhite, kTextWidth, false);
            } else {
                text->DrawText(m_x + 22, m_y + 75, Shown(441), kWhite, kTextWidth, false);
            }
        }
        // Without a master the count is 0, and a larger value from the record is cut to five
        // stars.
        for (int s = 0; s < std::min(m_master.id != 0 ? m_master.stars : 0, kMaxStars); ++s)
            DrawPicture(canvas, m_star, m_x + 85 + s * m_star.m_width, m_y + 91);
        m_bars[m_listKind]->Draw(canvas, 0, 255);
        const std::vector<Entry>& list = ShownList();
        const ListView& view = ShownView();
        for (int k = 0; k < kVisibleRows && size_t(view.top + k) < list.size(); ++k) {
            const Entry& e = list[size_t(view.top + k)];
            if (text) text->DrawText(m_x + 22, m_y + 147 + kRowHeight * k, e.name, e.online ? kWhite : kOffline, kTextWidth, false);
        }
        // A selection scrolled out of the page is not drawn. With top 3 and selection 5 the bar
        // lies at 144 + 16 * 2 = 176, three pixels above the top of that row's name.
        if (view.selected >= view.top && view.selected < view.top + kVisibleRows)
            canvas.SetPos(m_x + 22, m_y + 144 + kRowHeight * (view.selected - view.top)).Draw(m_selectionBar, kDrawOpaque);
        if (view.hovered >= 0)
            canvas.SetPos(m_x + 22, m_y + 144 + kRowHeight * view.hovered).Draw(m_hoverBar, kDrawOpaque);
        // The button of the shown list is drawn pressed to mark the choice. Its real state is put
        // back at once so that mouse handling is unaffected, and the loop below skips it to avoid
        // drawing it twice.
        const int saved = shownButton->m_state;
        shownButton->m_state = kButtonPressed;
        shownButton->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
        shownButton->m_state = saved;
    } else if (CFriendWnd* f = FriendPanel()) {
        f->DrawParts(canvas, kFriendPanelAlpha);
    }
    for (CImageButton* b : m_table)
        if (m_page != kMasterPage || b != shownButton) b->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    const int saved = canvas.GetChange();
    // The change flag is raised for the background only when this window is dirty or the whole
    // canvas has changed. The caller's value is restored afterwards, so windows drawn later are
    // not affected.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    DrawPicture(canvas, m_backs[m_page], m_x, m_y);
    canvas.SetChange(saved);
}
