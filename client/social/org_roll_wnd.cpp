/*
 * Turns organisation records into two scrolling, sortable windows and sends a talk line for the
 * row the player picks. OnOrgMessage decodes a record and passes it to the virtual AddEntry;
 * buttons and the scroll bar come back through static callbacks to Act, SortBy and Scrolled. The
 * info window sorts and draws its own vector of entries, while the list window shows and sorts the
 * cells of a list box. A kind 1 record must come before the entries it heads, because it empties
 * the window and sets the NPC id that Act sends.
 */
#include "client/social/org_roll_wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/send_line.h"
#include "client/ui/hover_box.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/lookorg.dat";
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr const char* kWideButton = "menu/share/new_button.tca";
constexpr int kWhite = 0xFFFFFF, kCyan = 0x00FFFF;
constexpr WPixel kSelectionPixel = 0xEC48;
constexpr int kHoverColumns = 18;
constexpr int kListX = 28, kListY = 90, kListW = 180, kListH = 220;
constexpr int kListWidths[CLookOrgListWnd::kColumns] = {85, 85, 45, 45, 45};
// Each selection bar is narrower than its column, by 4 pixels in the first four and by 9 in the
// last.
constexpr int kListBars[CLookOrgListWnd::kColumns] = {81, 81, 41, 41, 36};

COrgRollWnd* InfoWindow() { return g_winGame ? g_winGame->m_lookOrgWnd : nullptr; }
COrgRollWnd* ListWindow() { return g_winGame ? g_winGame->m_lookOrgListWnd : nullptr; }

// The window getter is a template argument, so each instance is a plain function that fits a
// button callback. The window is looked up at click time, and a null one makes the click do
// nothing.
template <COrgRollWnd* (*Window)()>
void OnAction() {
    if (COrgRollWnd* w = Window()) w->Act();
}
template <COrgRollWnd* (*Window)()>
void OnClose() {
    if (COrgRollWnd* w = Window()) w->Show(false);
}
template <COrgRollWnd* (*Window)(), int Column>
void OnSort() {
    if (COrgRollWnd* w = Window()) w->SortBy(Column);
}

int BarMoved(void* window, int position, int) {
    // A static_cast from void* adjusts no address, so the pointer is first taken as a CWidget and
    // only then cast down to the derived class.
    static_cast<COrgRollWnd*>(static_cast<CWidget*>(window))->Scrolled(position);
    return 0;
}

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

// A text field of the record: `count` bytes at most, up to its NUL.
void CopyField(const CRecordReader& data, size_t offset, size_t count, char* dst, size_t size) {
    // One byte is added to the count for the NUL and the sum is capped at the buffer: a 12-byte
    // field asks for 13, a count of 63 or more for 64.
    char field[64] = {};
    data.CopyText(offset, field, count + 1 < sizeof field ? count + 1 : sizeof field);
    CopyTextCut(dst, size, field);
}

// Cuts blanks from the end in place: "Ab  " becomes "Ab", and a text of blanks only becomes empty.
// Testing n first keeps an empty text from being read before its start.
void TrimTrailingBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

int SortValue(const COrgRollWnd::Entry& e, int column) {
    switch (column) {
        case COrgRollWnd::kSortB: return e.valueB;
        case COrgRollWnd::kSortA: return e.valueA;
        default: return e.weeks;
    }
}

// The list cells a sort button orders by: value B, value A, weeks.
constexpr int kListSortCell[COrgRollWnd::kSortColumns] = {2, 3, 4};

}  // namespace

// ---- shared --------------------------------------------------------------------------------

