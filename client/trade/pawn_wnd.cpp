/*
 * Shows one warehouse of a keeper as a grid of slots under a scrolling choice of tabs, and turns
 * clicks into text commands to the server. Moves are not applied here: OpenWarehouse empties the
 * grid and picks the tab, then SetItem and RemoveItem change the slots when their record names the
 * warehouse on show. A carry is shared between the cursor's mode, m_pickedSlot and m_carriedSlot.
 * The count window answers later through static callbacks, so a change of slots or keeper has to
 * close a count asked about the old ones.
 */
#include "client/trade/pawn_wnd.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/checked_format.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_helpers.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/pawn.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kTabFirstName = 529, kDepositLine = 550, kWithdrawLine = 551, kTitleLine = 552, kCloseLine = 19;
constexpr int kFreeTabLine = 885, kExpiryLine = 886;
constexpr int kModeWarehouseItem = 23;
// Tab frames: ordinary, the warehouse on show, an unusable (or free) one.
constexpr int kTabNormal = 0, kTabCurrent = 2, kTabGrey = 3;
constexpr int kTabColour[4] = {0xFFB63C, 0xFFB63C, 0xFFFFFF, 0x4C4C4C};
// The game screen's selection pictures: the hovered and the picked cell.
constexpr int kHoverFrame = 0, kPickFrame = 1;

CPawnWnd* Self() { return g_winGame ? g_winGame->m_pawnWnd : nullptr; }

void OnDepositClick() {
    if (CPawnWnd* w = Self()) w->Deposit();
}
void OnWithdrawClick() {
    if (CPawnWnd* w = Self()) w->Withdraw();
}
void OnCloseClick() {
    CPawnWnd* w = Self();
    if (!w) return;
    w->Show(false);
    if (CItemWnd* bag = item_links::ItemWindow(false)) bag->Show(false);
}
void OnRightClick() {
    if (CPawnWnd* w = Self()) w->ScrollTabsRight();
}
void OnLeftClick() {
    if (CPawnWnd* w = Self()) w->ScrollTabsLeft();
}

void ShowNotice(const char* text) {
    if (g_dialogServices.showNotice && text && *text) g_dialogServices.showNotice(text);
}

int CursorMode() {
    CMouseCursor* cursor = item_links::Cursor();
    return cursor ? cursor->m_mode : 0;
}

void SetCursorMode(int mode) {
    if (CMouseCursor* cursor = item_links::Cursor()) cursor->SetMode(mode, nullptr);
}

int32_t HeroSavings() { return g_hero ? g_hero->m_storedMoney : 0; }

int TextX(int x, int width, const char* text) { return x + (width - 7 * static_cast<int>(std::strlen(text))) / 2; }

// The count window asking for an amount from `start` up to `maximum`.
void AskCount(int maximum, int start, void (*onResult)(int), void (*onClose)()) {
    CInputCountWnd* dialog = item_links::CountDialog();
    if (!dialog) return;
    // The limit goes in first, so the start value does not meet the last question's maximum.
    // m_onResult also identifies the question: CloseCountAsked compares it to tell whose count is
    // open.
    dialog->SetMax(maximum);
    dialog->SetValue(start);
    dialog->m_onResult = onResult;
    dialog->m_onClose = onClose;
    dialog->Show(true);
}

}  // namespace

CPawnWnd::CPawnWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/pawn/back.tcb");
        m_tabStrip.LoadTca("menu/share/newbutton.tca");
        m_deposit = AddButton(34, 304, "menu/share/newbutton.tca", LanguageLine(kDepositLine), &OnDepositClick);
        m_withdraw = AddButton(175, 304, "menu/share/newbutton.tca", LanguageLine(kWithdrawLine), &OnWithdrawClick);
        m_close = AddButton(193, 16, "menu/share/close.tca", nullptr, &OnCloseClick, LanguageLine(kCloseLine));
        m_right = AddButton(222, 241, "menu/pawn/right.tca", nullptr, &OnRightClick);
        m_left = AddButton(16, 241, "menu/pawn/left.tca", nullptr, &OnLeftClick);
    }
    Reset(0);
}

