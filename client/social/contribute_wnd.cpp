/*
 * Shows contribution figures from incoming records in two windows that share a base class for
 * loading the background, placing, opening and mouse moves. The summary keeps one pair of numbers
 * that each accepted record overwrites, and its second button sends the query line. The table
 * gathers one row per record and adds only to free rows, so ClearRows has to run before a new set
 * is taken in. Both drop records whose first byte is not their own sub-type.
 */
#include "client/social/contribute_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/dialog_services.h"
#include "platform/engine/canvas.h"

namespace {

using master_sys::CentredX;
using master_sys::Shown;
using master_sys::Text;

constexpr int kWhite = 0xFFFFFF, kHeading = 0xFFA500;

// Button actions look their window up at click time and do nothing while the game screen or the
// window does not exist.
CContributeWnd* Summary() { return g_winGame ? g_winGame->m_contributeWnd : nullptr; }
CContributeListWnd* Table() { return g_winGame ? g_winGame->m_contributeListWnd : nullptr; }

void DrawTitle(int wx, int wy) {
    const char* title = Shown(411);
    Text(wx + CentredX(71, 169, title), wy + 18, title, kWhite);
}

}  // namespace

// ---- common ----------------------------------------------------------------------------------

CContributeWindow::CContributeWindow(const char* pack, const char* back) {
    CWindowPacks packs(pack);
    LoadBackground(back);
    CentreInGameArea();
    // The centred place becomes the home position only where none is set yet. Reset, called later
    // by the derived constructors, then moves the window to the right edge.
    if (m_homeX == kHomeUnset) m_homeX = m_x;
    if (m_homeY == kHomeUnset) m_homeY = m_y;
}

void CContributeWindow::Show(bool open) {
    // Only the open flag and the window stack: no sound, no redraw flag.
    m_open = open ? 1 : 0;
    OnShow(open);
    // The callback is optional and receives only the window, so m_open must already hold the new
    // state when it runs.
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
}

int CContributeWindow::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

int CContributeWindow::Reset(int) {
    m_open = 0;
    // The position is worked out from the window's size, so the background has to be loaded first.
    // A window 300 high in an area 600 high would get y 150 - 12 = 138.
    SetX(kGameAreaWidth - m_width);
    SetY((kGameAreaHeight - m_height) / 2 - 12);
    return 1;
}

// ---- summary ---------------------------------------------------------------------------------

CContributeWnd::CContributeWnd(void*, int, int, int, int)
    : CContributeWindow("menu/Contribute.dat", "menu/Contribute/back1.tcb") {
    {
        // The pack object in the base constructor is already destroyed here, so the button
        // pictures need one of their own.
        CWindowPacks packs("menu/Contribute.dat");
        AddButton(180, 185, "menu/share/newbutton.tca", LanguageLine(19), [] {
            if (CContributeWnd* w = Summary()) w->Show(false);
        });
        AddButton(60, 185, "menu/share/new_8_button.tca", LanguageLine(889),
                  [] { SendSocialLine("teacher query_tudi_gongxian "); });
    }
    // The call belongs in this constructor: made from the base constructor it would reach only the
    // base version and skip this class's fields.
    Reset(0);
}

int CContributeWnd::Reset(int value) {
    m_time = 0;
    m_bonusValue = 0;
    return CContributeWindow::Reset(value);
}

void CContributeWnd::OnData(const CRecordReader& data) {
    if (data.U8(0) != 15) return;
    m_time = data.I32(5);
    m_bonusValue = data.I32(9);
    m_dirty = 1;
}

