/*
 * Runs two windows that collect two bag items and send their ids to the server as one command. A
 * click goes to a button first, then to a slot, which takes the carried item; the derived window
 * then refreshes m_rate through UpdateRate. The confirm button leads through a static handler to
 * Confirm, which sends the line and empties the slots. The base class holds slots, hit test and
 * sending, while the derived classes supply pictures, texts, the command verb and the rate.
 */
#include "client/items/item_pair_wnd.h"

#include <cstdio>

#include "client/actor/item_bag.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kCloseTipLine = 19, kTransferLine = 148, kTitleLine = 149, kFromLine = 150, kToLine = 151, kRateLine = 152;
constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kSlotX[CItemPairWnd::kSlots] = {14, 74};

}  // namespace

// ---- the shared part -------------------------------------------------------------------------

CItemPairWnd::CItemPairWnd(const char* verb) : m_verb(verb) {}

// The slots get their x here, so until this has run both lie at 0. The derived constructors call
// it last.
int CItemPairWnd::Reset(int) {
    m_open = 0;
    m_rate = 0;
    EmptySlots();
    for (int i = 0; i < kSlots; ++i) m_slots[i].x = kSlotX[i];
    return 1;
}

// Only the ids are cleared; x stays, so the slots can still be hit and filled again.
void CItemPairWnd::EmptySlots() {
    for (Slot& s : m_slots) {
        s.itemId = 0;
    }
}

// Runs for opening and closing alike, so items chosen in one session do not reappear in the next.
void CItemPairWnd::OnShow(bool) { EmptySlots(); }

// Id 0 has no test of its own: an empty slot counts as unfilled because SlotOfItem is relied on to
// answer below zero for it.
bool CItemPairWnd::BothFilled() const {
    const CItemBag* bag = item_links::Bag();
    if (!bag) return false;
    for (const Slot& s : m_slots)
        if (bag->SlotOfItem(s.itemId) < 0) return false;
    return true;
}

// Both edges are included: the first slot takes x 14..42, the second 74..102, and both take y
// 45..77.
int CItemPairWnd::SlotAt(int x, int y) const {
    for (int i = 0; i < kSlots; ++i)
        if (x >= m_slots[i].x && x <= m_slots[i].x + kSlotWidth && y >= kSlotY && y <= kSlotY + kSlotHeight) return i;
    return -1;
}

void CItemPairWnd::Confirm() {
    // Checked again at the click, because an item may have left the bag since it was dropped here.
    if (!BothFilled()) return;
    char line[80];
    // The ids go out in hexadecimal, first slot first: with verb mix3, ids 26 and 255 give "mix3
    // XX# 1a# ff#".
    std::snprintf(line, sizeof line, "%s XX# %x# %x#\r\n", m_verb, static_cast<unsigned>(m_slots[0].itemId),
                  static_cast<unsigned>(m_slots[1].itemId));
    DialogSendCommand(line);
    EmptySlots();
}

int CItemPairWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const int s = SlotAt(x, y);
    CarriedItem carried;
    // The slot test comes first, so a click beside the slots does not take the carried item from
    // the cursor.
    if (s >= 0 && TakeCarriedItem(&carried)) {
        const CItemBag* bag = item_links::Bag();
        Slot& slot = m_slots[s];
        // The range is tested before HasItem is asked, as the item may have been picked up
        // somewhere other than a bag cell.
        const bool inBag = bag && carried.sourceSlot >= 0 && carried.sourceSlot < CItemBag::kBagSlots && bag->HasItem(carried.sourceSlot);
        slot.itemId = inBag ? carried.itemId : 0;
    }
    // Runs even when the click missed both slots, so with two items in place the proficiency
    // window asks the server again on each such click.
    UpdateRate();
    BeginDrag();
    return 1;
}

int CItemPairWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

void CItemPairWnd::Draw(WCanvas& canvas) {
    DrawTexts(canvas);
    DrawBackground(canvas);
}

void CItemPairWnd::DrawSlotIcons(WCanvas& canvas) {
    const CItemBag* bag = item_links::Bag();
    if (!bag) return;
    for (const Slot& s : m_slots) {
        const int cell = bag->SlotOfItem(s.itemId);
        // The icon is anchored at its middle: the first slot's lands at window point 30, 61,
        // halfway down the slot.
        if (cell >= 0) DrawItemBagIcon(canvas, bag->GetTemplateId(cell), m_x + s.x + kIconOffsetX, m_y + kIconY);
    }
}

