/*
 * Keeps a table of organisations, draws a scrolled part of it and lets the player sort it, pick a
 * row and ask to join. OnData fills m_entries from single records, Sort rearranges that same
 * array, and DrawTexts and OnLButtonDown both turn rows into pixels starting from m_topRow, so
 * their geometry has to agree. The buttons call plain functions that look the window up through
 * g_winGame, while the scroll bar gets the window pointer and writes m_topRow. Join uses
 * m_selected, a row number that is -1 while nothing is picked.
 */
#include "client/social/check_org_state_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/send_line.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr WPixel kSelectionPixel = 0xEC48;
constexpr int kSelectionWidth = 361;
constexpr uint8_t kEntryTag = 'a';
// This bit is set in every negative quotient OnData can get and in no positive one: the largest
// 32-bit age, 2147483647 seconds, is 3550 weeks, below 4096.
constexpr int32_t kWeeksOutOfRange = 0x1000;
// The seven states in their sort order; a state name that starts with none of them counts as
// the first.
constexpr const char* kStates[] = {"\xD1\xE0", "\xB3\xFE", "\xC7\xD8", "\xCE\xBA", "\xD5\xD4", "\xBA\xAB", "\xC6\xEB"};
// "week"
constexpr char kWeekWord[] = "\xD6\xDC";

CCheckOrgStateWnd* Self() { return g_winGame ? g_winGame->m_checkOrgStateWnd : nullptr; }

// The button callback takes no argument, so the sort kind is a template parameter and each header
// button gets its own function.
template <int Kind>
void OnSort() {
    if (CCheckOrgStateWnd* w = Self()) w->Sort(Kind);
}
void OnClose() {
    if (CCheckOrgStateWnd* w = Self()) w->Show(false);
}
void OnJoin() {
    if (CCheckOrgStateWnd* w = Self()) w->Join();
}
// The void pointer is turned back into CWidget* before the downcast, because a base class may sit
// at another address than the whole window.
int BarMoved(void* window, int position, int) {
    static_cast<CCheckOrgStateWnd*>(static_cast<CWidget*>(window))->m_topRow = position;
    return 0;
}

const char* Line(int n) { return LanguageLine(n); }

// Only the first two bytes are compared, so what follows them in the four-byte state has no effect
// on the order.
int StateIndex(const char* state) {
    for (int i = 0; i < int(std::size(kStates)); ++i)
        if (std::memcmp(state, kStates[i], 2) == 0) return i;
    return 0;
}

// The sort key and tie-break of an entry, each widened so that the comparison is exact.
void Keys(const CCheckOrgStateWnd::Entry& e, int kind, int64_t* key, int64_t* tie) {
    switch (kind) {
        // The cast makes the figure unsigned for sorting: a stored -1 counts as 65535 and comes
        // before 5 in the descending order.
        case CCheckOrgStateWnd::kSortB: *key = uint16_t(e.valueB), *tie = e.valueA; break;
        case CCheckOrgStateWnd::kSortState: *key = StateIndex(e.state), *tie = e.valueA; break;
        case CCheckOrgStateWnd::kSortA: *key = e.valueA, *tie = e.weeks; break;
        default: *key = e.weeks, *tie = e.valueA; break;
    }
}

}  // namespace

CCheckOrgStateWnd::CCheckOrgStateWnd(void*, int, int, int, int) {
    // The empty parentheses zero all entries, so every id starts as 0, which ListedCount takes as
    // the end of the list.
    m_entries = new Entry[kEntries]();
    {
        CWindowPacks packs("menu/checkorgstate.dat");
        LoadBackground("menu/checkorgstate/back.tcb");
        AddButton(382, 12, "menu/checkorgstate/close.tca", nullptr, OnClose,
                  DisplayText(const_cast<char*>(Line(19))));
        AddButton(227, 48, "menu/share/newbutton.tca", Line(507), OnSort<kSortB>);
        AddButton(275, 48, "menu/share/newbutton.tca", Line(507), OnSort<kSortState>);
        AddButton(324, 48, "menu/share/newbutton.tca", Line(888), OnSort<kSortA>);
        AddButton(371, 48, "menu/share/newbutton.tca", Line(67), OnSort<kSortWeeks>);
        AddButton(355, 315, "menu/share/new_button.tca", Line(68), OnJoin);
        m_bar = new CScrollBar(this, 415, 74, 10, 228, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_bar->SetChangeCallback(BarMoved, 0);
    }
    m_selectionBar.Create(kSelectionWidth, kRowHeight - 2);
    m_selectionBar.Clear(kSelectionPixel);
    CentreInGameArea();
    Reset(0);
}

CCheckOrgStateWnd::~CCheckOrgStateWnd() {
    delete m_bar;
    delete[] m_entries;
}

// Entries and m_count stay, so the list received so far survives a reset; only the open flag, the
// selection and the scroll row start over.
int CCheckOrgStateWnd::Reset(int) {
    m_open = 0;
    m_selected = -1;
    m_topRow = 0;
    return 1;
}

// Opening and closing both drop the selection, so Join does nothing until a row is clicked in the
// newly opened window.
void CCheckOrgStateWnd::OnShow(bool) { m_selected = -1; }

int CCheckOrgStateWnd::ListedCount() const {
    int n = 0;
    while (n < m_count && m_entries[n].id != 0) ++n;
    return n;
}

// A known id is overwritten in its row even when the table is full; a new id is appended, or
// dropped once 200 are held. Nothing is re-sorted here, so after a sort new entries still land at
// the end.
void CCheckOrgStateWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) != kEntryTag) return;
    const int32_t id = data.I32(1);
    Entry* e = nullptr;
    for (int i = 0; i < m_count && !e; ++i)
        if (m_entries[i].id == id) e = &m_entries[i];
    if (!e) {
        if (m_count >= kEntries) return;
        e = &m_entries[m_count++];
    }
    *e = Entry{};
    e->id = id;
    e->valueA = data.I32(5);
    e->valueB = data.I16(9);
    const int32_t weeks = data.I32(11) / kSecondsPerWeek;
    // An age of 1209600 seconds gives 2 weeks. An age of -604800 gives -1, which has the tested
    // bit set and is stored as 0.
    e->weeks = (weeks & kWeeksOutOfRange) ? 0 : weeks;
    // The copies fill all but the last byte of each array. The entry was cleared just before, so
    // that byte is the NUL that ends a full-length text.
    data.CopyBytes(15, e->state, 4);
    data.CopyBytes(19, e->name, 12);
    data.CopyBytes(31, e->text, 12);
    m_bar->SetCount(std::max(ListedCount() - 5, 0));
    m_dirty = 1;
}