CPawnWnd::~CPawnWnd() = default;

// Two ways of naming a slot meet here. m_carriedSlot and m_depositBagSlot are indexes from 0, so
// -1 means none; m_pickedSlot and m_hoveredSlot are slot numbers from 1, so 0 means none.
int CPawnWnd::Reset(int) {
    m_open = 0;
    SetX(0);
    SetY((550 - m_height) / 2);
    m_keeperId = 0;
    for (Slot& s : m_slots) s = Slot{};
    m_hoveredTab = -1;
    m_carriedSlot = -1;
    m_countSlot = 0;
    m_pickedSlot = 0;
    m_hoveredSlot = 0;
    m_current = 0;
    m_knownCount = 0;
    m_firstTab = 0;
    m_depositBagSlot = -1;
    for (Warehouse& w : m_warehouses) w = Warehouse{};
    return 0;
}

void CPawnWnd::Show(bool open) {
    if (open && !m_open) MoveBagAside();
    // Taken before CGameWindow::Show changes m_open. Only a window that was open sends "pawn
    // close", so a repeated Show(false) sends nothing.
    const bool closing = !open && m_open;
    // A count asked for the warehouse goes with it: its OK would deposit or take out at a
    // keeper the player has left.
    if (closing) {
        CloseCountAsked(false);
        EndWarehouseCarry();
    }
    CGameWindow::Show(open);
    if (closing) SendTradeLine("pawn close\r\n");
}

void CPawnWnd::CloseCountAsked(bool itemsOnly) {
    CInputCountWnd* dialog = g_winGame ? g_winGame->m_inputCountWnd : nullptr;
    if (!dialog || !dialog->IsOpen()) return;
    // The count window is shared, so the question is recognised by its callback and one asked by
    // another window stays open. Item counts depend on the slots, money counts only on the keeper,
    // which is why itemsOnly spares the latter.
    const auto asked = dialog->m_onResult;
    const bool item = asked == &CPawnWnd::OnStoreCount || asked == &CItemWnd::OnPawnCount;
    const bool money = asked == &CPawnWnd::OnDepositCount || asked == &CPawnWnd::OnWithdrawCount;
    if (item || (money && !itemsOnly)) dialog->Show(false);
}

void CPawnWnd::EndWarehouseCarry() {
    // The cursor is reset only from this window's own mode, so an item carried from the bag stays
    // on the pointer.
    if (CursorMode() == kModeWarehouseItem) SetCursorMode(0);
    m_carriedSlot = -1;
}

void CPawnWnd::EmptySlots() {
    // The slots shown change: a count asked for one of the old ones would move another item,
    // and a slot on the pointer would take out another one.
    CloseCountAsked(true);
    EndWarehouseCarry();
    for (Slot& s : m_slots) {
        s.number = 0;
        s.count = 0;
        s.itemId = 0;
        s.desc[0] = 0;
    }
}

// ---- records ----------------------------------------------------------------------------------

bool CPawnWnd::OpenWarehouse(const CRecordReader& record) {
    // The warehouse is searched for by number because Activate and Deactivate move entries, so
    // number - 1 need not be its place. A number 0 that is not in the list gives entry -1 and is
    // refused before anything changes.
    const int number = record.I8(2);
    int entry = -1;
    for (int i = 0; i < m_knownCount && i < kWarehouses; ++i)
        if (m_warehouses[i].number == number) {
            entry = i;
            break;
        }
    // A warehouse the list does not know is taken at its own position, when the list has one.
    if (entry < 0) entry = number - 1;
    if (entry < 0 || entry >= kWarehouses) return false;
    EmptySlots();
    // Another keeper: an amount asked to deposit or withdraw at the last one is not asked here.
    if (record.I32(4) != m_keeperId) CloseCountAsked(false);
    m_keeperId = record.I32(4);
    m_current = entry;
    ScrollToCurrent();
    m_pickedSlot = 0;
    m_dirty = 1;
    return true;
}

