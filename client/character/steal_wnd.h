#pragma once
// The steal window: a target whose belongings the player may try to steal. The target's figure
// (turnable), his name and a second word, eight equipment cells beside the figure and a grid of
// 24 item cells. A click on an occupied grid cell sends the attempt "pf 3632 <target> <slot>";
// the server answers with fresh records 118, every one of which opens the window. Item names
// show in the grid while Alt is held.
#include <cstdint>

#include "client/character/figure_wnd.h"
#include "client/net/record_reader.h"

class CCharacter;
class CHoverBox;
class CTextTarget;

class CStealWnd : public CFigureWnd {
public:
    static constexpr int kSlots = 32;
    static constexpr int kGridCells = 24;
    static constexpr int kGridColumns = 6;
    static constexpr int kSideCells = 8;
    static constexpr int kCellSize = 40;
    static constexpr int kNameSize = 32;
    static constexpr int kRecordNameSize = 12;
    static constexpr int kDescriptionSize = 500;
    static constexpr int kTextSize = 200;
    static constexpr int kGridX = 18, kGridY = 224, kGridStepX = 36, kGridStepY = 38;
    static constexpr int kSideX[kSideCells] = {18, 18, 18, 18, 201, 201, 201, 201};
    static constexpr int kSideY[kSideCells] = {37, 73, 109, 145, 37, 73, 109, 145};
    static constexpr int kSideSlot[kSideCells] = {24, 16, 17, 18, 19, 20, 21, 22};
    // The steal skill the attempt names.
    static constexpr int kStealSkill = 3632;

    struct Slot {
        int32_t number = 0;  // 0 empty, else the slot index + 1
        char description[kDescriptionSize] = {};
        char name[kNameSize] = {};
        int32_t count = 0;
        int32_t itemId = 0;
        uint8_t flag = 0;  // kept from the record, not shown
    };

    CStealWnd(void* instance, int x, int y, int width, int height);

    // Opens and closes without a sound.
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    // Record 118's payload: byte 0 the sub-type (0 a new target, 1..23 and 77..108 an item, −1
    // and −2 the looks); the others are ignored.
    void OnServerData(const CRecordReader& payload);
    // The grid cell (1..24) under a window-relative point, 0 outside the grid.
    static int GridCellAt(int dx, int dy);
    // The hover box's row of this window: the slot's description, centred.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    CImageButton* m_closeButton = nullptr;
    CImageButton* m_leftButton = nullptr;
    CImageButton* m_rightButton = nullptr;
    CImageButton* m_helpButton = nullptr;
    CPicture m_selectionBox;
    int32_t m_selectedCell = 0;  // 1..24, 0 none
    int32_t m_targetId = 0;
    Slot m_slots[kSlots];
    // The words of sub-record 0 (the first and the third are shown) and the look text (kept).
    char m_words[5][kTextSize] = {};
    char m_lookText[kTextSize] = {};

private:
    void TakeItem(int slot, const CRecordReader& payload);
    void DrawItem(WCanvas& canvas, const Slot& slot, int x, int y, bool withName);
};
