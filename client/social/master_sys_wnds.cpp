/*
 * Shows server records in five windows and sends the player's choices back as text commands. Each
 * OnData branches on the record's first byte: entry records fill m_entries whether or not the list
 * is shown, and the opening record sorts and shows them. The buttons capture nothing, so they find
 * their window through g_winGame at the click and do nothing when it is null. In the lists a press
 * stores a row index in m_selected, and Selected turns it back into an entry for the commands.
 * DrawTexts adds m_x and m_y to fixed offsets inside the background picture.
 */
#include "client/social/master_sys_wnds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/net_client.h"
#include "client/net/record_reader.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/mastersys.dat";
constexpr const char* kStar = "menu/mastersys/star.tcb";
constexpr const char* kClose = "menu/share/close.tca";
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr const char* kWideButton = "menu/share/new_button.tca";
constexpr const char* kEightButton = "menu/share/new_8_button.tca";
constexpr int kWhite = 0xFFFFFF, kGrey = 0xA0A0A0, kGold = 0xFFD700, kRankLabel = 0xF4CA71;
constexpr int kListStars = 5;
constexpr int kClassLines[6] = {789, 166, 167, 168, 169, 170};

using master_sys::CentredX;
using master_sys::CopyField;
using master_sys::DrawPicture;
using master_sys::Notice;
using master_sys::Shown;
using master_sys::Text;

void DrawStars(WCanvas& canvas, CPicture& star, int x, int y, int count) { master_sys::DrawRow(canvas, star, x, y, count); }

CMasterSysWnd* Masters() { return g_winGame ? g_winGame->m_masterSysWnd : nullptr; }
CMasterSysRookieWnd* Rookies() { return g_winGame ? g_winGame->m_masterSysRookieWnd : nullptr; }
CMasterSysInfoWnd* Info() { return g_winGame ? g_winGame->m_masterSysInfoWnd : nullptr; }
CMasterSysSignWnd* Sign() { return g_winGame ? g_winGame->m_masterSysSignWnd : nullptr; }
CMasterSysPromoteWnd* Promotion() { return g_winGame ? g_winGame->m_masterSysPromoteWnd : nullptr; }

// The accessor is a template argument, so each instantiation is a plain function without
// parameters that can serve as a button callback.
template <class W, W* (*Window)()>
void CloseWindow() {
    if (W* w = Window()) w->Show(false);
}

// A command with the selected entry's id.
template <CMasterSysListWnd* (*Window)()>
void SendForSelected(const char* format) {
    CMasterSysListWnd* w = Window();
    // Nothing is sent when the window is missing, no row is chosen or the chosen entry has no
    // positive id.
    if (const CMasterSysListWnd::Entry* e = w ? w->Selected() : nullptr) SendSocialLine(format, int(e->id));
}
// Masters and Rookies return derived pointers, which do not match the function type the templates
// above take; these two wrappers convert to the base type.
CMasterSysListWnd* MasterList() { return Masters(); }
CMasterSysListWnd* RookieList() { return Rookies(); }

template <CMasterSysListWnd* (*Window)()>
void ChatWithSelected() {
    CMasterSysListWnd* w = Window();
    if (const CMasterSysListWnd::Entry* e = w ? w->Selected() : nullptr) ChatWithListedPlayer(e->id, e->name, true);
}

int BarMoved(void* window, int position, int) {
    // The pointer arrives as void*, so it goes back to CWidget first and then down to the list
    // class. A direct cast from void* would skip any base class offset.
    static_cast<CMasterSysListWnd*>(static_cast<CWidget*>(window))->Scrolled(position);
    return 0;
}

}  // namespace

const char* master_sys::ClassName(int classByte) {
    return LanguageLine(kClassLines[classByte >= 0 && classByte < 6 ? classByte : 0]);
}

const char* master_sys::TypeText(int typeByte) {
    // An unknown type gives an empty string, not null, so callers can draw the result without a
    // check.
    return typeByte == 1 ? LanguageLine(503) : typeByte == 2 ? LanguageLine(504) : "";
}