// Moves the row just far enough to show the current tab. If kVisibleTabs were 4, a current entry
// of 5 with the first tab at 0 would give 5 - 3 = 2, so entries 2 to 5 show.
void CPawnWnd::ScrollToCurrent() {
    if (m_current < m_firstTab) m_firstTab = m_current;
    if (m_current >= m_firstTab + kVisibleTabs) m_firstTab = m_current - (kVisibleTabs - 1);
    if (m_firstTab < 0) m_firstTab = 0;
}

// index counts from 0. m_countSlot is the slot named through SetSelectedSlot for the take-out
// count, so a count about another slot stays open.
void CPawnWnd::CloseTakeOutCountFor(int index) {
    CInputCountWnd* dialog = g_winGame ? g_winGame->m_inputCountWnd : nullptr;
    if (dialog && dialog->IsOpen() && dialog->m_onResult == &CItemWnd::OnPawnCount && m_countSlot == index)
        dialog->Show(false);
    // The slot on the pointer names what it held by its number: its drop would move or take
    // out the item that came into it.
    if (m_carriedSlot == index) EndWarehouseCarry();
}

// The slots hold only the warehouse on show, so a record for another one is ignored. The test for
// 0 keeps a record with number 0 from matching empty slots.
void CPawnWnd::RemoveItem(const CRecordReader& record) {
    if (record.I8(2) != m_warehouses[m_current].number) return;
    const int number = record.I8(3);
    for (Slot& s : m_slots)
        if (s.number != 0 && s.number == number) {
            CloseTakeOutCountFor(static_cast<int>(&s - m_slots));
            s.number = 0;
            s.count = 0;
            s.itemId = 0;
            s.desc[0] = 0;
            m_dirty = 1;
            return;
        }
}

// Slot number n sits at index n - 1, and the range test guards that write. A record that repeats
// the item id, such as one with a new count, leaves an open take-out count and the carry alone.
void CPawnWnd::SetItem(const CRecordReader& record) {
    if (record.I8(2) != m_warehouses[m_current].number) return;
    const int number = record.I8(3);
    if (number < 1 || number > kSlots) return;
    Slot& s = m_slots[number - 1];
    // Another item in the slot: a count asked for taking out the one before would take it out.
    if (s.itemId != record.I32(4)) CloseTakeOutCountFor(number - 1);
    s.number = number;
    s.itemId = record.I32(4);
    s.count = record.I16(8);
    s.kind = record.I8(10);
    s.spare = record.U8(11);
    record.CopyText(12, s.name, sizeof s.name);
    ConvertTextInPlace(s.name);
    m_dirty = 1;
}

// The text comes apart from the item. If the slot was emptied meanwhile its number is 0, nothing
// matches and the text is dropped. A text longer than the field is cut.
void CPawnWnd::SetDescription(int slotNumber, const char* text) {
    if (slotNumber < 1 || slotNumber > kSlots || !text) return;
    for (Slot& s : m_slots)
        if (s.number == slotNumber) {
            std::snprintf(s.desc, sizeof s.desc, "%s", text);
            return;
        }
}

// Moves an entry forward past the inactive ones directly before it, so active warehouses stay in
// front. With numbers 1, 2, 3 and states 1, 0, 1 after 3 turned active, 3 changes places with 2
// and the order becomes 1, 3, 2.
int CPawnWnd::Activate(int at) {
    while (at > 0 && m_warehouses[at - 1].state <= 0) {
        std::swap(m_warehouses[at - 1], m_warehouses[at]);
        --at;
    }
    return at;
}

// The reverse of Activate: the entry sinks behind the active ones that follow it. When 2 turns
// inactive among active 1, 2, 3, the order becomes 1, 3, 2.
int CPawnWnd::Deactivate(int at) {
    while (at + 1 < m_knownCount && m_warehouses[at + 1].state != 0) {
        std::swap(m_warehouses[at + 1], m_warehouses[at]);
        ++at;
    }
    return at;
}

