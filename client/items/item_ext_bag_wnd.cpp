/*
 * Shows one extension bag as a grid of cells and maps mouse points to slots of the item bag. Open
 * clears the old state, sets the columns, loads the artwork for the bag's size and only then
 * places the window, since placing needs the width. Mouse handlers find the cell with CellAt and
 * leave the item handling to bag_actions. On closing, the position goes to the item window, where
 * the next Open reads it back.
 */
#include "client/items/item_ext_bag_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/items/bag_actions.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

// Static, so extension windows share one last-use value and one lock frame.
uint32_t CItemExtBagWnd::s_lastUse = 0;
int32_t CItemExtBagWnd::s_lockFrame = 0;

namespace {

constexpr const char* kPack = "menu/itemwnd.dat";
constexpr int kTooltipLine = 19;
constexpr int kTitleLine = 327;
// Indexed by BagSizeIndex. The 0 columns of entry 0 make CellAt answer -1 and keep Draw from
// dividing by zero.
constexpr int kColumnsByIndex[4] = {0, 3, 4, 6};
constexpr int kCloseX[4] = {0, 94, 132, 210};
constexpr int kCloseY = 9;

}  // namespace

CItemExtBagWnd::CItemExtBagWnd(void*, int, int, int, int) { Reset(0); }

CItemExtBagWnd::~CItemExtBagWnd() = default;

int CItemExtBagWnd::Reset(int) {
    m_bag = 0;
    m_selectedCell = -1;
    m_selectedSlot = -1;
    m_hoveredSlot = -1;
    m_sizeValue = 0;
    m_columns = 0;
    return 1;
}

int CItemExtBagWnd::BagCells() const { return BagCellCount(m_sizeValue); }

void CItemExtBagWnd::LoadBackground(int sizeValue) {
    // Open's Reset has just set the remembered size to 0, so a nonzero size is loaded anew at each
    // opening.
    if (sizeValue == m_sizeValue) return;
    CWindowPacks packs(kPack);
    m_background.Free();
    m_width = m_height = 0;
    const int index = BagSizeIndex(sizeValue);
    if (index > 0) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/itemwnd/back%d.tcb", index);
        CGameWindow::LoadBackground(path);
    }
    m_sizeValue = sizeValue;
    if (!m_selectionBox.m_data) m_selectionBox.LoadTcb("menu/share/selbox.tcb");
    if (!m_closeButton) m_closeButton = AddButton(0, 0, "menu/share/close.tca", nullptr, nullptr, LanguageLine(kTooltipLine));
    if (index > 0) m_closeButton->SetPosition(kCloseX[index], kCloseY);
}

void CItemExtBagWnd::Open(int bag, int sizeValue) {
    Reset(0);
    m_bag = bag;
    m_columns = kColumnsByIndex[BagSizeIndex(sizeValue)];
    LoadBackground(sizeValue);
    CItemWnd* bagWnd = item_links::ItemWindow(false);
    if (!bagWnd || bag < 1 || bag > CItemWnd::kExtBags) return;
    const int kept = bag - 1;
    // A kept position of 0, 0 counts as none, so a window closed in that corner gets the default
    // place again.
    if (bagWnd->m_extBagX[kept] != 0 || bagWnd->m_extBagY[kept] != 0) {
        SetX(bagWnd->m_extBagX[kept]);
        SetY(bagWnd->m_extBagY[kept]);
        return;
    }
    // Left of the item window, or at its right edge when that would be off screen: item window at
    // 100, this one 140 wide, gives -40, so the right side is taken. Bags 1, 2 and 3 get y 0, 200
    // and 400.
    int x = bagWnd->m_x - m_width;
    if (x < 0) x = bagWnd->m_x + bagWnd->m_width;
    SetX(x);
    SetY(200 * bag - 200);
}

void CItemExtBagWnd::Show(bool open) {
    if (!open) {
        CItemWnd* bagWnd = item_links::ItemWindow(false);
        if (bagWnd && m_bag >= 1 && m_bag <= CItemWnd::kExtBags) {
            bagWnd->m_extBagX[m_bag - 1] = m_x;
            bagWnd->m_extBagY[m_bag - 1] = m_y;
        }
    }
    CGameWindow::Show(open);
}