// Passes repeat until one makes no swap. Equal pairs are left alone, which keeps their order and
// lets the loop end. By value A, two entries with 5 are ordered by weeks, so 9 weeks moves ahead
// of 2.
void CCheckOrgStateWnd::Sort(int kind) {
    const int n = ListedCount();
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            int64_t k0, t0, k1, t1;
            Keys(m_entries[i], kind, &k0, &t0);
            Keys(m_entries[i + 1], kind, &k1, &t1);
            if (k0 < k1 || (k0 == k1 && t0 < t1)) {
                std::swap(m_entries[i], m_entries[i + 1]);
                swapped = true;
            }
        }
    }
    m_dirty = 1;
}

void CCheckOrgStateWnd::Join() {
    if (m_selected < 0 || m_selected >= m_count) return;
    // The id goes out in hexadecimal without a prefix: 255 is sent as "talk ff# join".
    SendSocialLine("talk %x# join", unsigned(m_entries[m_selected].id));
}

int CCheckOrgStateWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_bar->OnLButtonDown(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (x >= 16 && x <= 375 && y >= kRowsTop && y <= 284) {
        // With m_topRow at 5, a click at y 111 gives 5 + 36 / 18 = row 7. The lowest accepted y,
        // 284, gives 209 / 18 = 11, the twelfth visible row.
        const int row = m_topRow + (y - kRowsTop) / kRowHeight;
        // A row with a negative id is listed and drawn but cannot be selected, since only ids
        // above 0 pass.
        if (row >= 0 && row < m_count && m_entries[row].id > 0) {
            m_selected = row;
            m_dirty = 1;
            return 1;
        }
    }
    return CGameWindow::OnLButtonDown(wParam, lParam);
}

int CCheckOrgStateWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    m_dirty = 1;
    m_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CCheckOrgStateWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // The bar sees the move first; when it takes it, for instance while being dragged, the buttons
    // get no hover handling.
    if (m_bar->OnMouseMove(wParam, lParam)) {
        m_dirty = 1;
        return 1;
    }
    HoverButtonUnderMouse(wParam, lParam);
    return 1;
}

int CCheckOrgStateWnd::OnKeyDown(int, LPARAM) { return 1; }

void CCheckOrgStateWnd::DrawTexts(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) text->DrawText(m_x + 145, m_y + 18, DisplayText(const_cast<char*>(Line(70))), kWhite, 0, false);
    m_bar->Draw(canvas, 0, 255);
    if (!text) return;
    text->DrawText(m_x + 42, m_y + 52, Line(223), kWhite, 0, false);
    text->DrawText(m_x + 141, m_y + 52, Line(71), kWhite, 0, false);
    const int listed = ListedCount();
    // The loop ends at the last listed entry, so a top row near the end leaves blank space below.
    // The row's y reverses the click calculation: row 7 under top row 5 is drawn at 75 + 18 * 2 =
    // 111.
    for (int row = std::max(0, int(m_topRow)); row < listed && row < m_topRow + kVisibleRows; ++row) {
        const Entry& e = m_entries[row];
        const int y = m_y + kRowsTop + kRowHeight * (row - m_topRow);
        char name[sizeof e.name], note[sizeof e.text], state[sizeof e.state], figure[32];
        // DisplayText takes a writable buffer, so it is given copies. The stored bytes stay as
        // received, which matters for the state because StateIndex compares them.
        std::memcpy(name, e.name, sizeof name);
        std::memcpy(note, e.text, sizeof note);
        std::memcpy(state, e.state, sizeof state);
        text->DrawText(m_x + 36, y, DisplayText(name), kWhite, 0, false);
        text->DrawText(m_x + 131, y, DisplayText(note), kWhite, 0, false);
        std::snprintf(figure, sizeof figure, "%d", int(e.valueB));
        text->DrawText(m_x + 227, y, figure, kWhite, 0, false);
        text->DrawText(m_x + 275, y, DisplayText(state), kWhite, 0, false);
        std::snprintf(figure, sizeof figure, "%d", int(e.valueA));
        text->DrawText(m_x + 324, y, figure, kWhite, 0, false);
        std::snprintf(figure, sizeof figure, "%d %s", int(e.weeks), kWeekWord);
        text->DrawText(m_x + 371, y, figure, kWhite, 0, false);
        if (row == m_selected) canvas.SetPos(m_x + 18, y).Draw(m_selectionBar, kDrawOpaque);
    }
}