void CPawnWnd::SetWarehouseState(const CRecordReader& data) {
    const int number = data.I8(0);
    const int32_t state = data.I32(1), expiry = data.I32(5);
    if (number < 1 || number > kWarehouses) return;
    // The warehouse on show stays on show while the list is re-sorted around it.
    const int32_t shown = m_warehouses[m_current].number;
    // The swaps move entries, so the shown warehouse is remembered by number and looked up again.
    // A number of 0 means that no warehouse was known there, and m_current stays as it is.
    auto follow = [&] {
        for (int i = 0; i < m_knownCount; ++i)
            if (shown != 0 && m_warehouses[i].number == shown) m_current = i;
    };
    for (int i = 0; i < m_knownCount; ++i) {
        Warehouse& w = m_warehouses[i];
        if (w.number != number) continue;
        w.expiry = expiry;
        if (w.state == state) {
            m_dirty = 1;
            return;
        }
        w.state = state;
        if (state > 0) {
            Activate(i);
            follow();
        } else {
            Deactivate(i);
            m_current = 0;
            m_firstTab = 0;
        }
        m_dirty = 1;
        return;
    }
    // A new warehouse goes behind the known ones (its own position while they arrive in order).
    if (m_knownCount >= kWarehouses) return;
    const int at = m_knownCount++;
    m_warehouses[at] = Warehouse{number, state, expiry};
    if (state > 0) Activate(at);
    follow();
    m_dirty = 1;
}

// ---- the bag window's accessors ---------------------------------------------------------------

void CPawnWnd::SetCarriedSlot(int index) {
    if (Valid(index)) m_carriedSlot = index;
}

void CPawnWnd::SetSelectedSlot(int index) {
    if (Valid(index)) m_countSlot = index;
}

void CPawnWnd::ClearCarry() {
    // Takes no argument and finds the window itself, so that it can serve as the count window's
    // close callback. The cursor's mode is left to the caller.
    if (CPawnWnd* w = Self()) w->m_carriedSlot = -1;
}

// ---- buttons ------------------------------------------------------------------------------------

void CPawnWnd::ScrollTabsRight() {
    if (m_firstTab + kVisibleTabs >= m_knownCount) return;
    ++m_firstTab;
    m_dirty = 1;
    // The shown warehouse has just left the row on the left. The first visible one takes over, is
    // asked for, and the old slots are emptied; an inactive one cannot take over, so the old
    // warehouse stays current.
    if (m_current < m_firstTab && m_warehouses[m_firstTab].state != 0) {
        m_current = m_firstTab;
        SendTradeLine("pawn %x# %d\r\n", static_cast<unsigned>(m_keeperId), m_warehouses[m_current].number);
        EmptySlots();
    }
}

void CPawnWnd::ScrollTabsLeft() {
    if (m_firstTab == 0) return;
    --m_firstTab;
    m_dirty = 1;
    if (m_current >= m_firstTab + kVisibleTabs) {
        --m_current;
        EmptySlots();
        if (m_warehouses[m_firstTab].state != 0)
            SendTradeLine("pawn %x# %d\r\n", static_cast<unsigned>(m_keeperId), m_warehouses[m_firstTab].number);
    }
}

void CPawnWnd::Deposit() { AskCount(item_links::HeroMoney(), item_links::HeroMoney(), &OnDepositCount, nullptr); }

void CPawnWnd::Withdraw() { AskCount(HeroSavings(), 1, &OnWithdrawCount, nullptr); }

// A count of 0 (the field emptied, or Esc in it) moves nothing.
void CPawnWnd::OnDepositCount(int count) {
    // The keeper is read when the answer comes, not when the question was asked, which is why
    // OpenWarehouse closes money counts when the keeper changes. Ids go out in hexadecimal and
    // amounts in decimal.
    if (CPawnWnd* w = Self(); w && w->IsOpen() && count > 0) SendTradeLine("savings + %x# %d\r\n", static_cast<unsigned>(w->m_keeperId), count);
}

void CPawnWnd::OnWithdrawCount(int count) {
    if (CPawnWnd* w = Self(); w && w->IsOpen() && count > 0) SendTradeLine("savings - %x# %d\r\n", static_cast<unsigned>(w->m_keeperId), count);
}