int CMasterSysWindow::OnRButtonDown(WPARAM, LPARAM lParam) {
    // A right press on a button is used up here and leaves the window open.
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    Show(false);
    // Cleared after Show, so that a redraw mark set during the closing is dropped too.
    m_dirty = 0;
    return 1;
}

// ---- the two lists -------------------------------------------------------------------------

CMasterSysListWnd::CMasterSysListWnd(const char* back) {
    CWindowPacks packs(kPack);
    LoadBackground(back);
    m_highlight.LoadTcb("menu/mastersys/sel.tcb");
    m_bar = new CScrollBar(this, 413, 71, 10, 228, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_bar->SetChangeCallback(BarMoved, 0);
    CentreInGameArea();
    // The centred position becomes the home position only where none was set before, so this has
    // to follow CentreInGameArea.
    if (m_homeX == kHomeUnset) m_homeX = m_x;
    if (m_homeY == kHomeUnset) m_homeY = m_y;
}

CMasterSysListWnd::~CMasterSysListWnd() { delete m_bar; }

// Needs m_bar, which the base constructor makes before a derived constructor calls this. It writes
// m_open directly and does not go through Show.
int CMasterSysListWnd::Reset(int) {
    m_open = 0;
    m_entries.clear();
    m_selected = -1;
    m_topRow = 0;
    m_bar->SetCount(0);
    m_bar->SetPosition(0);
    return 1;
}

void CMasterSysListWnd::OnShow(bool open) {
    // Opening must leave m_entries alone, because they arrived while the window was closed.
    // Closing empties them, so that the next batch does not mix with the old one.
    if (open) {
        m_topRow = 0;
        m_selected = -1;
        return;
    }
    m_entries.clear();
    m_bar->SetCount(0);
    m_bar->SetPosition(0);
}

const CMasterSysListWnd::Entry* CMasterSysListWnd::Selected() const {
    if (m_selected < 0 || m_selected >= int(m_entries.size())) return nullptr;
    const Entry& e = m_entries[size_t(m_selected)];
    // The pointer leads into m_entries: use it at once, since the next insertion, sort or clear
    // can make it stale.
    return e.id > 0 ? &e : nullptr;
}

void CMasterSysListWnd::OpenSorted() {
    // Bubble sort, highest key first. Each pass carries the smallest key to the end of the range,
    // so the range shrinks by one, and a pass without a swap ends the work. Keys 2, 5, 5 become 5,
    // 2, 5 and then 5, 5, 2; the strict comparison keeps the two fives in their order.
    for (size_t end = m_entries.size(); end > 1; --end) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < end; ++i)
            if (m_entries[i + 1].key > m_entries[i].key) {
                std::swap(m_entries[i], m_entries[i + 1]);
                swapped = true;
            }
        if (!swapped) break;
    }
    // Has to follow the sort, and has to be stable to keep the key order within both groups: 5
    // offline, 3 online, 2 online becomes 3, 2, 5.
    std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.online != 0; });
    Show(true);
}

void CMasterSysListWnd::InsertEntry(size_t index, const Entry& entry) {
    // An index past the end appends.
    const size_t at = std::min(index, m_entries.size());
    m_entries.insert(m_entries.begin() + std::ptrdiff_t(at), entry);
    // An entry that arrives while the list is shown keeps the selection on the one chosen.
    if (m_selected >= 0 && size_t(m_selected) >= at) ++m_selected;
    // With 15 entries the count is 2: position 0 shows entries 0 to 13 and position 1 shows 1 to
    // 14. Up to 14 entries fit without scrolling, and the bar's count is left as it was.
    if (int(m_entries.size()) > kVisibleRows) {
        // The bar's positions run from 0 to its count - 1: the last one shows the last entry.
        m_bar->SetCount(int(m_entries.size()) - kVisibleRows + 1);
        // The bar and m_topRow go back to the top together, as the drawing follows m_topRow and
        // not the bar. A long list therefore jumps to its top with each new entry.
        m_bar->SetPosition(0);
        m_topRow = 0;
    }
    m_dirty = 1;
}

void CMasterSysListWnd::Scrolled(int position) {
    // A list that fits in the window stays at its top row. There is no upper check here: the limit
    // is the count that InsertEntry gave the bar.
    if (int(m_entries.size()) >= kVisibleRows + 1 && position >= 0) m_topRow = position;
}

int CMasterSysListWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The bar gets the press first; if it takes it, the selection stays as it is.
    if (m_bar->OnLButtonDown(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (x >= kListLeft && x <= kListRight && y >= kListTop && y <= kListBottom) {
        // Turns the height into an entry index: y 110 with m_topRow 3 gives (110 - 76) / 16 = 2,
        // so entry 5. The lowest y, 295, gives 13, the last of the 14 visible rows.
        const int row = m_topRow + (y - kListTop) / kRowHeight;
        // A press on an empty row below the last entry removes the selection.
        m_selected = row >= 0 && row < int(m_entries.size()) ? row : -1;
        m_dirty = 1;
        return 1;
    }
    // Neither list nor button: no selection, and the window is dragged.
    if (!ButtonAt(x, y)) m_selected = -1;
    return CMasterSysWindow::OnLButtonDown(wParam, lParam);
}

int CMasterSysListWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // The bar hears of every release, wherever it falls, so that a drag can end outside it. Its
    // result is ignored and the window's own handling follows.
    m_bar->OnLButtonUp(wParam, lParam);
    return CGameWindow::OnButtonUp(wParam, lParam);
}

int CMasterSysListWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // A dragged thumb follows the mouse; otherwise the common hover.
    CancelCursorModeUnlessKept();
    if (m_bar->OnMouseMove(wParam, lParam)) return 1;
    return CMasterSysWindow::OnMouseMove(wParam, lParam);
}

void CMasterSysListWnd::DrawHighlight(WCanvas& canvas) {
    // A selection scrolled out of view is kept but not drawn, and -1 fails the first test. Entry 5
    // with m_topRow 3 is drawn at 73 + 16 * 2 = 105, three pixels above its text.
    if (m_selected >= m_topRow && m_selected < m_topRow + kVisibleRows)
        DrawPicture(canvas, m_highlight, m_x + 17, m_y + 73 + kRowHeight * (m_selected - m_topRow));
}

// ---- master list ---------------------------------------------------------------------------

CMasterSysWnd::CMasterSysWnd(void*, int, int, int, int) : CMasterSysListWnd("menu/mastersys/back.tcb") {
    {
        // The packs object of the base constructor is already destroyed when this body runs, so
        // the block makes its own for the pictures loaded here.
        CWindowPacks packs(kPack);
        m_star.LoadTcb(kStar);
        AddButton(381, 14, kClose, nullptr, CloseWindow<CMasterSysWnd, Masters>);
        AddButton(27, 308, kEightButton, LanguageLine(417), [] { SendForSelected<MasterList>("desc char %d"); });
        AddButton(152, 308, kEightButton, LanguageLine(418),
                  [] { SendForSelected<MasterList>("teacher show_player_info %d"); });
        AddButton(277, 308, kWideButton, LanguageLine(282), [] { SendForSelected<MasterList>("teacher baishi %d"); });
        AddButton(352, 308, kWideButton, LanguageLine(181), ChatWithSelected<MasterList>);
    }
    Reset(0);
}

void CMasterSysWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) == 0) {
        if (data.U8(1) == 0)
            Show(false);
        else
            OpenSorted();
        return;
    }
    if (data.U8(0) != 1) return;
    Entry e;
    e.id = data.I32(1);
    e.online = data.U8(5);
    e.key = data.U8(6);
    e.score = data.I16(7);
    // The lengths 19 and 29 are one less than the arrays hold, which leaves a zero at the end of
    // each. Byte 28, between the two fields, is not read.
    CopyField(data, 9, 19, e.name);
    CopyField(data, 29, 29, e.text);
    // Finds the first entry whose score is not higher, so a newcomer goes before its equals: 20
    // into 30, 20, 20 lands at index 1. OpenSorted is stable, so among masters with equal stars
    // this score order remains.
    size_t at = 0;
    while (at < m_entries.size() && m_entries[at].score > e.score) ++at;
    InsertEntry(at, e);
}

