#pragma once
// The NPC shop window. One window serves every kind of shop the server opens:
//   - an ordinary shop (record 40, list 0; record 41, list 1: only the price unit differs), named
//     by its NPC's object id;
//   - a shop of non-zero kind (list mode 2) with a goods and a pets tab; kind 1 names its shop by
//     a plain number;
//   - the sign shop (record 168 sub-type 2), shop id -1, with commands of its own;
//   - the advanced shop (record 170): eight category tabs, a column of five hot-sale goods, two
//     web-page buttons and an animated shop keeper; its shop id -2 is written as "-2".
// Goods live in 11 pages of 24 entries: entry k of page p has slot number 24p + k + 1, and page
// 10 holds the hot-sale entries 241..245. Only the advanced shop's tabs change the page, so an
// ordinary shop shows page 0 only.
//
// Descriptions are fetched while the mouse rests on an entry ("desc ..." lines, marked "X" and
// the time until the answer comes) and shown by the game screen's hover box through
// `DrawHoverRow`.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CEditBox;
class CGridList;
class CPopupMenu;
class CHoverBox;
class CRecordReader;
class CTextTarget;

// One goods cell.
struct ShopGoodsEntry {
    static constexpr int kNameSize = 64;   // the 60-byte name and the two fields after it, terminated
    static constexpr int kDescSize = 500;

    CPicture* icon = nullptr;  // the item image cache's bag picture; null = empty cell
    int32_t slot = 0;          // 1-based number in the shop, sent in "buy" and "desc"; 0 = empty
    int32_t price = 0;
    int32_t templateId = 0;
    int16_t stock = 0;  // kept only in a shop of non-zero kind (0 arrives as 1)
    uint8_t flag = 0;
    uint8_t quality = 0;  // name colour
    char name[kNameSize] = {};
    char desc[kDescSize] = {};  // empty, "X<seconds>" while asked, or the text
    int32_t count = 0;          // how many the player wants
};

// One pet a shop of non-zero kind offers.
struct ShopPetEntry {
    int32_t index = 0;  // slot number - 1
    int32_t petId = 0;  // written by the person window when the pet's record arrives
    char name[100] = {};
    uint8_t highlight = 0;
    int32_t price = 0;
};

class CBuyWnd : public CGameWindow {
public:
    static constexpr int kPages = 11;
    static constexpr int kCells = 24;
    static constexpr int kColumns = 6;
    static constexpr int kHotSale = 5;
    static constexpr int kHotSalePage = 10;
    static constexpr int kFirstHotSaleSlot = 241;
    static constexpr int kPetSlotStart = 100;
    static constexpr int kPets = 10;
    static constexpr int kHoverPets = 5;  // hover entries of the pet tab
    static constexpr int kCategories = 8;
    static constexpr int32_t kSignShopId = -1;
    static constexpr int32_t kSpecialShopId = -2;
    // The header fields: kind, id, a 12-byte name, a 19-byte owner name (kinds other than 0).
    static constexpr int kHeaderNameSize = 12;
    static constexpr int kOwnerNameSize = 19;
    // Cursor mode while a shop entry is carried.
    static constexpr int kCarryMode = 32;
    static constexpr int kUnitSize = 8;
    static constexpr int kMaxVisible = 13;

    CBuyWnd(void* instance, int x, int y, int width, int height);
    ~CBuyWnd() override;

    using CGameWindow::Show;
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int OnHover(int, int) override { return 0; }
    int Reset(int value) override;

    // ---- records ----
    // A new shop from an opening header; list modes other than 0 and 1 are ignored.
    void Open(const CRecordReader& header, int listMode);
    // The advanced look on or off; the window takes the size of its back picture.
    void SetMode(int advanced);
    // One goods or pet entry, the record's bytes from the slot number on.
    void AddGoods(const CRecordReader& entry);
    // Chooses the visible buttons for the shop variant and tab.
    void UpdateButtons();
    // The player's money changed while the shop is open: nothing to do.
    void OnMoneyChanged(int32_t) {}
    // A description for slot number `slot`: the hot-sale entries first above 240, else the
    // current page; dropped when no entry has that number.
    void StoreDescription(int slot, const char* text);

