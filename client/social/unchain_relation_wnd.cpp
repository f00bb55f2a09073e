/*
 * Runs the window that shows the player's master and a scrolling list of apprentices, and asks the
 * server to end either relation. OnData opens or closes it and fills the rows; clicks and the
 * scroll bar then change only m_selected and m_topRow, and the two dissolve buttons send a command
 * line built from the stored ids. Both the selection and the top row index the whole list, not the
 * visible lines, so the selection stays on its apprentice while the list scrolls. A row with id 0
 * counts as empty throughout.
 */
#include "client/social/unchain_relation_wnd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/scroll_bar.h"
#include "platform/engine/canvas.h"

namespace {

using master_sys::CentredX;
using master_sys::Shown;
using master_sys::Text;

constexpr int kWhite = 0xFFFFFF;
constexpr WPixel kSelectionPixel = 0xFD20;
constexpr int kBarWidth = 160;

CUnchainRelationWnd* Self() { return g_winGame ? g_winGame->m_unchainRelationWnd : nullptr; }

// The pointer is taken back as a CWidget before the step down to the window, since a void pointer
// must return to the type it was made from before the compiler can adjust it.
int BarMoved(void* window, int position, int) {
    static_cast<CUnchainRelationWnd*>(static_cast<CWidget*>(window))->Scrolled(position);
    return 0;
}

// The next line of `text` from `at` (up to LF or the end), moving `at` past its LF.
std::string_view NextLine(std::string_view text, size_t& at) {
    // With "12\nAnn\n", the first call returns "12" and moves at to 3, the second returns "Ann"
    // and moves it to 7, the end. A last line without LF is returned too.
    const size_t start = at;
    const size_t end = text.find('\n', start);
    at = end == std::string_view::npos ? text.size() : end + 1;
    return text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
}

// A decimal id line: blanks before it, a sign and digits, blanks after. False for anything else.
bool ParseId(std::string_view line, int32_t* id) {
    // strtol needs a terminating NUL, which a view into the record does not have, so the line is
    // copied. " 12\r" gives 12, while "12a" and an empty line are refused.
    std::string text(line.substr(0, 32));
    if (line.size() > 32) return false;
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
    if (*end) return false;
    *id = int32_t(value);
    return true;
}

}  // namespace