void CMasterSysWnd::DrawTexts(WCanvas& canvas) {
    m_bar->Draw(canvas, 0, 255);
    Text(m_x + 187, m_y + 15, Shown(419), kWhite);
    const std::pair<int, int> heads[] = {{420, 43}, {421, 115}, {80, 198}, {422, 300}};
    for (const auto& [line, x] : heads) Text(m_x + x, m_y + 50, Shown(line), kWhite);
    // Draws from the top row to the end of the list, at most 14 rows; an empty list draws none.
    for (int row = m_topRow; row >= 0 && row < int(m_entries.size()) && row < m_topRow + kVisibleRows; ++row) {
        const Entry& e = m_entries[size_t(row)];
        const int y = m_y + kListTop + kRowHeight * (row - m_topRow);
        const int colour = e.online ? kWhite : kGrey;
        char score[16];
        std::snprintf(score, sizeof score, "%d", int(e.score));
        Text(m_x + 18, y, e.name, colour);
        Text(m_x + 116, y, score, colour);
        // The picture row stops at five stars, while sorting uses the full key: a key of 7 sorts
        // above 5 but looks the same.
        DrawStars(canvas, m_star, m_x + 204, y, std::min(int(e.key), kListStars));
        Text(m_x + 271, y, e.text, colour);
    }
    DrawHighlight(canvas);
}

// ---- apprentice candidates -----------------------------------------------------------------

CMasterSysRookieWnd::CMasterSysRookieWnd(void*, int, int, int, int)
    : CMasterSysListWnd("menu/mastersys/rookieback.tcb") {
    {
        CWindowPacks packs(kPack);
        AddButton(379, 14, kClose, nullptr, CloseWindow<CMasterSysRookieWnd, Rookies>);
        AddButton(105, 312, kWideButton, LanguageLine(432), ChatWithSelected<RookieList>);
        AddButton(289, 312, kWideButton, LanguageLine(410), [] { SendForSelected<RookieList>("teacher shoutu %d"); });
    }
    Reset(0);
}

void CMasterSysRookieWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) == 2) {
        if (data.U8(1) == 0)
            Show(false);
        else
            OpenSorted();
        return;
    }
    if (data.U8(0) != 3) return;
    Entry e;
    e.id = data.I32(1);
    e.online = data.U8(5);
    e.key = data.U8(6);
    e.type = data.U8(7);
    // The record carries only a class byte; the name comes from the language lines and is cut to
    // 16 bytes, though the field holds 30.
    CopyTextCut(e.text, 16, master_sys::ClassName(data.U8(8)));
    CopyField(data, 9, 19, e.name);
    // Candidates are appended, so those of equal level stay in order of arrival after OpenSorted.
    InsertEntry(m_entries.size(), e);
}

void CMasterSysRookieWnd::DrawTexts(WCanvas& canvas) {
    m_bar->Draw(canvas, 0, 255);
    Text(m_x + 166, m_y + 15, Shown(433), kWhite);
    Text(m_x + 35, m_y + 50, Shown(434), kWhite);
    Text(m_x + 122, m_y + 50, Shown(174), kWhite);
    Text(m_x + 193, m_y + 50, "ID", kWhite);
    Text(m_x + 266, m_y + 50, Shown(208), kWhite);
    Text(m_x + 339, m_y + 50, Shown(172), kWhite);
    // The same window of rows as in the master list: y counts from m_topRow, not from the first
    // entry.
    for (int row = m_topRow; row >= 0 && row < int(m_entries.size()) && row < m_topRow + kVisibleRows; ++row) {
        const Entry& e = m_entries[size_t(row)];
        const int y = m_y + kListTop + kRowHeight * (row - m_topRow);
        const int colour = e.online ? kWhite : kGrey;
        char value[16];
        Text(m_x + 18, y, e.name, colour);
        std::snprintf(value, sizeof value, "%d", int(e.key));
        Text(m_x + 122, y, value, colour);
        std::snprintf(value, sizeof value, "%d", int(e.id));
        Text(m_x + 193, y, value, colour);
        Text(m_x + 266, y, e.text, colour);
        Text(m_x + 339, y, master_sys::TypeText(e.type), colour);
    }
    DrawHighlight(canvas);
}

// ---- candidate information -----------------------------------------------------------------