COrgRollWnd::COrgRollWnd(bool list, int homeX, int homeY) {
    // The home position is stored for ResetRoll. This constructor cannot call Reset itself: that
    // leads to Empty, which is pure virtual here and is implemented by classes not yet
    // constructed. Each derived constructor calls Reset once its own parts exist.
    m_homeX = homeX;
    m_homeY = homeY;
    CWindowPacks packs(kPack);
    LoadBackground("menu/lookorg/back.tcb");
    if (list) {
        m_actionButton = AddButton(300, 310, kNewButton, LanguageLine(374), OnAction<ListWindow>);
        AddButton(310, 15, "menu/share/close.tca", nullptr, OnClose<ListWindow>);
        AddButton(200, 65, kNewButton, LanguageLine(507), OnSort<ListWindow, kSortB>);
        AddButton(244, 65, kNewButton, LanguageLine(23), OnSort<ListWindow, kSortA>);
        AddButton(288, 65, kNewButton, LanguageLine(24), OnSort<ListWindow, kSortWeeks>);
    } else {
        m_actionButton = AddButton(280, 310, kWideButton, LanguageLine(21), OnAction<InfoWindow>);
        AddButton(310, 15, "menu/share/close.tca", nullptr, OnClose<InfoWindow>);
        AddButton(200, 65, kNewButton, LanguageLine(507), OnSort<InfoWindow, kSortB>);
        AddButton(244, 65, kNewButton, LanguageLine(23), OnSort<InfoWindow, kSortA>);
        AddButton(288, 65, kNewButton, LanguageLine(24), OnSort<InfoWindow, kSortWeeks>);
    }
    // Made in the base constructor because Empty in both derived classes sets its count and
    // position.
    m_bar = new CScrollBar(this, 334, 87, 9, 216, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_bar->SetChangeCallback(BarMoved, 0);
}

COrgRollWnd::~COrgRollWnd() { delete m_bar; }

// Closes the window, puts it back at its home position and lets the derived Empty drop the rows.
// Both derived Reset methods start here.
void COrgRollWnd::ResetRoll() {
    m_open = 0;
    SetX(m_homeX);
    SetY(m_homeY);
    Empty();
}

void COrgRollWnd::OnOrgMessage(const CRecordReader& data) {
    // Offset 0 holds the sub-type, so the kind is at 1.
    switch (data.U8(1)) {
        case 1:
            // Empty zeroes m_npcId, so it has to run before the new id is stored.
            Empty();
            m_npcId = data.I32(2);
            Show(true);
            break;
        case 2: {
            Entry e;
            // The fields are packed without padding: a 4-byte value at 2, one byte at 6, three
            // 2-byte values at 7, 9 and 11, then two 12-byte texts at 13 and 25.
            e.valueA = data.I32(2);
            e.kept = data.U8(6);
            e.valueB = data.I16(7);
            e.keptShort = data.I16(9);
            e.weeks = data.I16(11);
            CopyField(data, 13, kFieldBytes, e.name, sizeof e.name);
            CopyField(data, 25, kFieldBytes, e.text, sizeof e.text);
            AddEntry(e);
            m_dirty = 1;
            break;
        }
        default: break;
    }
}

// The first taker wins: a button, then the scroll bar, then the rows. Only a press that none of
// them takes starts a window drag.
int COrgRollWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (ClickList(wParam, lParam)) return 1;
    BeginDrag();
    return 1;
}

// The scroll bar and the list get the release wherever the cursor is, since a press on them may
// end outside; a button gets it only when the cursor is over it.
int COrgRollWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    m_bar->OnLButtonUp(wParam, lParam);
    ReleaseList(wParam, lParam);
    return 1;
}

int COrgRollWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    m_bar->OnMouseMove(wParam, lParam);
    CancelCursorModeUnlessKept();
    return 1;
}

int COrgRollWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

void COrgRollWnd::DrawHeads(int titleLine, int headX1, int headX2) {
    CMainWindowText* text = MainWindowText();
    if (!text) return;
    text->DrawPlainText(m_x + 150, m_y + 15, LanguageLine(titleLine), kWhite);
    text->DrawText(m_x + headX1, m_y + 68, Shown(26), kWhite, 0, false);
    text->DrawText(m_x + headX2, m_y + 68, Shown(27), kWhite, 0, false);
}

bool COrgRollWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    // A null owner is refused first, because it would otherwise compare equal to a window pointer
    // that is also null.
    if (!g_winGame || !box.m_owner) return false;
    if (box.m_owner != g_winGame->m_lookOrgWnd && box.m_owner != g_winGame->m_lookOrgListWnd) return false;
    box.DrawColumnBox(target, box.m_text, kHoverColumns);
    return true;
}

// ---- the info window -----------------------------------------------------------------------

CLookOrgWnd::CLookOrgWnd(void*, int, int, int, int) : COrgRollWnd(false, 300, 100) {
    // The bar is one row high and is filled once here; DrawTexts places it on the selected row.
    m_selectionBar.Create(300, kRowHeight);
    m_selectionBar.Clear(kSelectionPixel);
    Reset(0);
}

int CLookOrgWnd::Reset(int) {
    ResetRoll();
    // The sort directions are cleared here and not in Empty, so they carry over when a kind 1
    // record starts a new listing.
    for (uint8_t& d : m_descending) d = 0;
    return 1;
}

void CLookOrgWnd::Empty() {
    m_npcId = 0;
    m_selected = -1;
    m_entries.clear();
    m_bar->SetCount(0);
    m_bar->SetPosition(0);
    m_topRow = 0;
}