void CPawnWnd::OnStoreCount(int count) {
    CPawnWnd* w = Self();
    CItemBag* bag = item_links::Bag();
    if (!w || !w->IsOpen() || !bag || count <= 0 || !bag->HasItem(w->m_depositBagSlot)) return;
    // The item asked about, still in its cell: a record that put another one there stores nothing.
    if (bag->GetItemId(w->m_depositBagSlot) != w->m_depositItemId) return;
    // Keeper 31, item 42, 5 pieces and slot 3 go out as "pawn + 1f# 2a#5 3".
    SendTradeLine("pawn + %x# %x#%d %d\r\n", static_cast<unsigned>(w->m_keeperId),
                  static_cast<unsigned>(w->m_depositItemId), count, w->m_depositSlot);
}

// ---- input ----------------------------------------------------------------------------------------

int CPawnWnd::SlotNumberAt(int x, int y) const {
    // 0 means outside the grid, so callers can test the number itself. Cells count along the rows
    // from 1: the second cell of the second row is 1 + 1 + kColumns.
    if (x < kGridX || x > kGridRight || y < kGridY || y > kGridBottom) return 0;
    const int number = (x - kGridX) / kCell + 1 + kColumns * ((y - kGridY) / kCell);
    return number >= 1 && number <= kSlots ? number : 0;
}

// The result is a place in the warehouse list, not a column: the third column with m_firstTab 2
// gives 4. It may lie past the known warehouses, so ClickTab and HoverTab check it.
int CPawnWnd::TabAt(int x, int y) const {
    if (x < kTabX || x >= kTabStripRight || y < kTabY || y >= kTabY + TabHeight()) return -1;
    return m_firstTab + (x - kTabX) / kTabPitch;
}

int CPawnWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (const int number = SlotNumberAt(x, y)) {
        const int mode = CursorMode();
        if (mode == kModeWarehouseItem) {
            // The picked slot can be empty, since ClickSlot also picks up empty ones. Dropping
            // such a slot, or dropping one on itself, only ends the carry.
            const bool pickedEmpty = m_pickedSlot < 1 || m_slots[m_pickedSlot - 1].number == 0;
            if (number != m_pickedSlot && !pickedEmpty)
                SendTradeLine("pawn > %x# %d %d\r\n", static_cast<unsigned>(m_keeperId), m_pickedSlot, number);
            SetCursorMode(0);
            return 1;
        }
        // Set only after the drop above, which still needs the old number as its source.
        m_pickedSlot = number;
        m_dirty = 1;
        if (mode != kCarryItemMode) {
            ClickSlot(number);
            return 0;
        }
        CarriedBagItem item;
        if (FindCarriedBagItem(&item)) {
            // One piece goes at once. For a stack the bag slot, item id and target are kept,
            // because the answer comes after this click has ended the carry; OnStoreCount checks
            // slot and id against the bag again.
            if (item.count <= 1) {
                SendTradeLine("pawn + %x# %x#1 %d\r\n", static_cast<unsigned>(m_keeperId), static_cast<unsigned>(item.id),
                              number);
            } else {
                m_depositBagSlot = item.slot;
                m_depositItemId = item.id;
                m_depositSlot = number;
                AskCount(item.count, item.count, &OnStoreCount, &ClearCarry);
            }
        }
        SetCursorMode(0);
        return 1;
    }
    const int tab = TabAt(x, y);
    if (tab >= 0) return ClickTab(tab);
    BeginDrag();
    return 0;
}

// A click on a slot with nothing carried picks the slot up (an empty one too: the carry then
// ends on the next click).
void CPawnWnd::ClickSlot(int number) {
    CMouseCursor* cursor = item_links::Cursor();
    const Slot& s = m_slots[number - 1];
    m_carriedSlot = number - 1;
    if (!cursor) return;
    cursor->SetMode(kModeWarehouseItem, nullptr);
    // A kind from 10 to 50 goes to the cursor as it is, otherwise the item id: kind 12 gives 12,
    // kind 7 with id 300 gives 300.
    cursor->m_dragValue = s.kind >= 10 && s.kind <= 50 ? s.kind : s.itemId;
}