CMasterSysInfoWnd::CMasterSysInfoWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/mastersys/par_info_back.tcb");
        m_star.LoadTcb(kStar);
        AddButton(169, 187, kNewButton, LanguageLine(19), CloseWindow<CMasterSysInfoWnd, Info>);
        AddButton(77, 187, kNewButton, LanguageLine(282), [] {
            // The id is read at the click, so the request names the player of the latest sub-type
            // 5 record.
            if (CMasterSysInfoWnd* w = Info()) SendSocialLine("teacher baishi %d", int(w->m_id));
        });
    }
    CentreInGameArea();
    Reset(0);
}

void CMasterSysInfoWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) == 4) {
        Show(data.U8(1) != 0);
        return;
    }
    // Sub-type 5 only stores; showing the window is left to sub-type 4. Anything else returns
    // before a field is touched.
    if (data.U8(0) != 5) return;
    m_id = data.I32(1);
    m_level = data.U8(5);
    m_type = data.U8(6);
    CopyTextCut(m_class, sizeof m_class, master_sys::ClassName(data.U8(7)));
    m_stars = data.U8(8);
    CopyField(data, 9, 19, m_name);
    // The fields adjoin: 30 bytes from 29 end at 58, and the second text takes up to 299 bytes
    // from 59.
    CopyField(data, 29, 30, m_firstText);
    CopyField(data, 59, sizeof m_secondText - 1, m_secondText);
    m_dirty = 1;
}

void CMasterSysInfoWnd::DrawTexts(WCanvas& canvas) {
    const char* title = Shown(418);
    Text(m_x + CentredX(71, 157, title), m_y + 15, title, kWhite);
    Text(m_x + 34, m_y + 50, m_firstText, kWhite);
    // Without the main text object only this wrapped paragraph is left out; the rest is still
    // drawn.
    if (CMainWindowText* t = MainWindowText())
        t->DrawTextWrapped(m_x + 31, m_y + 71, m_secondText, kWhite, 236, false, true, true, nullptr);
    char label[128], value[32];
    // Draws a gold label with a colon and, unless `shown` is null, a white value beside it. The
    // stars line passes null because pictures follow its label.
    auto pair = [&](int lx, int y, const char* name, int vx, const char* shown) {
        std::snprintf(label, sizeof label, "%s:", name);
        Text(m_x + lx, m_y + y, label, kGold);
        if (shown) Text(m_x + vx, m_y + y, shown, kWhite);
    };
    pair(31, 138, Shown(424), 78, m_name);
    pair(31, 154, Shown(208), 78, m_class);
    std::snprintf(value, sizeof value, "%d", int(m_level));
    pair(31, 170, Shown(174), 78, value);
    Text(m_x + 160, m_y + 138, "ID: ", kGold);
    std::snprintf(value, sizeof value, "%d", int(m_id));
    Text(m_x + 225, m_y + 138, value, kWhite);
    pair(160, 154, Shown(172), 225, master_sys::TypeText(m_type));
    pair(160, 170, Shown(80), 0, nullptr);
    DrawStars(canvas, m_star, m_x + 229, m_y + 170, std::min(int(m_stars), kListStars));
}

// ---- sign-up -------------------------------------------------------------------------------

CMasterSysSignWnd::CMasterSysSignWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/mastersys/enounce_back.tcb");
        AddButton(169, 187, kNewButton, LanguageLine(19), CloseWindow<CMasterSysSignWnd, Sign>);
        AddButton(77, 187, kWideButton, LanguageLine(425), [] {
            if (CMasterSysSignWnd* w = Sign()) w->Send();
        });
        // A positive limit lets the box take a whole line (it scrolls), so that a title too long
        // reaches the send check and its notice instead of stopping at the box's width.
        m_titleBox = new CEditBox(this, 82, 48, 133, 12, 1);
        m_titleBox->m_textColour = kWhite;
        m_textEdit = new CMultiLineEdit(this, 28, 74, 240, 103);
    }
    CentreInGameArea();
    // Has to come after both boxes are made, since Reset uses them without a check.
    Reset(0);
}

CMasterSysSignWnd::~CMasterSysSignWnd() {
    // The focus has to go before the boxes do, or g_focusedInput would point at freed memory.
    if (g_focusedInput == m_titleBox || g_focusedInput == m_textEdit) ClearInputFocus();
    delete m_titleBox;
    delete m_textEdit;
}