void CContributeWnd::DrawTexts(WCanvas&) {
    DrawTitle(m_x, m_y);
    Text(m_x + 35, m_y + 60, Shown(137), kWhite);
    char line[256], label[128];
    // The caption is copied into label at once, so the lines below do not depend on how long the
    // text returned by Shown stays valid.
    std::snprintf(label, sizeof label, "%s", Shown(141));
    std::snprintf(line, sizeof line, "%s: %d", label, int(m_bonusValue));
    Text(m_x + 35, m_y + 100, line, kWhite);
    char time[160];
    master_sys::HoursMinutes(time, sizeof time, m_time);
    std::snprintf(label, sizeof label, "%s", Shown(138));
    // A line longer than the buffer shows what fits.
    if (std::snprintf(line, sizeof line, "%s %s", label, time) < 0) line[0] = 0;
    Text(m_x + 35, m_y + 120, line, kWhite);
    Text(m_x + 35, m_y + 140, Shown(890), kWhite);
}

// ---- table -----------------------------------------------------------------------------------

CContributeListWnd::CContributeListWnd(void*, int, int, int, int)
    : CContributeWindow("menu/contribute.dat", "menu/contribute/back2.tcb") {
    {
        CWindowPacks packs("menu/contribute.dat");
        AddButton(180, 264, "menu/share/newbutton.tca", LanguageLine(19), [] {
            if (CContributeListWnd* w = Table()) w->Show(false);
        });
        // The second button has no action.
        AddButton(60, 264, "menu/share/new_8_button.tca", LanguageLine(889), nullptr);
    }
    Reset(0);
}

int CContributeListWnd::Reset(int value) {
    ClearRows();
    return CContributeWindow::Reset(value);
}

void CContributeListWnd::ClearRows() {
    for (Row& r : m_rows) r = Row{};
    m_dirty = 1;
}

// Rows fill from the top, and ids are not compared: the same id sent twice takes two rows. A
// record with id 0 leaves its row counted as free, so the next record overwrites it.
void CContributeListWnd::AddRow(const CRecordReader& data) {
    if (data.U8(0) != 17) return;
    for (Row& r : m_rows) {
        if (r.id != 0) continue;
        r.id = data.I32(1);
        r.time = data.I32(5);
        r.bonusValue = data.I32(9);
        // The name fills up to 20 bytes; our own NUL ends a full one.
        data.CopyBytes(13, r.name, kNameBytes);
        r.name[kNameBytes] = 0;
        m_dirty = 1;
        return;
    }
}

// 3600 seconds and more go to HoursMinutes. 3599 gives 59 and the minutes word, 60 gives 1 and the
// word, and 59 or less, negative values included, gives a bare "0". Seconds left over from a
// minute are cut off, not rounded.
void CContributeListWnd::TimeText(char* out, size_t size, int seconds) {
    if (seconds >= 3600) {
        master_sys::HoursMinutes(out, size, seconds);
    } else if (seconds >= 60) {
        char minutes[64];
        std::snprintf(minutes, sizeof minutes, "%s", Shown(master_sys::kMinutesLine));
        std::snprintf(out, size, "%d%s", seconds / 60, minutes);
    } else {
        std::snprintf(out, size, "%d", 0);
    }
}

void CContributeListWnd::DrawTexts(WCanvas&) {
    DrawTitle(m_x, m_y);
    Text(m_x + 38, m_y + 63, Shown(891), kHeading);
    Text(m_x + 113, m_y + 63, Shown(141), kHeading);
    Text(m_x + 202, m_y + 63, Shown(138), kHeading);
    // Stopping at the first free row loses nothing, because AddRow fills from the top and rows are
    // freed only all together. The tenth row lies at 83 + 16 * 9 = 227, above the buttons at 264.
    for (int k = 0; k < kRows && m_rows[k].id != 0; ++k) {
        const Row& r = m_rows[k];
        const int y = m_y + 83 + 16 * k;
        char value[160];
        Text(m_x + 38, y, r.name, kWhite);
        std::snprintf(value, sizeof value, "%d", int(r.bonusValue));
        Text(m_x + 120, y, value, kWhite);
        TimeText(value, sizeof value, r.time);
        Text(m_x + 200, y, value, kWhite);
    }
}