int CPawnWnd::ClickTab(int tab) {
    if (tab == m_current || tab >= m_knownCount || tab >= kWarehouses) return 0;
    const Warehouse& w = m_warehouses[tab];
    if (w.state == 0) {
        if (w.number == 2)
            ShowNotice("Warehouse No.2 will automatically open when you reach Level 40.");
        else if (w.number == 3)
            ShowNotice("The Warehouse has expired.");
        else
            ShowNotice("The Warehouse hasn't been activated yet.");
        return 1;
    }
    if (w.expiry == 0 && w.number > 3) ShowNotice(LanguageLine(kFreeTabLine));
    m_dirty = 1;
    // With a slot on the pointer the click asks to move its item to that warehouse and the view
    // stays. Otherwise it asks for the warehouse, and m_current changes only when OpenWarehouse
    // gets the answer.
    if (CursorMode() == kModeWarehouseItem) {
        SendTradeLine("pawn & %x# %d %d\r\n", static_cast<unsigned>(m_keeperId), m_pickedSlot, w.number);
        SetCursorMode(0);
    } else {
        SendTradeLine("pawn %x# %d\r\n", static_cast<unsigned>(m_keeperId), w.number);
    }
    return 1;
}

int CPawnWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (ButtonAt(x, y)) return 1;
    const int mode = CursorMode();
    if (mode == kModeWarehouseItem) {
        SetCursorMode(0);
        return 1;
    }
    // Any other carry ends here as well. The window and the bag close only when no bag item was
    // carried and the click missed the slots, so cancelling a carry does not close them.
    SetCursorMode(0);
    if (mode != kCarryItemMode && SlotNumberAt(x, y) == 0) {
        Show(false);
        if (CItemWnd* bag = item_links::ItemWindow(false)) bag->Show(false);
        return 0;
    }
    return 1;
}

int CPawnWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Cleared first, so that the frame goes when the mouse moves on to a button, tab or free
    // space.
    m_hoveredSlot = 0;
    if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    TakeHoverBox(this, lParam);
    if (const int number = SlotNumberAt(x, y)) {
        HoverSlot(number);
        return 1;
    }
    const int tab = TabAt(x, y);
    if (tab >= 0) return HoverTab(tab);
    m_hoveredTab = -1;
    CancelCursorModeUnlessKept();
    return 0;
}

// Reverses SlotNumberAt: with 5 columns, number 7 would be column 1, row 1, both from 0. m_index
// is how DrawHoverRow later finds the slot.
void CPawnWnd::HoverSlot(int number) {
    m_hoveredSlot = number;
    m_dirty = 1;
    const int column = (number - 1) % kColumns, row = (number - 1) / kColumns;
    if (CHoverBox* box = item_links::HoverBox()) {
        box->m_index = number;
        box->SetAnchor(m_y + 111 + kCell * row, m_y + kGridY + kCell * row, m_x + 33 + kCell * column, 1);
    }
    Slot& s = m_slots[number - 1];
    if (s.number == 0) {
        LeaveItemCursor();
        return;
    }
    EnterItemCursor();
    char command[64];
    std::snprintf(command, sizeof command, "desc %x# %d\r\n", static_cast<unsigned>(m_keeperId), s.number);
    RequestDescription(s.desc, sizeof s.desc, command);
}