int CMasterSysSignWnd::Reset(int) {
    m_open = 0;
    // OnShow and Send leave the typed texts alone; the boxes are emptied here.
    m_titleBox->ClearText();
    m_textEdit->Clear();
    return 1;
}

void CMasterSysSignWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) == 6) Show(data.U8(1) != 0);
}

void CMasterSysSignWnd::OnShow(bool) {
    // Runs on opening as well as closing, so the window starts with neither box focused. The
    // global focus is dropped only if one of these two boxes holds it, so that another input keeps
    // its own.
    if (m_textEdit->m_focused) {
        if (g_focusedInput == m_textEdit) ClearInputFocus();
        m_textEdit->m_focused = 0;
    }
    // Keys typed after a close must not go on filling a hidden title.
    if (g_focusedInput == m_titleBox) ClearInputFocus();
    m_titleBox->m_focused = 0;
}

void CMasterSysSignWnd::Send() {
    const char* title = m_titleBox->m_text;
    const char* text = m_textEdit->m_text;
    const size_t titleLength = std::strlen(title), textLength = std::strlen(text);
    // The checks stop at the first failure, with one notice and the texts kept for correction.
    // Lengths count bytes: a title of 30 passes and one of 31 gives notice 429.
    if (titleLength == 0) return Notice(428);
    if (titleLength > size_t(kMaxTitle)) return Notice(429);
    if (textLength == 0) return Notice(430);
    if (textLength > size_t(kMaxText)) return Notice(431);
    // The text's line breaks would end the command line: they travel as blanks.
    char line[64 + kMaxTitle + CMultiLineEdit::kTextSize];
    int n = std::snprintf(line, sizeof line, "teacher sign %s||%s", title, text);
    // Leaves room for the two line-end bytes and the terminator. snprintf returns the length it
    // wanted, so this also rejects a line that was cut.
    if (n < 0 || size_t(n) + 3 > sizeof line) return;
    // Must run before the real line end is added, or that would be blanked as well. It covers the
    // title too.
    for (int i = 0; i < n; ++i)
        if (line[i] == '\n' || line[i] == '\r') line[i] = ' ';
    line[n++] = '\r';
    line[n++] = '\n';
    line[n] = 0;
    // The length includes the line end but not the terminator. The window stays open; a sub-type 6
    // record with flag 0 closes it.
    SendCommand(line, n);
}

int CMasterSysSignWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Focus is taken away before the hit tests, so a press outside both boxes leaves neither of
    // them focused.
    ClearInputFocus();
    m_titleBox->m_focused = 0;
    m_textEdit->m_focused = 0;
    const CEditBox* t = m_titleBox;
    // The box positions are relative to the window, like x and y, and the edges count as inside.
    if (x >= t->m_x && x <= t->m_x + t->m_width && y >= t->m_y && y <= t->m_y + t->m_height) {
        SetInputFocus(m_titleBox, 0);
        // The title box expects a packed position, so the local one is packed again with x in the
        // low word and y in the high: x 100 and y 52 give 3407972. The text box below takes plain
        // numbers.
        m_titleBox->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
        m_dirty = 1;
        return 1;
    }
    const CMultiLineEdit* e = m_textEdit;
    if (x >= e->m_x && x <= e->m_x + e->m_width && y >= e->m_y && y <= e->m_y + e->m_height) {
        SetInputFocus(m_textEdit, 1);
        m_textEdit->m_focused = 1;
        m_textEdit->OnLButtonDown(x, y);
        m_dirty = 1;
        return 1;
    }
    // Presses elsewhere get the common handling.
    return CMasterSysWindow::OnLButtonDown(wParam, lParam);
}

void CMasterSysSignWnd::DrawTexts(WCanvas& canvas) {
    const char* title = Shown(426);
    Text(m_x + CentredX(71, 157, title), m_y + 15, title, kWhite);
    Text(m_x + 34, m_y + 50, Shown(427), kWhite);
    m_titleBox->DrawAt(canvas, m_x, m_y, 0);
    m_textEdit->DrawAt(canvas, m_x, m_y);
}