// ---- proficiency transfer --------------------------------------------------------------------

CEquipProficiencyWnd::CEquipProficiencyWnd(void*, int, int, int, int) : CItemPairWnd("mix3") {
    // Lives until the constructor ends and so spans the picture loads below; it has to stay ahead
    // of them.
    CWindowPacks packs("menu/equipproficiency.dat");
    LoadBackground("menu/equipproficiency/back.tcb");
    m_closeButton = AddButton(93, 12, "menu/share/close.tca", nullptr, &CEquipProficiencyWnd::OnClose, LanguageLine(kCloseTipLine));
    m_confirmButton = AddButton(61, 136, "menu/share/newbutton.tca", LanguageLine(kTransferLine), &CEquipProficiencyWnd::OnTransfer);
    Reset(0);
}

// Button handlers are static and have no window of their own, so they look it up through
// item_links and do nothing when its slot is null.
void CEquipProficiencyWnd::OnClose() {
    if (CEquipProficiencyWnd* w = item_links::ProficiencyWindow()) w->Show(false);
}

void CEquipProficiencyWnd::OnTransfer() {
    if (CEquipProficiencyWnd* w = item_links::ProficiencyWindow()) w->Confirm();
}

// The rate stays what the server last said.
void CEquipProficiencyWnd::OnShow(bool open) { CItemPairWnd::OnShow(open); }

// With a slot unfilled the rate drops to 0 at once and nothing is sent. With both filled only the
// question goes out, and m_rate keeps its old value until the answer is stored.
void CEquipProficiencyWnd::UpdateRate() {
    if (!BothFilled()) {
        m_rate = 0;
        return;
    }
    char line[80];
    std::snprintf(line, sizeof line, "mix3 ? XX# %x# %x#\r\n", static_cast<unsigned>(m_slots[0].itemId),
                  static_cast<unsigned>(m_slots[1].itemId));
    DialogSendCommand(line);
}

void CEquipProficiencyWnd::DrawTexts(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) {
        text->DrawPlainText(m_x + 27, m_y + 14, LanguageLine(kTitleLine), kWhite);
        text->DrawText(m_x + 29, m_y + 56, LanguageLine(kFromLine), kWhite, 0, false);
        text->DrawText(m_x + 90, m_y + 56, LanguageLine(kToLine), kWhite, 0, false);
    }
    DrawButtons(canvas);
    DrawSlotIcons(canvas);
    DrawItemText(m_x + 28, m_y + 119, LanguageLine(kRateLine), kWhite);
    char rate[24];
    // The doubled percent sign prints one, so a rate of 45 shows as "45 %".
    std::snprintf(rate, sizeof rate, "%d %%", static_cast<int>(m_rate));
    DrawItemText(m_x + 85, m_y + 119, rate, kWhite);
}

// ---- spar compound ---------------------------------------------------------------------------

CSparCompoundWnd::CSparCompoundWnd(void*, int, int, int, int) : CItemPairWnd("mix2") {
    CWindowPacks packs("menu/sparcompound.dat");
    LoadBackground("menu/sparcompound/back.tcb");
    m_closeButton = AddButton(93, 12, "menu/sparcompound/close.tca", nullptr, &CSparCompoundWnd::OnClose, LanguageLine(kCloseTipLine));
    m_confirmButton = AddButton(38, 102, "menu/sparcompound/compound.tca", nullptr, &CSparCompoundWnd::OnCompound);
    Reset(0);
}

void CSparCompoundWnd::OnClose() {
    if (CSparCompoundWnd* w = item_links::SparWindow()) w->Show(false);
}

void CSparCompoundWnd::OnCompound() {
    if (CSparCompoundWnd* w = item_links::SparWindow()) w->Confirm();
}

void CSparCompoundWnd::OnShow(bool open) {
    CItemPairWnd::OnShow(open);
    // This window gets its rate from its own slots, so the number is cleared along with them.
    m_rate = 0;
}

// Worked out locally, with no question to the server as in the proficiency window.
void CSparCompoundWnd::UpdateRate() { m_rate = BothFilled() ? 100 : 0; }

void CSparCompoundWnd::DrawTexts(WCanvas& canvas) {
    DrawButtons(canvas);
    DrawSlotIcons(canvas);
    char rate[24];
    std::snprintf(rate, sizeof rate, "%d %%", static_cast<int>(m_rate));
    DrawItemText(m_x + 60, m_y + 83, rate, kBlack);
}