int CItemExtBagWnd::CellAt(int x, int y) const {
    const int rows = Rows();
    if (m_columns <= 0 || rows <= 0) return -1;
    // Tested before dividing: integer division rounds toward zero, so a point just left of the
    // grid would count as column 0. With 4 columns, the third column of the second row is cell 2 +
    // 4 * 1 = 6.
    if (x < kGridX || x > kCellPitch * m_columns + kGridX - 1 || y < kGridY || y > kCellPitch * rows + kGridY - 1)
        return -1;
    return (x - kGridX) / kCellPitch + m_columns * ((y - kGridY) / kCellPitch);
}

bag_actions::CellClick CItemExtBagWnd::Click(int x, int y, WPARAM wParam) {
    return bag_actions::CellClick(this, m_bag, CellAt(x, y), false, &m_selectedCell, &m_selectedSlot, wParam);
}

int CItemExtBagWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_closeButton && m_closeButton->Contains(x, y)) {
        PressButton(m_closeButton, wParam, lParam);
        Show(false);
        return 1;
    }
    return bag_actions::LeftClick(Click(x, y, wParam));
}

int CItemExtBagWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    return bag_actions::RightClick(Click(LocalX(lParam), LocalY(lParam), wParam), &s_lastUse);
}

int CItemExtBagWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_closeButton && m_closeButton->Contains(x, y)) {
        HoverButton(m_closeButton, m_x, m_y, wParam, lParam);
        return 1;
    }
    const int cell = CellAt(x, y);
    if (cell >= 0) {
        // Here the selection box follows the mouse.
        m_selectedCell = cell;
        // A bag's slots start at kCells times its number: cell 5 of bag 2 is slot 2 * kCells + 5.
        m_selectedSlot = m_hoveredSlot = CItemWnd::kCells * m_bag + cell;
        bag_actions::HoverCell(this, m_hoveredSlot, cell % m_columns, cell / m_columns, kGridX, kGridY);
        return 1;
    }
    // Another window may own the hover box, so it is cleared only while this one does. The
    // selected cell stays where the mouse last was.
    if (CHoverBox* box = item_links::HoverBox(); box && box->m_owner == this) box->m_index = 0;
    bag_actions::HoverNothing();
    return 1;
}

void CItemExtBagWnd::Draw(WCanvas& canvas) {
    CItemBag* bag = item_links::Bag();
    const int x0 = m_x + kGridX, y0 = m_y + kGridY;
    bag_actions::DrawItemAnimations(canvas, m_bag, x0, y0, m_columns);
    if (CMainWindowText* text = MainWindowText()) {
        const char* title = LanguageLine(kTitleLine);
        const int length = static_cast<int>(std::strlen(title));
        // Centres the title at 7 pixels a byte: 10 bytes in a width of 200 start at (200 - 70) / 2
        // = 65.
        text->DrawPlainText(m_x + (m_width - 7 * length) / 2, m_y + 12, title, 0xFFFFFF);
    }
    DrawButtons(canvas);
    const int cells = BagCells();
    if (bag && m_columns > 0 && m_selectedCell >= 0 && m_selectedCell < cells) {
        const int slot = CItemWnd::kCells * m_bag + m_selectedCell;
        if (bag->HasItem(slot) && bag->m_highlights[slot] == 0 && m_selectionBox.m_data) {
            const int c = m_selectedCell % m_columns, r = m_selectedCell / m_columns;
            canvas.SetPos(m_x + 13 + kCellPitch * c, m_y + 42 + kCellPitch * r).Draw(m_selectionBox.m_sprite, kDrawBlend);
        }
    }
    const item_links::Art& art = item_links::ItemArt();
    // For these sizes the mark goes on each cell, including empty ones and those CanUseSlot
    // refuses.
    const bool allForbidden = m_sizeValue >= 1 && m_sizeValue <= 3;
    for (int cell = 0; cell < cells && m_columns > 0; ++cell) {
        const int slot = CItemWnd::kCells * m_bag + cell;
        const int cx = x0 + kCellPitch * (cell % m_columns), cy = y0 + kCellPitch * (cell / m_columns);
        if (bag_actions::CanUseSlot(slot)) bag_actions::DrawCell(canvas, slot, cx, cy, s_lockFrame);
        if (allForbidden && art.forbidden && art.forbidden->m_data)
            canvas.SetPos(cx - 4, cy - 4).Draw(art.forbidden->m_sprite, kDrawBlend);
    }
    // Stepped after the loop, so the cells of one pass share a frame.
    bag_actions::StepLockFrame(&s_lockFrame);
    DrawBackground(canvas);
}