// ---- promotion -----------------------------------------------------------------------------

CMasterSysPromoteWnd::CMasterSysPromoteWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/mastersys/promoteback.tcb");
        m_star.LoadTcb(kStar);
        AddButton(240, 14, kClose, nullptr, CloseWindow<CMasterSysPromoteWnd, Promotion>);
        AddButton(129, 157, kNewButton, LanguageLine(435), [] {
            if (CMasterSysPromoteWnd* w = Promotion()) w->Promote();
        });
    }
    CentreInGameArea();
    Reset(0);
}

int CMasterSysPromoteWnd::Reset(int) {
    m_open = 0;
    // Keeps the next rank one above the current one until a record brings real values.
    m_stars = 1;
    m_nextStars = 2;
    return 1;
}

void CMasterSysPromoteWnd::OnData(const CRecordReader& data) {
    // Every record opens the window first, even an unknown sub-type; sub-type 7 with flag 0 closes
    // it again within the same call.
    Show(true);
    switch (data.U8(0)) {
        case 7: Show(data.U8(1) != 0); break;
        case 8: {
            m_id = data.I32(1);
            const int stars = data.U8(5);
            // Both ranks stop at 7: a byte of 6 gives 6 and 7, while 7 or more gives 7 and 7.
            m_stars = std::min(stars, int(kTopStars));
            m_nextStars = std::min(stars + 1, int(kTopStars));
            m_level = data.U8(6);
            m_value = data.I32(7);
            m_percent = data.I16(11);
            m_rate = data.I32(13);
            m_nextPercent = data.I16(17);
            m_nextRate = data.I32(19);
            m_dirty = 1;
            break;
        }
        default: break;
    }
}

void CMasterSysPromoteWnd::Promote() {
    // At the top rank nothing is sent and the window stays open.
    if (m_stars >= kTopStars) return Notice(440);
    SendSocialLine("teacher upgrade");
    // Closed without waiting for an answer; the next record that reaches OnData opens it again.
    Show(false);
}

void CMasterSysPromoteWnd::DrawRank(WCanvas& canvas, int x, int stars, int percent, int rate, bool next) {
    const int label = next ? (m_stars < kTopStars ? 437 : 439) : 207;
    Text(m_x + x + (next ? 0 : 11), m_y + 50, Shown(label), kRankLabel, 120);
    DrawStars(canvas, m_star, m_x + x + (next ? 4 : 8), m_y + 66, std::min(stars, int(kTopStars)));
    Text(m_x + x, m_y + 82, Shown(838), kRankLabel, 120);
    char line[160];
    std::snprintf(line, sizeof line, "%d%%", percent);
    Text(m_x + x, m_y + 124, line, kWhite, 120);
    std::snprintf(line, sizeof line, "%s: ", Shown(839));
    Text(m_x + x, m_y + 143, line, kRankLabel, 120);
    char unit[64];
    // Copied first, so that the line below does not need two results of Shown to be valid at once.
    std::snprintf(unit, sizeof unit, "%s", Shown(595));
    std::snprintf(line, sizeof line, "1%s=%d%s", unit, rate, Shown(681));
    Text(m_x + x, m_y + 180, line, kWhite, 120);
}

void CMasterSysPromoteWnd::DrawTexts(WCanvas& canvas) {
    const char* title = Shown(436);
    Text(m_x + CentredX(70, 159, title), m_y + 15, title, kWhite);
    DrawRank(canvas, 14, m_stars, m_percent, m_rate, false);
    DrawRank(canvas, 179, m_nextStars, m_nextPercent, m_nextRate, true);
    if (m_stars >= kTopStars) {
        Text(m_x + 124, m_y + 59, Shown(439), kWhite, 55);
        return;
    }
    Text(m_x + 124, m_y + 46, Shown(438), kRankLabel, 65);
    char line[128];
    std::snprintf(line, sizeof line, "%s%d", Shown(79), int(m_value));
    Text(m_x + 124, m_y + 59, line, kWhite, 55);
    std::snprintf(line, sizeof line, "%s%d", "Lv:", int(m_level));
    Text(m_x + 124, m_y + 93, line, kWhite, 55);
}
