#pragma once
// Two small twin windows that each take two bag items by drag and drop and send one line:
//   CEquipProficiencyWnd  moves an item's proficiency onto another ("mix3 XX# <a># <b>#"),
//                         asking the server for the success rate first ("mix3 ? XX# ...");
//   CSparCompoundWnd      combines two spars ("mix2 XX# <a># <b>#"), always at 100 %.
// Record 37 opens them (sub-types 3 and 2) with the bag beside; 37/0 sets the proficiency
// window's rate. Only a drop from a bag slot holding an item fills a slot; any other drop
// empties it, so the line never names an item the slot does not show. A slot holds its item by
// id: it shows that item wherever records move it in the bag, and nothing once it has left.
#include <cstdint>

#include "client/ui/game_window.h"

class CItemPairWnd : public CGameWindow {
public:
    static constexpr int kSlots = 2;
    static constexpr int kSlotY = 45;
    static constexpr int kSlotWidth = 28;
    static constexpr int kSlotHeight = 32;
    static constexpr int kIconOffsetX = 16;
    static constexpr int kIconY = 61;

    struct Slot {
        int32_t itemId = 0;      // 0 = empty
        int32_t x = 0;
    };

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The texts draw the buttons and slot icons between their own lines; the back comes last.
    void Draw(WCanvas& canvas) override;

    // Both slots hold an item that is still in the bag.
    bool BothFilled() const;
    void EmptySlots();
    // The slot at a window-relative point, or -1.
    int SlotAt(int x, int y) const;
    // The confirm button: the window's line with both ids, then both slots emptied; nothing
    // with a slot empty.
    void Confirm();

    Slot m_slots[kSlots];
    int32_t m_rate = 0;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_confirmButton = nullptr;

protected:
    // `verb` is the confirm line's head ("mix3", "mix2").
    explicit CItemPairWnd(const char* verb);
    void OnShow(bool open) override;
    void DrawSlotIcons(WCanvas& canvas);
    // After a click that no button took.
    virtual void UpdateRate() = 0;

private:
    const char* m_verb;
};

class CEquipProficiencyWnd : public CItemPairWnd {
public:
    CEquipProficiencyWnd(void* instance, int x, int y, int width, int height);
    static void OnClose();
    static void OnTransfer();

protected:
    void OnShow(bool open) override;
    void UpdateRate() override;
    void DrawTexts(WCanvas& canvas) override;
};

class CSparCompoundWnd : public CItemPairWnd {
public:
    CSparCompoundWnd(void* instance, int x, int y, int width, int height);
    static void OnClose();
    static void OnCompound();

protected:
    void OnShow(bool open) override;
    void UpdateRate() override;
    void DrawTexts(WCanvas& canvas) override;
};
