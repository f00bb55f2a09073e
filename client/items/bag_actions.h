#pragma once
// What the mouse does on the cells of a bag, the same in the bag window (bag 0) and in the
// three extension bag windows (bags 1..3): picking up and dropping items, dropping hot keys and
// warehouse items, item links into the chat line, using, selling; and the cell drawing and
// hover they share. Every effect goes to the server as a command line; the bag changes only
// when the server's item records arrive.
#include <cstdint>

#include "platform/engine/messages.h"

class CGameWindow;
class WCanvas;

namespace bag_actions {

// One click on a window's grid. `cell` is -1 outside the grid.
struct CellClick {
    CellClick(CGameWindow* w, int bagNumber, int cellNumber, bool isBagWindow, int* selCell, int* selSlot, WPARAM wp)
        : window(w), bag(bagNumber), cell(cellNumber), bagWindow(isBagWindow), selectedCell(selCell),
          selectedSlot(selSlot), wParam(wp) {}
    CGameWindow* window = nullptr;
    int bag = 0;                 // 0 for the bag window, 1..3 for an extension bag
    int cell = -1;
    bool bagWindow = true;       // the bag window (kind-31 items target the ground only there)
    int* selectedCell = nullptr;
    int* selectedSlot = nullptr;
    WPARAM wParam = 0;
};

// Left button steps after the window's own buttons. Returns 1.
int LeftClick(const CellClick& click);
// Right button; `lastUse` is the window family's last accepted use (ms). 0 when the hero is
// busy, else 1.
int RightClick(const CellClick& click, uint32_t* lastUse);

// The mouse over cell `cell` at window-relative column/row (c, r) of the window's grid of 38-pixel
// cells from (gridX, gridY): the hover-box entry, its anchor and the cell it keeps clear of, the
// description request and the cursor's over-item look. `window` is the owner.
void HoverCell(CGameWindow* window, int slot, int c, int r, int gridX, int gridY);
// The mouse over the window but not over a cell or control.
void HoverNothing();

// True when the slot's item is one of those placed in the material compound window.
bool IsFrozen(int slot);
// Whether the slot may be shown and clicked (the bag window's pet mode filters kinds).
bool CanUseSlot(int slot);

// Draws a cell's count, overlay and icon with the cell's top-left corner at (x, y) on screen;
// `lockFrame` is the window family's lock animation counter.
void DrawCell(WCanvas& canvas, int slot, int x, int y, int lockFrame);
// The item animations of the bag's items centred on their cells: (x0, y0) is cell (0, 0)'s
// corner on screen, `columns` the grid's width.
void DrawItemAnimations(WCanvas& canvas, int bag, int x0, int y0, int columns);
// Advances a lock animation counter: it wraps at three times the lock animation's frames.
void StepLockFrame(int* counter);

}  // namespace bag_actions
