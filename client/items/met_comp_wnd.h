#pragma once
// The material compound window: five slots into which the player lays bag items for the server
// to work on together. The first item decides the work (the mode):
//   0  three to five pieces of one material          OK: "vita <image> <product> <pieces>"
//   1  five gems whose names share their first byte  OK: "vita <five ids#> baoshi"
//   2  a base item and one gem                       "mix3 level <gem>#" asks the gem's level;
//                                                    OK: "vita <base># <gem>#"
//   5  a base item, the working material and up to three additives
//                                                    "mk1 mk2 <base># <material>#" asks the
//                                                    base's level; OK: "mk1 mk1 ..."
// Items come by drag from the bag or, for additives and working materials, by a right click in
// the bag (TakeAdditive, TakeMaterial). While an item's id lies in a slot the bag draws it faded
// and ignores clicks on it. Record 185/0 opens the window (5) or sets the gem level (10); record
// 168/23 gives the base level and the server's verdict.
#include <cstdint>
#include <vector>

#include "client/items/life_product.h"
#include "client/ui/game_window.h"

class CMetCompWnd : public CGameWindow {
public:
    static constexpr int kSlots = 5;
    static constexpr int kNameSize = 50;
    static constexpr int kMaxAdditives = 3;
    static constexpr int32_t kWorkingMaterial = 152308;
    static constexpr int32_t kAdditive = 153924;
    static constexpr int32_t kPieceMarker = 1;  // a mode-0 piece's template in its slot

    struct Slot {
        int32_t templateId = 0;   // 0 = empty
        int32_t itemId = -1;      // -1 = none
        int32_t x = 0;
        int32_t y = 0;
    };

    CMetCompWnd(void* instance, int x, int y, int width, int height);

    // Closed, centred and emptied.
    int Reset(int value) override;
    // Buttons; an item dropped onto an empty slot; else the window is dragged.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    void Draw(WCanvas& canvas) override;

    // The bag's right click on an additive (kind 32) or a working material (kind 33) in bag slot
    // `slot`; true when the item was dealt with here.
    bool TakeAdditive(int slot);
    bool TakeMaterial(int slot);
    // True when a slot holds the item (the bag then shows it as placed).
    bool HoldsItem(int32_t itemId) const;
    // The product table by name: the first entry's id or image id, -1 when no entry has it.
    int32_t FindProductId(const char* name) const;
    int32_t FindProductImage(const char* name) const;
    // The success chance shown above the slots ("" when none is shown).
    void SuccessText(char* out, size_t size) const;

    void OnOkButton();
    void OnClearButton();
    void OnCloseButton();

    Slot m_slots[kSlots];
    int32_t m_mode = 0;
    int32_t m_placedCount = 0;
    int32_t m_baseItemId = -1;
    int32_t m_secondItemId = -1;
    int32_t m_additiveItemId = 0;
    int32_t m_additiveCount = 0;
    char m_materialName[kNameSize] = {};
    int32_t m_materialImageId = 0;
    int32_t m_gemLevel = 0;
    int32_t m_baseLevel = 0;
    std::vector<LifeProduct> m_products;
    CImageButton* m_okButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_clearButton = nullptr;

protected:
    void OnShow(bool open) override;

private:
    enum class Drop { Placed, Ended, NotTaken };
    Drop DropOnSlot(int slot, int32_t templateId, int32_t itemId, const char* name);
    int SlotAt(int x, int y) const;
    int FirstEmptySlot() const;
    // The opening of TakeAdditive and TakeMaterial: the bag item's id and template and the first
    // empty slot. False when the take ends here, with its answer in `*taken` (no item: not taken;
    // no empty slot: the notice, taken).
    bool BeginTake(int bagSlot, int32_t* id, int32_t* templateId, int* empty, bool* taken);
    void Place(int slot, int32_t templateId, int32_t itemId);
    void SendPair(const char* format, int32_t a, int32_t b);
};
