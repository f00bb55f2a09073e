#pragma once
// A map-editing aid: it carries one map object (an object word of the map grid) under the
// mouse, snaps it to the ground tile under the pointer, previews its image there, and on a left
// click writes the object into the map grid and keeps a record of the placement. The game
// screen offers it mouse moves, left clicks and a draw each frame while its slot is filled;
// nothing in the client fills the slot.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/messages.h"

class CAnimation;
class WCanvas;

class CTileCursor {
public:
    // The seven fields a placement keeps, from `tileX` to `objectWord`.
    struct Placement {
        int32_t tileX = 0, tileY = 0;
        int32_t kept[4] = {};
        int32_t objectWord = 0;
    };

    CTileCursor();
    virtual ~CTileCursor();
    CTileCursor(const CTileCursor&) = delete;
    CTileCursor& operator=(const CTileCursor&) = delete;

    // lParam: x in the low 16 bits, y in the high. Always 0.
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    // 1 when the object was placed.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    void Draw(WCanvas& canvas);

    // An object word with a group and an image.
    static bool Usable(int32_t word);
    // The ground tile offset under a point of the game area: false for a point on a diagonal.
    // `c` and `d` come back as the diamond's column and row.
    static bool SnapPoint(int x, int y, int* c, int* d);

    int32_t enabled = 0;
    const CAnimation* preview = nullptr;
    int32_t tileX = 0, tileY = 0;
    int32_t kept[4] = {};
    int32_t objectWord = 0;
    std::vector<std::unique_ptr<Placement>> placements;
    int32_t screenX = 0, screenY = 0;
};
