#pragma once
// The warehouse window: the store a warehouse keeper opens. The player owns up to twenty
// numbered warehouses; the window shows one at a time as a grid of 24 slots, a strip of four
// warehouse tabs with two arrows, the savings kept here and the deposit and withdraw buttons.
// Items move between the warehouse and the bag by carrying them with the mouse (cursor mode 23
// from here, 16 from the bag); every change is a command line, and the window shows only what
// the server's records tell it.
#include <cstdint>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"

class CHoverBox;
class CRecordReader;
class CTextTarget;

class CPawnWnd : public CGameWindow {
public:
    static constexpr int kSlots = 24;
    static constexpr int kColumns = 6;
    static constexpr int kWarehouses = 20;
    static constexpr int kVisibleTabs = 4;
    static constexpr int kNameSize = 32;
    static constexpr int kDescriptionSize = 500;
    // The hover box index of a tab's expiry text.
    static constexpr int32_t kSpecialItem = 4132;
    // Grid and tab strip, window-relative.
    static constexpr int kGridX = 13, kGridY = 73, kGridRight = 240, kGridBottom = 224, kCell = 38;
    static constexpr int kTabX = 34, kTabY = 238, kTabPitch = 47, kTabStripRight = 269;

    struct Slot {
        int32_t number = 0;  // 0 = empty, else the slot's own number 1..24
        int32_t count = 0;
        int32_t itemId = 0;  // selects the icon and the cursor's image
        int32_t kind = 0;
        uint8_t spare = 0;
        char name[kNameSize] = {};
        char desc[kDescriptionSize] = {};
    };
    struct Warehouse {
        int32_t number = 0;  // 1..20
        int32_t state = 0;   // 0 = not usable
        int32_t expiry = 0;  // seconds since 1970, 0 = none
    };

    CPawnWnd(void* instance, int x, int y, int width, int height);
    ~CPawnWnd() override;

    using CGameWindow::Show;
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int, int) override { return 0; }
    int Reset(int value) override;

    // ---- records (the whole record 91; record 162 from its warehouse number) ----
    // Opens a warehouse for a keeper; false when the record names no warehouse the list can hold
    // (the window then stays as it was and should not be shown).
    bool OpenWarehouse(const CRecordReader& record);
    void RemoveItem(const CRecordReader& record);
    void SetItem(const CRecordReader& record);
    void SetWarehouseState(const CRecordReader& data);
    // Record 52: the description of the slot with this number; nothing when no slot has it.
    void SetDescription(int slotNumber, const char* text);

    // ---- for the bag window, by slot index 0..23 ----
    void SetCarriedSlot(int index);
    void SetSelectedSlot(int index);
    int32_t SlotFlag(int index) const { return Valid(index) ? m_slots[index].kind : -1; }
    int32_t SlotCount(int index) const { return Valid(index) ? m_slots[index].count : -1; }
    int32_t SlotCode(int index) const { return Valid(index) ? m_slots[index].number : -1; }
    // The count window's close callback: nothing is carried any more.
    static void ClearCarry();
    static bool IsPawnSpecialItem(int32_t itemId) { return itemId == kSpecialItem; }

    // ---- buttons ----
    void ScrollTabsRight();
    void ScrollTabsLeft();
    void Deposit();
    void Withdraw();

    // The hover box's row: a slot's description with its big picture; the expiry text of a tab
    // is the box's own text.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // Window-relative hit tests: the slot number 1..24 under a point (0 outside the grid) and the
    // tab index under a point (-1 outside the strip).
    int SlotNumberAt(int x, int y) const;
    int TabAt(int x, int y) const;

    // ---- state ----
    int32_t m_carriedSlot = -1;  // the slot index the cursor carries (mode 23), for the bag
    int32_t m_countSlot = 0;     // the slot index whose take-out count the count window asks
    int32_t m_keeperId = 0;
    Slot m_slots[kSlots];
    Warehouse m_warehouses[kWarehouses];
    int32_t m_knownCount = 0;
    int32_t m_current = 0;       // the list entry on show
    int32_t m_firstTab = 0;      // the first visible tab's list entry
    int32_t m_pickedSlot = 0;    // the slot number last clicked in the grid
    int32_t m_hoveredSlot = 0;
    int32_t m_hoveredTab = -1;
    int32_t m_depositBagSlot = -1;  // the bag slot a deposit's count window is asking for
    int32_t m_depositItemId = 0;    // and the item it held then (another one there is not stored)
    int32_t m_depositSlot = 0;      // and the slot number the item was dropped on

    CAnimation m_tabStrip;
    CImageButton* m_deposit = nullptr;
    CImageButton* m_withdraw = nullptr;
    CImageButton* m_close = nullptr;
    CImageButton* m_right = nullptr;
    CImageButton* m_left = nullptr;

private:
    static bool Valid(int index) { return index >= 0 && index < kSlots; }
    void EmptySlots();
    void ClickSlot(int number);
    int ClickTab(int tab);
    void HoverSlot(int number);
    int HoverTab(int tab);
    // Keeps the current tab inside the four visible ones.
    void ScrollToCurrent();
    // Moves entry `at` towards the front past unusable entries, or towards the back past usable
    // ones; returns where it ends.
    int Activate(int at);
    int Deactivate(int at);
    int TabHeight() const { return m_tabStrip.m_frames ? m_tabStrip.m_height : 20; }
    // Closes the count window while it asks for this warehouse: for any of its amounts, or
    // (items only) for an item going in or out, whose slots another warehouse does not share.
    void CloseCountAsked(bool itemsOnly);
    // Slot index `index` lost its item or took another: the count window goes while it asks how
    // many to take out of it, and so does a carry of that slot.
    void CloseTakeOutCountFor(int index);
    // A warehouse item on the pointer goes back: the warehouse it came from closed or another
    // one is shown, so that no drop takes out an item of a slot the player did not pick.
    void EndWarehouseCarry();
    static void OnDepositCount(int count);
    static void OnWithdrawCount(int count);
    static void OnStoreCount(int count);
};
