#pragma once
// The window of one extension bag (bags 1..3 of the item bag): 6, 12 or 24 cells with the cell
// actions of the bag window. Its place on screen is kept by the bag window, so a closed and
// reopened bag comes back where the player left it.
#include <cstdint>

#include "client/items/bag_actions.h"
#include "client/ui/game_window.h"

class CItemExtBagWnd : public CGameWindow {
public:
    static constexpr int kCellPitch = 38;
    static constexpr int kGridX = 15;
    static constexpr int kGridY = 44;

    CItemExtBagWnd(void* instance, int x, int y, int width, int height);
    ~CItemExtBagWnd() override;

    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // Shows bag 1..3 with its size value: layout, back picture and place.
    void Open(int bag, int sizeValue);
    // Loads the back picture of a size value (nothing when it is the current one).
    void LoadBackground(int sizeValue);
    // Window-relative point → cell of this bag's grid, or -1.
    int CellAt(int x, int y) const;
    int Rows() const { return m_columns > 0 ? BagCells() / m_columns : 0; }
    int BagCells() const;

    int32_t m_sizeValue = 0;
    int32_t m_bag = 0;
    int32_t m_selectedCell = -1;
    CPicture m_selectionBox;
    CImageButton* m_closeButton = nullptr;   // in m_buttons
    int32_t m_selectedSlot = -1;
    int32_t m_hoveredSlot = -1;
    int32_t m_columns = 0;

    // Shared by the three extension bags: the last accepted use and the lock animation counter.
    static uint32_t s_lastUse;
    static int32_t s_lockFrame;

private:
    // A click at a window-relative point on this window's grid.
    bag_actions::CellClick Click(int x, int y, WPARAM wParam);
};