    // ---- the goods ----
    ShopGoodsEntry* PageEntry(int index);  // current page, 0..23, null outside
    ShopGoodsEntry* HotSaleEntry(int index);  // 0..4, null outside
    // The picked entry: the hot-sale entry while a hot-sale entry is picked, else the page entry.
    ShopGoodsEntry* PickedEntry();
    // The entry the cursor carries: the hot-sale entry or the page entry at the drag origin
    // (on the page it was picked from).
    ShopGoodsEntry* DraggedEntry();
    // Closes "How many?" when it was asked for this shop: for goods dragged from it (`buys`) or
    // for a bag stack sold to it (`sells`).
    void CloseCountAsked(bool buys, bool sells);
    // Picking a cell: the carry, the drag origin, count 1 for it and 0 for the rest of its group.
    void PickCell(int index, bool hotSale);
    void RecalcTotal();
    // Every page emptied (the server sends the goods again).
    void ClearGoodsPages();
    // The description request line for an entry, by shop (hot-sale entries take the advanced
    // forms).
    void DescriptionCommand(const ShopGoodsEntry& entry, bool hotSale, char* out, size_t size) const;

    // ---- layout ----
    bool UsesAdvancedLayout() const { return m_advanced && m_listMode != 2; }
    bool GoodsTabShown() const { return m_listMode != 2 || !m_petTab; }
    // Press areas: the cell index under a window-relative point (-2 outside the grid, -1 inside
    // it but on no cell 0..23); the hot-sale entry likewise.
    int GridCellAt(int x, int y) const;
    int HotSaleAt(int x, int y) const;
    // The cell's drawing position for page cell k.
    void CellOrigin(int k, int* x, int* y) const;

    // The hover box's row for this window.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);
    // A shop pet's quality and card: the person window keeps the shop's pets as its records
    // 20..29; with the quality window open it and the card show the record of entry `index`.
    void ShowPetQuality(int index);

    // ---- buying and selling ----
    // The buy buttons: the picked entry at the count typed or set (advanced shops read their
    // own box), after the money test of the shops that have one; a shop of non-zero kind then
    // waits for its goods again.
    void OnBuy();
    // The count arrows: the picked page entry's count, up to its stock (kind 1), 99 (kind 0)
    // and what the money pays for.
    void OnCountUp();
    void OnCountDown();
    // Enter in a count box: the typed number (0 when none) becomes the picked entry's count.
    void OnCountEntered();
    // A press elsewhere while the count box has the keyboard: a typed number becomes the
    // picked entry's count, and the box lets the keyboard go.
    void TakeOverTypedCount();
    // A bag item dropped on the shop: sold at once, or through the count window for a stack.
    void SellCarriedItem();
    // Whether bag items can be sold here: never in the sign shop (-1) nor the shop -2.
    bool TakesSales() const { return m_shopId != kSignShopId && m_shopId != kSpecialShopId; }
    // One bag item sold at once: "sell ID ITEM 1", the id of a shop of kind 1 a plain number,
    // every other shop's an object id; nothing where the shop takes no sales.
    void SellOne(unsigned item) const;
    // The count window's result for a stack being sold (the bag's count-dialog slot).
    static void OnSellCount(int count);
    // The count window's maximum for goods dragged onto the bag window.
    int DragBuyMaximum() const;

    // ---- the pets tab ----
    // The pet list's report: a click (code 0) picks the pet and shows its quality; a right click
    // (code 1) also opens the pet menu beside its row.
    int OnPetCell(int code, int cell);
    void OnPetBuy();
    // The pet menu's item: asks the stable of the selected living player about the picked pet.
    void OnStoreQuery(int);

    // Opens a web address for the pay and card buttons; tests put a recorder here.
    static void (*s_openLink)(const char* url);

