#pragma once
// The give window: bag items and money handed to another player or to an NPC in one command
// line. Six item slots with a count box each, a money box and the target's name. An NPC takes
// one item at a time: only the first slot is used and the other five are covered.
#include <cstdint>
#include <memory>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CCharacter;
class CEditBox;
class CHoverBox;
class CTextTarget;

class CGiveWnd : public CGameWindow {
public:
    static constexpr int kPlaces = 6;
    static constexpr int kBoxes = kPlaces + 1;  // the six count boxes, then the money box
    static constexpr int kDescriptionSize = 500;
    static constexpr int kNameSize = 40;
    static constexpr int kCountMaximum = 100000;

    CGiveWnd(void* instance, int x, int y, int width, int height);
    ~CGiveWnd() override;

    using CGameWindow::Show;
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // Opens the window for a character: a player (`is_player`) by its player number, anyone
    // else by its object id; the boxes and slots start empty and the money box is limited to
    // the hero's money.
    void Open(CCharacter* target);
    // The give button: sends the slots and the money and closes the window with the bag.
    void Give();
    // The hover box's row: the description of slot index - 1.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // ---- state ----
    int32_t m_targetIsPlayer = 1;
    int32_t m_targetId = 0;
    char m_targetName[kNameSize] = {};
    int32_t m_itemIds[kPlaces] = {};
    char m_itemDescs[kPlaces][kDescriptionSize] = {};
    int32_t m_itemCounts[kPlaces] = {};
    int32_t m_templateIds[kPlaces] = {};
    int32_t m_itemKinds[kPlaces] = {};
    std::unique_ptr<CEditBox> m_countBoxes[kPlaces];
    std::unique_ptr<CEditBox> m_moneyBox;
    // The money carried when the window opened: the most the money box takes (none without any).
    int32_t m_moneyAtOpen = 0;
    int32_t m_hoveredSlot = 0;   // 1..6 while the mouse is over a slot, else the last one
    int32_t m_countSlot = -1;    // the slot the count window fills

    CImageButton* m_give = nullptr;
    CImageButton* m_close = nullptr;

private:
    CEditBox* Box(int k) const { return k < kPlaces ? m_countBoxes[k].get() : m_moneyBox.get(); }
    int BoxAt(int x, int y) const;
    int SlotAt(int x, int y) const;
    int PutItem(int slot);
    void EmptySlot(int slot);
    void DropBoxFocus();
    static void OnCountChosen(int count);
};
