/*
 * Keeps the latest organisation figures from the server's records and draws them as labelled rows.
 * OnOrgMessage copies fields into members and marks the window dirty; DrawTexts formats those
 * members afresh, so records may come in pieces and in any order. Upgrade sends the NPC id that
 * sub-type 70 stored. Mouse input goes to the scroll bar before the buttons, and a press neither
 * takes drags the window.
 */
#include "client/social/org_state_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kLabel = 0xFFC125;
constexpr int kHomeX = 485, kHomeY = 120;
// A text of 39 bytes and its NUL exactly fill m_text.
constexpr size_t kNameField = 12, kTextField = 39;

COrgStateWnd* Self() { return g_winGame ? g_winGame->m_orgStateWnd : nullptr; }

void OnClose() {
    if (COrgStateWnd* w = Self()) w->Show(false);
}
void OnUpgrade() {
    if (COrgStateWnd* w = Self()) w->Upgrade();
}
int BarMoved(void* window, int position, int) {
    // The cast passes through CWidget because static_cast from void* makes no address adjustment
    // for a derived class.
    static_cast<COrgStateWnd*>(static_cast<CWidget*>(window))->m_topRow = position;
    return 0;
}

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

// N is deduced from the destination array, so the cut uses its real size. The text is cut first
// and then converted in place.
template <size_t N>
void CopyConverted(const CRecordReader& data, size_t offset, size_t count, char (&dst)[N]) {
    char field[64] = {};
    data.CopyText(offset, field, count + 1 < sizeof field ? count + 1 : sizeof field);
    CopyTextCut(dst, N, field);
    ConvertTextInPlace(dst);
}

}  // namespace

COrgStateWnd::COrgStateWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/orgstate.dat");
        LoadBackground("menu/orgstate/back.tcb");
        AddButton(248, 15, "menu/share/close.tca", nullptr, OnClose);
        m_upgradeButton = AddButton(210, 450, "menu/share/new_button.tca", LanguageLine(509), OnUpgrade);
        m_bar = new CScrollBar(this, 284, 246, 10, 196, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_bar->SetChangeCallback(BarMoved, 0);
    }
    // Reset uses m_bar, so it runs after the bar is made.
    Reset(0);
}

COrgStateWnd::~COrgStateWnd() { delete m_bar; }

int COrgStateWnd::Reset(int) {
    m_open = 0;
    SetX(kHomeX);
    SetY(kHomeY);
    // With the id at 0 and the texts zeroed, nothing of an earlier organisation is left to be
    // shown or sent.
    m_npcId = m_valueA = m_valueB = 0;
    m_f1 = m_f2 = m_f3 = 0;
    m_f4 = m_f8 = m_f12 = m_f16 = m_f20 = 0;
    m_kept[0] = m_kept[1] = 0;
    std::memset(m_name, 0, sizeof m_name);
    std::memset(m_text, 0, sizeof m_text);
    m_bar->SetCount(1);
    return 1;
}

void COrgStateWnd::OnOrgMessage(const CRecordReader& data) {
    // The reader starts at the sub-type byte, so the offsets below count from it.
    switch (data.U8(0)) {
        case 14:
            m_kept[0] = data.I16(1);
            m_kept[1] = data.I16(3);
            break;
        case 70:
            Show(true);
            // The layout is three 4-byte values at 1, 5 and 9, then 12 bytes of name at 13 and 39
            // of text at 25. The figures of sub-type 71 are left alone, so ones stored earlier
            // still show.
            m_npcId = data.I32(1);
            m_valueA = data.I32(5);
            m_valueB = data.I32(9);
            CopyConverted(data, 13, kNameField, m_name);
            CopyConverted(data, 25, kTextField, m_text);
            break;
        case 71:
            // Three single bytes come first, then five 4-byte values from offset 4 on.
            m_f1 = data.U8(1);
            m_f2 = data.U8(2);
            m_f3 = data.U8(3);
            m_f4 = data.I32(4);
            m_f8 = data.I32(8);
            m_f12 = data.I32(12);
            m_f16 = data.I32(16);
            m_f20 = data.I32(20);
            break;
        // Returns before the dirty mark, so an unknown sub-type changes nothing.
        default: return;
    }
    m_dirty = 1;
}

// The id is written in hexadecimal: 4096 gives "talk 1000# upgrade". The window stays open and its
// figures stand until another record arrives.
void COrgStateWnd::Upgrade() { SendSocialLine("talk %x# upgrade", unsigned(m_npcId)); }

int COrgStateWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

// The bar is told of the release wherever the cursor is, so a drag of it can end outside; a button
// is told only under the cursor.
int COrgStateWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    m_bar->OnLButtonUp(wParam, lParam);
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    return 1;
}

int COrgStateWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    m_bar->OnMouseMove(wParam, lParam);
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    CancelCursorModeUnlessKept();
    return 1;
}

int COrgStateWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

void COrgStateWnd::DrawTexts(WCanvas& canvas) {
    // Drawn before the text check, so the bar appears even when there is no text object.
    m_bar->Draw(canvas, 0, 255);
    CMainWindowText* text = MainWindowText();
    if (!text) return;
    text->DrawPlainText(m_x + 114, m_y + 15, LanguageLine(510), kWhite);
    struct Row {
        int labelX, y, line, valueX;
        const char* value;
    };
    char fraction[32], figures[8][16];
    // Values 3 and 10 read "3 / 10". Two 11-character numbers, the separator and the NUL need 26
    // bytes, so 32 are enough.
    std::snprintf(fraction, sizeof fraction, "%d / %d", int(m_valueA), int(m_valueB));
    // The order is that of the screen, left to right and top to bottom, not of the record;
    // figures[i] in the rows below relies on it.
    const int values[8] = {m_f4, m_f1, m_f8, m_f12, m_f2, m_f3, m_f16, m_f20};
    for (int i = 0; i < 8; ++i) std::snprintf(figures[i], sizeof figures[i], "%d", values[i]);
    // The rows point at members and at the local buffers above, so those must be filled first and
    // the table is good only within this call.
    const Row rows[] = {
        {20, 63, 511, 80, m_name},        {20, 82, 512, 80, m_text},        {20, 104, 513, 80, fraction},
        {20, 136, 23, 70, figures[0]},    {170, 136, 514, 220, figures[1]}, {20, 154, 515, 70, figures[2]},
        {170, 154, 516, 220, figures[3]}, {20, 173, 517, 70, figures[4]},   {170, 173, 518, 220, figures[5]},
        {20, 192, 519, 70, figures[6]},   {170, 192, 520, 220, figures[7]},
    };
    for (const Row& r : rows) {
        text->DrawText(m_x + r.labelX, m_y + r.y, Shown(r.line), kLabel, 0, false);
        text->DrawText(m_x + r.valueX, m_y + r.y, r.value, kWhite, 0, false);
    }
    // These headings have no value beside them, so they stay outside the table.
    text->DrawText(m_x + 20, m_y + 218, Shown(521), kWhite, 0, false);
    text->DrawText(m_x + 20, m_y + 247, Shown(522), kLabel, 0, false);
    text->DrawText(m_x + 120, m_y + 247, Shown(23), kLabel, 0, false);
    text->DrawText(m_x + 205, m_y + 247, Shown(523), kLabel, 0, false);
}