// The name is the key. It is trimmed before the comparison, so "Ab " replaces "Ab" instead of
// adding a row. A replaced entry keeps its index, which keeps m_selected on the same organisation.
void CLookOrgWnd::AddEntry(const Entry& entry) {
    Entry e = entry;
    TrimTrailingBlanks(e.name);
    bool replaced = false;
    for (Entry& listed : m_entries)
        if (std::strcmp(listed.name, e.name) == 0) {
            listed = e;
            replaced = true;
            break;
        }
    if (!replaced) m_entries.push_back(e);
    // Beyond 13 rows the bar gets one position per possible top row: 20 entries give 20 - 12 = 8,
    // positions 0 to 7, and 7 + 13 reaches the last row. Each entry added or replaced from then on
    // scrolls back to the top.
    if (m_entries.size() >= 14) {
        m_bar->SetCount(int(m_entries.size()) - 12);
        m_bar->SetPosition(0);
        m_topRow = 0;
    }
}

// Accepts only positions that leave 13 full rows to show; others leave m_topRow as it was.
void CLookOrgWnd::Scrolled(int position) {
    const int count = int(m_entries.size());
    if (count > kVisibleRows && position >= 0 && position + kVisibleRows <= count) m_topRow = position;
}

bool CLookOrgWnd::ClickList(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Clicks end at the last row or at 298, which is 90 + 13 * 16, whichever is higher up. Five
    // entries end at 170.
    const int64_t rowsEnd = 90 + int64_t(kRowHeight) * int64_t(m_entries.size());
    if (x < 31 || x > 339 || y < 91 || y >= rowsEnd || y >= 298) return false;
    // Example: y = 130 with m_topRow = 3 gives 3 + 40 / 16 = 5.
    const int row = m_topRow + (y - 90) / kRowHeight;
    if (row >= 0 && row < int(m_entries.size())) m_selected = row;
    m_dirty = 1;
    return true;
}

void CLookOrgWnd::Act() {
    // With no row selected nothing is sent and the window stays open.
    if (m_selected < 0 || m_selected >= int(m_entries.size())) return;
    SendSocialLine("talk %x# join.%s", unsigned(m_npcId), m_entries[size_t(m_selected)].name);
    Show(false);
}

