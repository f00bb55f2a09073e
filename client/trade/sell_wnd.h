#pragma once
// The player's own private stall: the player names the stall, puts items of the first bag page
// and pets up for sale with a price each, watches the takings and closes the stall. The server
// keeps the stall; the window sends command lines and follows record 123. Two pages: the items
// (the first 24 bag slots as a grid) and the pets (the hero's pets as a grid list); at most three
// pets are offered at once. Closing the window keeps the stall open.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CEditBox;
class CGridList;
class CHoverBox;
class CRecordReader;
class CTextTarget;

class CSellWnd : public CGameWindow {
public:
    static constexpr int kSlots = 24;
    static constexpr int kPets = 10;
    static constexpr int kPetsOnSale = 3;
    static constexpr int kNameSize = 64;
    static constexpr int kPetNameSize = 20;
    static constexpr int kStallNameLimit = 20;
    static constexpr int32_t kPriceLimit = 50000000;
    // The item grid, window-relative.
    static constexpr int kGridX = 13, kGridY = 74, kGridRight = 232, kGridBottom = 219, kCell = 37;

    struct ItemSlot {
        int32_t templateId = 0;  // the icon: the bag's picture of the item
        int32_t itemId = 0;
        int32_t price = 0;
        int16_t count = 0;       // the shown count (plus and minus change it)
        uint8_t quality = 0;
        char name[kNameSize] = {};
        uint8_t onSale = 0;
    };
    struct PetRow {
        int32_t id = 0;
        int32_t position = 0;
        int32_t price = 0;
        uint8_t onSale = 0;
        char name[kPetNameSize] = {};
    };

    CSellWnd(void* instance, int x, int y, int width, int height);
    ~CSellWnd() override;

    using CGameWindow::Show;
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    int OnHover(int, int) override { return 0; }
    int Reset(int value) override;
    // Typed characters that reach the window rather than the name box change nothing.
    int OnChar(int, LPARAM) { return 1; }

    // Record 123 from its sub-type byte.
    void OnStoreMessage(const CRecordReader& data);
    // A bag slot of the first page changed.
    void RefreshItemSlot(int slot);
    // Bag slots a and b exchanged their items (record 92): on the first page the stall's slots
    // go with their items, their prices, sale marks and the choice; a slot whose item left the
    // page is refreshed as a changed one.
    void FollowSwap(int a, int b);
    // The hero's pet `index` left the pet list.
    void RemovePet(int index);
    // The stall name of the player data, into the name box.
    void SetStallName(const char* text);

    // ---- buttons ----
    void ShowPage(int page);
    void PutUp();
    void TakeDown();
    void CountUp();
    void CountDown();
    void CloseStall();
    void OpenMessages();
    // The name box's line to the server: at most 20 bytes (else language line 725), with each
    // CR and LF turned into a blank.
    void SendStallName(const char* name);

    // The pet grid's callback: a click (code 0) selects the pet of cell (row x 2 + column).
    int OnPetCell(int code, int cell);

    // The hover box's row: the bag description of a slot of the item page.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);
    // The item slot under a window-relative point, -1 outside the grid.
    static int SlotAt(int x, int y);

    // ---- state ----
    int32_t m_page = 0;
    int32_t m_takings = 0;
    int32_t m_statusLine = 65;
    CGridList* m_petGrid = nullptr;
    ItemSlot m_items[kSlots];
    PetRow m_pets[kPets];
    int32_t m_selected = -1;
    int32_t m_selectedPet = -1;
    int32_t m_gridRow = -1, m_gridColumn = -1;
    int32_t m_petsOnSale = 0;
    int32_t m_petIdsOnSale[kPets] = {};
    uint8_t m_stallOpen = 0;
    uint8_t m_petListFresh = 0;  // the pet list was rebuilt since the stall last closed
    std::unique_ptr<CEditBox> m_nameBox;
    std::unique_ptr<CEditBox> m_priceBox;
    CPicture m_itemBack, m_petBack, m_selectBox;

    CImageButton* m_itemsTab = nullptr;
    CImageButton* m_petsTab = nullptr;
    CImageButton* m_messages = nullptr;
    CImageButton* m_closeStall = nullptr;
    CImageButton* m_close = nullptr;
    CImageButton* m_putUp = nullptr;
    CImageButton* m_takeDown = nullptr;
    CImageButton* m_plus = nullptr;
    CImageButton* m_minus = nullptr;

private:
    void LayOutButtons();
    void BuildPetList();
    void ClearSale();
    void RefreshSlots();
    void ShowPrice(int32_t price);
    void SetSaleButtons(bool onSale);
    void ColourPetCell(int row, int colour);
    int HeroPetCount() const;
    bool HeldByCompound(int slot) const;
    void DropBoxFocus();
    static void OnNameEnter(const char* line);
    static void OnPriceEnter(const char* line);
    std::vector<CImageButton*> m_allButtons;
};
