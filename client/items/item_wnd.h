#pragma once
// The bag window: the 24 cells of bag 0 drawn from the item bag data at every frame, the tabs of
// the three extension bags, the money lines, and the place where items are picked up, dropped,
// used and sold. It keeps no item data of its own. What a click does on a cell is shared with
// the extension bag windows (bag_actions.h).
#include <cstdint>

#include "client/ui/animation.h"
#include "client/items/bag_actions.h"
#include "client/ui/game_window.h"

class CItemBag;
class CTextTarget;
class CHoverBox;

class CItemWnd : public CGameWindow {
public:
    static constexpr int kBags = 4;
    static constexpr int kCells = 24;
    static constexpr int kColumns = 6;
    static constexpr int kRows = 4;
    static constexpr int kCellPitch = 38;
    static constexpr int kGridX = 13;   // cell (0, 0), window-relative
    static constexpr int kGridY = 72;
    static constexpr int kGridRight = 240;
    static constexpr int kGridBottom = 223;
    static constexpr int kDescSize = 300;
    static constexpr int kExtBags = 3;
    // Hover-box entries of the extension bags' descriptions: 1001..1003.
    static constexpr int kBagDescEntry = 1000;

    CItemWnd(void* instance, int x, int y, int width, int height);
    ~CItemWnd() override;

    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // Record 61 sub-type 72: bag n's size value is packed / 100^n mod 100.
    void SetBagSizes(int32_t packed);
    void SetupTabButtons();
    void OpenForPet();
    // Once a frame: the extension bags' expiry warnings in the tips banner.
    void CheckBagExpiry();
    // True when the slot holds an item the window shows (in pet mode, kinds 9, 10, 11, 26 only).
    bool CanUseSlot(int slot);
    // Opens or closes the window of extension bag 1..3, making it on first use.
    void ToggleExtBag(int bag);
    // A tab pressed: drops a carried item into that bag (0, nothing more happens) or restores
    // the tabs' look (1: the tab may open its bag).
    int OnTabButton(int tab);

    static void OnTab0();
    static void OnTab1();
    static void OnTab2();
    static void OnTab3();
    static void OnClose();
    static void OnSplitButton();
    // Count-dialog results.
    static void OnPawnCount(int count);
    static void OnSplitCount(int count);
    static void OnBuyCount(int count);
    // The bank requests; nothing calls them.
    static void RequestBankSafeTime();
    static void RequestBankRate();

    // The hover-box row of this window and of the extension bags (entries 1001..1003 with the
    // bag descriptions, 1..96 with the item box and the comparison box). True when the row
    // applied (the search ends), whether or not it drew.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);
    // After a bag item's box: the "Current Equip" box of the item equipped in the same position.
    static void DrawCurrentEquip(CHoverBox& box, CTextTarget& target, CItemBag& bag, int slot);

    // Tab i's size value, the shown-bag number and the cell grid.
    static int CellAt(int x, int y);   // window-relative point → cell 0..23, or -1
    static int CellX(int cell) { return kGridX + kCellPitch * (cell % kColumns); }
    static int CellY(int cell) { return kGridY + kCellPitch * (cell / kColumns); }

    CAnimation m_emptyTab;          // frame 0 stands where a bag is missing
    CPicture m_selectionBox;
    CImageButton* m_tabs[kBags] = {};
    int32_t m_tabCount = kBags;
    int32_t m_bagSizes[kBags] = {};
    int32_t m_bagExpiry[kBags] = {};   // seconds since 1970; entry 0 unused
    CImageButton* m_closeButton = nullptr;   // in m_buttons
    CImageButton* m_splitButton = nullptr;   // built, never drawn or clicked
    int32_t m_shownBag = 0;
    int32_t m_selectedCell = -1;
    int32_t m_selectedSlot = -1;
    int32_t m_hoveredSlot = -1;
    uint8_t m_petMode = 0;
    int32_t m_extBagX[kExtBags] = {};
    int32_t m_extBagY[kExtBags] = {};
    char m_bagDescs[kExtBags][kDescSize] = {};
    int32_t m_lockFrame = 0;

    // Last warning time (seconds) of extension bags 1..3; shared by the program, never reset.
    static int64_t s_lastExpiryWarning[kBags];
    // Last accepted use (milliseconds) of a right click in the bag window.
    static uint32_t s_lastUse;

private:
    void DrawTexts(WCanvas& canvas) override;
    void DrawMoney();
    void HoverTab(int tab, WPARAM wParam, LPARAM lParam);
    int TabAt(int x, int y) const;   // tab 0..3 whose bag exists under the point, or -1
    static void TabPressed(int tab);
    // A click at a window-relative point on this window's grid.
    bag_actions::CellClick Click(int x, int y, WPARAM wParam);
};

// Bag size values: 1/6, 2/12, 3/24 give 6, 12, 24 cells (index 1..3); 0 and other values none.
int BagSizeIndex(int sizeValue);
int BagCellCount(int sizeValue);
// 1, 2 and 3 mark every cell of the bag as forbidden; 6, 12, 24 only the cells past the size.
bool BagCellForbidden(int sizeValue, int cell);