void CLookOrgWnd::SortBy(int column) {
    if (column < 0 || column >= kSortColumns) return;
    const bool descending = m_descending[column] != 0;
    // A bubble sort: each pass moves the largest value, or the smallest when descending, to the
    // end of the range, and a pass without swaps stops it. Ascending, 3 1 2 becomes 1 2 3 in the
    // first pass and the second ends the loop. Equal values are not swapped, so they keep their
    // order.
    for (size_t end = m_entries.size(); end > 1; --end) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < end; ++i) {
            const int a = SortValue(m_entries[i], column), b = SortValue(m_entries[i + 1], column);
            if (descending ? a < b : a > b) {
                std::swap(m_entries[i], m_entries[i + 1]);
                // The selection goes with its organisation.
                if (m_selected == int(i))
                    m_selected = int(i + 1);
                else if (m_selected == int(i + 1))
                    m_selected = int(i);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    // Flipped after sorting, so the next click on this column reverses it; the other columns keep
    // their own direction.
    m_descending[column] = !descending;
    m_dirty = 1;
}

void CLookOrgWnd::DrawTexts(WCanvas& canvas) {
    DrawHeads(25, 30, 116);
    CMainWindowText* text = MainWindowText();
    const int count = int(m_entries.size());
    for (int row = m_topRow; row >= 0 && row < count && row < m_topRow + kVisibleRows; ++row) {
        const Entry& e = m_entries[size_t(row)];
        // The first visible row sits at 90: with m_topRow = 3, entry 5 is drawn at 90 + 16 * 2 =
        // 122.
        const int y = m_y + 90 + kRowHeight * (row - m_topRow);
        if (text) {
            char value[32];
            text->DrawText(m_x + 30, y, e.name, kCyan, 0, false);
            text->DrawText(m_x + 120, y, e.text, kCyan, 0, false);
            std::snprintf(value, sizeof value, "%d", int(e.valueB));
            text->DrawText(m_x + 210, y, value, kCyan, 0, false);
            std::snprintf(value, sizeof value, "%d", int(e.valueA));
            text->DrawText(m_x + 255, y, value, kCyan, 0, false);
            std::snprintf(value, sizeof value, "%d%s", int(e.weeks), " weeks");
            text->DrawText(m_x + 290, y, value, kCyan, 0, false);
        }
        if (row == m_selected) canvas.SetPos(m_x + 25, y).Draw(m_selectionBar, kDrawOpaque);
    }
    m_bar->Draw(canvas, 0, 255);
}

// ---- the list window -----------------------------------------------------------------------

CLookOrgListWnd::CLookOrgListWnd(void*, int, int, int, int) : COrgRollWnd(true, 250, 120) {
    // Must exist before Reset, whose Empty clears the list and sets up its columns.
    m_list = new CListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
    m_list->m_textColour = kWhite;
    Reset(0);
}

CLookOrgListWnd::~CLookOrgListWnd() { delete m_list; }

int CLookOrgListWnd::Reset(int) {
    ResetRoll();
    return 1;
}

void CLookOrgListWnd::Empty() {
    m_npcId = 0;
    m_entries.clear();
    m_list->Clear();
    m_list->SetColumnCount(kColumns);
    // Column 0, the name, is left out of the centring.
    for (int c = 0; c < kColumns; ++c) {
        m_list->SetColumnWidth(c, kListWidths[c]);
        if (c > 0) m_list->SetColumnAlign(kAlignCentre, c);
        m_list->SetSelectionWidth(kListBars[c], c);
    }
    m_bar->SetCount(0);
    m_bar->SetPosition(0);
}

void CLookOrgListWnd::AddEntry(const Entry& entry) {
    // Entries past the hundredth are dropped. Names are not compared here, so an organisation sent
    // twice takes two rows.
    if (int(m_entries.size()) >= kMaxEntries) return;
    // Copied because the texts are converted in place and the parameter is const.
    Entry e = entry;
    ConvertTextInPlace(e.name);
    ConvertTextInPlace(e.text);
    m_entries.push_back(e);
    const int row = m_list->AddRow(e.name);
    char cell[32];
    m_list->SetCell(e.text, row, 1);
    std::snprintf(cell, sizeof cell, "%d", int(e.valueB));
    m_list->SetCell(cell, row, 2);
    std::snprintf(cell, sizeof cell, "%d", int(e.valueA));
    m_list->SetCell(cell, row, 3);
    // The number must come first in the cell, because SortBy reads it back with atoi.
    std::snprintf(cell, sizeof cell, "%d%s", int(e.weeks), "Week");
    m_list->SetCell(cell, row, 4);
    // One position per possible top row: 20 entries with 13 rows visible would give 8.
    m_bar->SetCount(int(m_entries.size()) - m_list->GetVisibleRows() + 1);
}

void CLookOrgListWnd::Scrolled(int position) { m_list->SetTopRow(position); }

bool CLookOrgListWnd::ClickList(WPARAM wParam, LPARAM lParam) { return m_list->ClickRow(wParam, lParam) != 0; }

void CLookOrgListWnd::ReleaseList(WPARAM wParam, LPARAM lParam) { m_list->OnLButtonUp(wParam, lParam); }

void CLookOrgListWnd::Act() {
    const int row = m_list->GetSelected();
    if (row < 0 || row >= m_list->GetRowCount()) return;
    // Read from the cell and not from m_entries: SortBy moves only the cells, so after a sort the
    // row no longer indexes the entries.
    const char* name = m_list->GetCellText(row, 0);
    SendSocialLine("talk %x# travel.%s", unsigned(m_npcId), name ? name : "");
    Show(false);
}

void CLookOrgListWnd::SortBy(int column) {
    if (column < 0 || column >= kSortColumns) return;
    // The button's column number is not the cell's: kSortB is 0 but its values stand in cell 2.
    const int cell = kListSortCell[column];
    // atoi stops at the first non-digit, so "12Week" counts as 12; a null cell counts as 0.
    auto number = [&](int row) {
        const char* t = m_list->GetCellText(row, cell);
        return t ? std::atoi(t) : 0;
    };
    auto swapRows = [&](int a, int b) {
        for (int c = 0; c < kColumns; ++c) {
            const char* ta = m_list->GetCellText(a, c);
            const char* tb = m_list->GetCellText(b, c);
            // Both texts are copied before either cell is written, so the swap does not rely on
            // the cell pointers outliving SetCell.
            std::string first = ta ? ta : "", second = tb ? tb : "";
            m_list->SetCell(second.c_str(), a, c);
            m_list->SetCell(first.c_str(), b, c);
        }
        // The selection goes with its organisation's row.
        if (m_list->m_selected == a)
            m_list->m_selected = b;
        else if (m_list->m_selected == b)
            m_list->m_selected = a;
    };
    // Each pass sinks the smallest number to the end: 5 9 7 becomes 9 7 5 in one pass, and the
    // next finds nothing to swap. Equal numbers keep their order.
    for (int end = m_list->GetRowCount(); end > 1; --end) {
        bool swapped = false;
        for (int i = 0; i + 1 < end; ++i)
            if (number(i) < number(i + 1)) {
                swapRows(i, i + 1);
                swapped = true;
            }
        if (!swapped) break;
    }
    m_dirty = 1;
}

void CLookOrgListWnd::DrawTexts(WCanvas& canvas) {
    DrawHeads(375, 37, 126);
    m_list->Draw(canvas, 0, 255);
    m_bar->Draw(canvas, 0, 255);
}
