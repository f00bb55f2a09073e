/*
 * Keeps one bag item by its id and sends the command for it. A left press ends the cursor's carry
 * and stores the carried id; drawing and OK each look that id up in the bag again, so the item may
 * change cells meanwhile. OK, cancel and a refused drop clear the id and disable both buttons
 * together. The static handlers fetch the window through item_links because they are given no
 * instance.
 */
#include "client/items/decompound_wnd.h"

#include <cstdio>

#include "client/actor/item_bag.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kCloseTipLine = 19, kCancelLine = 18, kOkLine = 828, kTextLine = 128;
constexpr int kWhite = 0xFFFFFF;
// Top-left of the placed item's icon; the bag icons are drawn by their middle.
constexpr int kIconX = 85, kIconY = 18, kIconHalf = 16;

}  // namespace

CDecompoundWnd::CDecompoundWnd(void*, int, int, int, int) {
    CWindowPacks packs("menu/decompoundwnd.dat");
    LoadBackground("menu/decompoundwnd/back.tcb");
    m_closeButton = AddButton(170, 8, "menu/share/close.tca", nullptr, &CDecompoundWnd::OnClose, LanguageLine(kCloseTipLine));
    m_okButton = AddButton(37, 125, "menu/share/newbutton.tca", LanguageLine(kOkLine), &CDecompoundWnd::OnOk);
    m_cancelButton = AddButton(124, 125, "menu/share/newbutton.tca", LanguageLine(kCancelLine), &CDecompoundWnd::OnCancel);
    // Comes last: Reset reads the window's width and needs the OK and cancel buttons to exist.
    Reset(0);
}

int CDecompoundWnd::Reset(int) {
    m_open = 0;
    SetX(kGameAreaWidth - m_width);
    SetY((kGameAreaHeight - m_height) / 2 - 12);
    SetActionsEnabled(false);
    return 1;
}

void CDecompoundWnd::SetActionsEnabled(bool enabled) {
    m_okButton->SetEnabled(enabled);
    m_cancelButton->SetEnabled(enabled);
}

void CDecompoundWnd::SetNpc(const CRecordReader& record) { m_npcId = record.I32(3); }

void CDecompoundWnd::OnClose() {
    if (CDecompoundWnd* w = item_links::DecomposeWindow()) w->Show(false);
}

void CDecompoundWnd::OnOk() {
    if (CDecompoundWnd* w = item_links::DecomposeWindow()) w->Decompose();
}

void CDecompoundWnd::OnCancel() {
    if (CDecompoundWnd* w = item_links::DecomposeWindow()) w->EmptySlot();
}

void CDecompoundWnd::Decompose() {
    const CItemBag* bag = item_links::Bag();
    // An item that left the bag since it was put here is no longer shown, nor sent.
    if (m_placed && bag && bag->SlotOfItem(m_itemId) >= 0) {
        char line[64];
        // Both ids go out in hex and the code in decimal: NPC 255 and item 4096 give "pf4 ff# 6502
        // 1000#". A negative id prints as eight hex digits, so the longest line is 30 characters.
        std::snprintf(line, sizeof line, "pf4 %x# %d %x#\r\n", static_cast<unsigned>(m_npcId), kDecomposeCode,
                      static_cast<unsigned>(m_itemId));
        DialogSendCommand(line);
    }
    EmptySlot();
}

// The NPC id stays, so another item can be dropped for the same NPC.
void CDecompoundWnd::EmptySlot() {
    m_placed = 0;
    m_itemId = 0;
    SetActionsEnabled(false);
}

int CDecompoundWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    CarriedItem carried;
    // With nothing carried this is false, and a placed item stays while the press goes on to start
    // a drag. Otherwise the carry ends even if the slot test below refuses the item.
    if (TakeCarriedItem(&carried)) {
        const CItemBag* bag = item_links::Bag();
        if (bag && carried.sourceSlot >= 0 && carried.sourceSlot < CItemBag::kBagSlots && bag->HasItem(carried.sourceSlot)) {
            m_itemId = carried.itemId;
            m_placed = 1;
            SetActionsEnabled(true);
        } else {
            EmptySlot();
        }
    }
    BeginDrag();
    return 1;
}

int CDecompoundWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    // Closing takes the item back off the window: nothing stays to be sent unseen.
    Show(false);
    EmptySlot();
    return 1;
}

void CDecompoundWnd::DrawTexts(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) text->DrawPlainText(m_x + 70, m_y + 70, LanguageLine(kTextLine), kWhite);
    const CItemBag* bag = item_links::Bag();
    const int cell = m_placed && bag ? bag->SlotOfItem(m_itemId) : -1;
    // A cell of 0 or more implies that the bag is not null. The icon's middle lies 85 + 16 = 101
    // right of and 18 + 16 = 34 below the window's corner.
    if (cell >= 0) DrawItemBagIcon(canvas, bag->GetTemplateId(cell), m_x + kIconX + kIconHalf, m_y + kIconY + kIconHalf);
}