int CPawnWnd::HoverTab(int tab) {
    if (tab >= m_knownCount || tab >= kWarehouses) {
        m_hoveredTab = -1;
        return 1;
    }
    m_hoveredTab = tab;
    const Warehouse& w = m_warehouses[tab];
    CHoverBox* box = item_links::HoverBox();
    if (w.expiry == 0 || !box) return 1;
    box->m_index = kSpecialItem;
    const int below = m_y + kTabY + 3 * TabHeight();
    box->SetAnchor(below, below, m_x + 54 + kTabPitch * (tab - m_firstTab), 1);
    // Going through unsigned keeps late times positive: a stored -2147483648 becomes 2147483648
    // seconds, in January 2038, instead of a date in 1901.
    const time_t when = static_cast<time_t>(static_cast<uint32_t>(w.expiry));
    std::tm local{};
    if (!localtime_r(&when, &local)) return 1;
    // The line is a format (escape byte, year, month, day); a missing one takes our own text.
    static constexpr const char* kExpiryText = "%cNExpires on %d-%d-%d";
    const char* format = LanguageLine(kExpiryLine);
    FormatChecked(box->m_text, sizeof box->m_text, *format ? format : kExpiryText, kExpiryText, 27,
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return 1;
}

bool CPawnWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    // false means that the box is not on one of this window's slots; true means it is, even when
    // nothing is drawn because the slot is empty or its text is not known yet.
    CPawnWnd* w = Self();
    if (!w || box.m_owner != w || !w->IsOpen()) return false;
    if (box.m_index < 1 || box.m_index > kSlots) return false;
    const Slot& s = w->m_slots[box.m_index - 1];
    if (s.number == 0) return true;
    if (DescriptionStateOf(s.desc) == DescriptionState::Known)
        box.DrawItemBox(target, GetItemBigImage(s.itemId), s.desc, 2);
    return true;
}

// ---- drawing --------------------------------------------------------------------------------------

void CPawnWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) {
        const char* title = LanguageLine(kTitleLine);
        text->DrawPlainText(m_x + TextX(71, 108, title), m_y + 18, title, kWhite);
        char savings[100];
        FormatThousands(HeroSavings(), savings, sizeof savings, 3, ',');
        text->DrawText(m_x + TextX(26, 205, savings), m_y + 274, savings, kWhite, 0, false);
    }
    CPicture* hoverFrame = g_winGame ? &g_winGame->m_selectImages[kHoverFrame] : nullptr;
    CPicture* pickFrame = g_winGame ? &g_winGame->m_selectImages[kPickFrame] : nullptr;
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[i];
        const int cx = m_x + kGridX + kCell * (i % kColumns), cy = m_y + kGridY + kCell * (i / kColumns);
        if (s.number == 0) continue;
        if (s.count > 1 && text) {
            char count[16];
            std::snprintf(count, sizeof count, "%d", static_cast<int>(s.count));
            text->DrawText(cx + 27, cy + 25, count, kWhite, 0, false);
        }
        if (s.number == m_pickedSlot && pickFrame) DrawTradePicture(canvas, *pickFrame, cx, cy);
        if (s.number == m_hoveredSlot && hoverFrame) DrawTradePicture(canvas, *hoverFrame, cx, cy);
        CPicture* icon = GetItemBagImage(s.itemId);
        if (IsPictureValid(icon)) DrawTradePicture(canvas, *icon, cx + 15, cy + 15);
    }
    DrawButtons(canvas);
    // 45 stands in for the width when the strip has no frames, so that the names are still
    // centred.
    const int tabWidth = m_tabStrip.m_frames ? m_tabStrip.m_width : 45;
    for (int column = 0; column < kVisibleTabs; ++column) {
        const int entry = m_firstTab + column;
        if (entry >= m_knownCount || entry >= kWarehouses) break;
        const Warehouse& w = m_warehouses[entry];
        int frame = kTabNormal;
        // The tab on show wins over grey, so a free warehouse is grey only while another is shown.
        // frame also picks the name's colour.
        if (entry == m_current)
            frame = kTabCurrent;
        else if (w.state == 0 || (w.expiry == 0 && w.number > 3))
            frame = kTabGrey;
        const int tx = m_x + kTabX + kTabPitch * column, ty = m_y + kTabY;
        if (text) {
            const char* name = LanguageLine(kTabFirstName + w.number);
            text->DrawText(tx + (tabWidth - 7 * static_cast<int>(std::strlen(name))) / 2, ty + (TabHeight() - 14) / 2, name,
                           kTabColour[frame], 0, true);
        }
        if (m_tabStrip.m_frames && frame < m_tabStrip.m_frameCount) {
            m_tabStrip.m_frames[frame].SetUserData(255);
            canvas.SetPos(tx, ty).Draw(m_tabStrip.m_frames[frame], kDrawOpaque);
        }
    }
    DrawBackground(canvas);
}