CUnchainRelationWnd::CUnchainRelationWnd(void*, int, int, int, int) {
    {
        // The pack object lives only to the end of this block, so the images are loaded inside it.
        CWindowPacks packs("menu/UnchainRelation.dat");
        LoadBackground("menu/UnchainRelation/back.tcb");
        CentreInGameArea();
        if (m_homeX == kHomeUnset) m_homeX = m_x;
        if (m_homeY == kHomeUnset) m_homeY = m_y;
        AddButton(253, 15, "menu/share/close.tca", nullptr, [] {
            if (CUnchainRelationWnd* w = Self()) w->Show(false);
        }, LanguageLine(19));
        m_dissolveMaster = AddButton(220, 53, "menu/share/newbutton.tca", LanguageLine(409), [] {
            if (CUnchainRelationWnd* w = Self()) w->DissolveMaster();
        });
        m_dissolveApprentice = AddButton(220, 95, "menu/share/newbutton.tca", LanguageLine(286), [] {
            if (CUnchainRelationWnd* w = Self()) w->DissolveApprentice();
        });
        // Both buttons stay disabled until OnData has received a list, as there is no id to send
        // before that.
        m_dissolveMaster->SetEnabled(false);
        m_dissolveApprentice->SetEnabled(false);
        m_bar = new CScrollBar(this, 192, 95, 10, 104, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_bar->SetChangeCallback(BarMoved, 0);
    }
    m_selectionBar.Create(kBarWidth, kRowHeight);
    m_selectionBar.Clear(kSelectionPixel);
    Reset(0);
}

CUnchainRelationWnd::~CUnchainRelationWnd() { delete m_bar; }

int CUnchainRelationWnd::Reset(int) {
    m_open = 0;
    SetX(kGameAreaWidth - m_width);
    SetY((kGameAreaHeight - m_height) / 2 - 12);
    for (Row& r : m_rows) r = Row{};
    m_firstValue = 0;
    m_masterId = 0;
    std::memset(m_masterName, 0, sizeof m_masterName);
    SetScrollRange(1);
    m_bar->SetPosition(0);
    // Set directly, because Scrolled ignores the bar while the list is too short to scroll, as it
    // is once the rows are emptied.
    m_topRow = 0;
    m_selected = -1;
    return 1;
}

void CUnchainRelationWnd::Show(bool open) {
    // Every opening starts on the first apprentice; no sound.
    m_open = open ? 1 : 0;
    if (open) m_selected = 0;
    OnShow(open);
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
}

void CUnchainRelationWnd::SetScrollRange(int range) {
    m_scrollRange = range;
    m_bar->SetCount(range);
}

// Reads pairs of lines, an id and then a name, until the rows are full, the text ends or an id
// line does not parse. Rows read before a bad line are kept, and the unused ones stay empty.
int CUnchainRelationWnd::ReadApprentices(const CRecordReader& record, Row (&rows)[kRows]) {
    for (Row& r : rows) r = Row{};
    const std::string_view text = record.Text(kListAt);
    size_t at = 0;
    int count = 0;
    while (count < kRows && at < text.size()) {
        int32_t id = 0;
        if (!ParseId(NextLine(text, at), &id)) break;
        std::string_view name = NextLine(text, at);
        if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
        // A name is the whole line, blanks and all, cut to the row at a character boundary.
        char whole[kNameBytes + 2] = {};
        // At most kNameBytes + 1 bytes go into a zeroed buffer of kNameBytes + 2, so the text
        // handed to CopyTextCut is always terminated.
        std::memcpy(whole, name.data(), name.size() < kNameBytes + 1 ? name.size() : kNameBytes + 1);
        rows[count].id = id;
        CopyTextCut(rows[count].name, sizeof rows[count].name, whole);
        ++count;
    }
    return count;
}

void CUnchainRelationWnd::OnData(CWinGame*, const CRecordReader& record) {
    switch (record.U8(2)) {
        case 9: Show(record.U8(3) != 0); break;
        case 10: {
            m_firstValue = record.I32(3);
            m_masterId = record.I32(7);
            master_sys::CopyField(record, 11, 19, m_masterName);
            // A list sent again keeps the apprentice chosen on his row, wherever it stands now,
            // and chooses nobody once he is gone: a row chosen in the old list would name
            // whoever comes there in this one.
            const int32_t chosen = m_selected >= 0 && m_selected < kRows ? m_rows[m_selected].id : 0;
            ReadApprentices(record, m_rows);
            // When the chosen row was empty, the selection is left alone, so the row 0 set by Show
            // becomes the first apprentice once the first list arrives.
            if (chosen > 0) {
                m_selected = -1;
                for (int i = 0; i < kRows; ++i)
                    if (m_rows[i].id == chosen) m_selected = i;
            }
            int leading = 0;
            while (leading < kRows && m_rows[leading].id != 0) ++leading;
            // Counts the possible top rows: a list that just fills the visible rows gives 1, and
            // one apprentice more gives 2.
            SetScrollRange(leading - (kVisibleRows - 1));
            m_dissolveMaster->SetEnabled(true);
            m_dissolveApprentice->SetEnabled(true);
            m_dirty = 1;
            break;
        }
        default: break;
    }
}

void CUnchainRelationWnd::Scrolled(int position) {
    int leading = 0;
    while (leading < kRows && m_rows[leading].id != 0) ++leading;
    // The top row moves only when there are more apprentices than visible rows; a negative
    // position is ignored.
    if (leading >= kVisibleRows + 1 && position >= 0) m_topRow = position;
}

void CUnchainRelationWnd::DissolveMaster() {
    // Sends nothing without a master. The window's own data is left as it is, and changes only
    // when the server sends a new list.
    if (m_masterId > 0) SendSocialLine("teacher dissolve_shifu %d", int(m_masterId));
}

void CUnchainRelationWnd::DissolveApprentice() {
    // An empty row dissolves nothing.
    if (m_selected >= 0 && m_selected < kRows && m_rows[m_selected].id > 0)
        SendSocialLine("teacher dissolve_tudi %d", int(m_rows[m_selected].id));
}

int CUnchainRelationWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_bar->OnLButtonDown(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (x >= kListLeft && x <= kListRight && y >= kListTop && y <= kListBottom) {
        // The height inside the list gives the visible line, and m_topRow turns it into a list
        // row: the third line with m_topRow 1 is 2 + 1 = row 3.
        const int row = m_topRow + (y - kListTop) / kRowHeight;
        // An empty row keeps the selection as it was.
        if (row >= 0 && row < kRows && m_rows[row].id > 0) {
            m_selected = row;
            m_dirty = 1;
        }
        return 1;
    }
    return CMasterSysWindow::OnLButtonDown(wParam, lParam);
}

int CUnchainRelationWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // The bar's result is not checked, so the window's own handler sees each release as well.
    m_bar->OnLButtonUp(wParam, lParam);
    return CGameWindow::OnButtonUp(wParam, lParam);
}

int CUnchainRelationWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // The scroll bar first; the cursor keeps its mode over this window.
    if (m_bar->OnMouseMove(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

int CUnchainRelationWnd::OnRButtonDown(WPARAM, LPARAM) {
    // Anywhere, the buttons included.
    Show(false);
    // Must follow Show, which sets the flag to 1.
    m_dirty = 0;
    return 1;
}

void CUnchainRelationWnd::DrawTexts(WCanvas& canvas) {
    m_bar->Draw(canvas, 0, 255);
    const char* title = Shown(797);
    Text(m_x + CentredX(71, 169, title), m_y + 18, title, kWhite);
    Text(m_x + 30, m_y + 55, Shown(798), kWhite);
    Text(m_x + 100, m_y + 55, m_masterName, kWhite);
    Text(m_x + 30, m_y + 78, Shown(799), kWhite);
    for (int k = 0; k < kVisibleRows; ++k) {
        const int row = m_topRow + k;
        // Skips lines past the end of the list as well as empty rows, so a short list leaves its
        // lower lines blank.
        if (row < 0 || row >= kRows || m_rows[row].id == 0) continue;
        Text(m_x + 30, m_y + 100 + kRowHeight * k, m_rows[row].name, kWhite);
        if (row == m_selected)
            canvas.SetPos(m_x + 27, m_y + 100 + kRowHeight * k).Draw(m_selectionBar, kDrawOpaque);
    }
}