    // ---- state ----
    uint8_t m_advanced = 0;
    int32_t m_dragKind = 0;
    int32_t m_dragShopId = 0;
    int32_t m_dragIndex = 0;
    int32_t m_dragPage = 0;
    // The drag origin's index counts in the hot-sale list (0..4), not in the page.
    uint8_t m_dragHotSale = 0;
    // The bag item a sell count was asked for (its id): another item in that cell at OK is not sold.
    int32_t m_sellItemId = 0;
    int32_t m_shopId = 0;
    int32_t m_shopKind = 0;
    int32_t m_listMode = 0;
    int32_t m_page = 0;
    char m_headerName[20] = {};
    char m_shownName[20] = {};
    char m_unit[kUnitSize] = {};
    ShopGoodsEntry m_goods[kPages][kCells];
    int32_t m_selected = -1;
    int32_t m_total = 0;
    int32_t m_hotSalePicked = 0;
    int32_t m_hotSaleHover = 0;
    ShopPetEntry m_pets[kPets];
    int32_t m_petCount = 0;
    int32_t m_selectedPet = -1;
    int32_t m_petTab = 0;
    uint8_t m_petView = 0;
    int32_t m_lastPetCell = -1;
    // The count box had the keyboard when the last button was pressed (the press takes it away
    // before the button runs, and Buy still takes the typed count).
    uint8_t m_countFocusAtPress = 0;
    // Frame counters of the advanced shop, kept across shops.
    int32_t m_arrowCounter = 0;
    int32_t m_flowerCounter = 0;
    int32_t m_handCounter = 0;

    // ---- art and controls ----
    CPicture m_back;       // newback: ordinary shops
    CPicture m_back2;      // newback2: advanced shops
    CPicture m_selBox;
    CPicture m_itemsBack;  // goods tab of list mode 2
    CPicture m_petBack;
    CPicture m_hotSaleBack;
    CPicture m_keeper;
    CPicture m_flower[2];
    CPicture m_hand[2];
    CAnimation m_arrow;
    CImageButton* m_buy = nullptr;
    CImageButton* m_cancel = nullptr;
    CImageButton* m_close = nullptr;
    CImageButton* m_advBuy = nullptr;
    CImageButton* m_advCancel = nullptr;
    CImageButton* m_countUp = nullptr;
    CImageButton* m_countDown = nullptr;
    CImageButton* m_petBuy = nullptr;
    CImageButton* m_goodsTab = nullptr;
    CImageButton* m_petsTab = nullptr;
    CImageButton* m_left = nullptr;
    CImageButton* m_right = nullptr;
    CImageButton* m_categories[kCategories] = {};
    CImageButton* m_payPage = nullptr;
    CImageButton* m_cardPage = nullptr;
    CEditBox* m_countBox = nullptr;
    CEditBox* m_advCountBox = nullptr;
    CGridList* m_petList = nullptr;  // the pet names, two to a row
    CPopupMenu* m_petMenu = nullptr;

    // The window the buttons act on (the game screen's one shop).
    static CBuyWnd* s_window;

protected:
    void OnShow(bool open) override;

private:
    void LoadArt();
    void MakeControls();
    void ClearShop();
    void SetUnit();
    // Goods carried on the pointer are put back: the pointer and the drag origin forget them.
    // Returns whether the pointer carried any.
    bool DropCarry();
    CEditBox* CountBoxInUse() const { return m_advanced ? m_advCountBox : m_countBox; }
    // The box lets the keyboard go.
    void DropCountFocus(CEditBox* box);
    // Asks for an entry's description when it is empty or its request is stale.
    void AskDescription(ShopGoodsEntry& entry, bool hotSale);
    void DrawTextsAndGoods(WCanvas& canvas);
    void DrawPetsTab(WCanvas& canvas);
    void DrawAdvancedGoods(WCanvas& canvas);
    void DrawOrdinaryGoods(WCanvas& canvas);
    void DrawCellEntry(WCanvas& canvas, const ShopGoodsEntry& entry, int x, int y, int row, bool picked);
    void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y);
    void DrawBack(WCanvas& canvas, CPicture& picture);

    std::vector<CImageButton*> m_allButtons;  // owned; m_buttons holds the visible ones
};
