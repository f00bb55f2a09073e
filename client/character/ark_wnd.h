#pragma once
// The treasure box window: a locked box (rosewood, bronze or purple-gold) that opens when the
// fitting key from the bag is dropped on it, a short opening animation with sparks and fading
// lights, then a roulette of eight prize cells whose highlight runs from cell to cell until it
// stops on the prize the server chose. Item updates that arrive while the highlight still runs
// are held and reach the bag when it stops, so the prize does not show early.
//
// No record of the server reaches it yet and nothing creates it: the game screen's slot stays
// empty, and every user of the slot (the item-update record, the hover box, the bag's item
// use) does nothing while it is.
#include <cstdint>

#include "client/actor/held_item_updates.h"
#include "client/net/record_reader.h"
#include "client/ui/animation.h"
#include "client/ui/game_window.h"

class CHoverBox;
class CTextTarget;

class CArkWnd : public CGameWindow {
public:
    static constexpr int kCells = 8;
    static constexpr int kHeldRecords = CHeldItemUpdates::kRecords;
    static constexpr int kDescriptionSize = 500;
    static constexpr int kSparks = 20;
    static constexpr int kBoxKinds = 3;
    static constexpr int kBoxFrames = 6;
    static constexpr int kLights = 3;
    static constexpr int kWidth = 220, kHeight = 210;
    static constexpr int kCellSize = 32;
    static constexpr int kRoulette = 3;     // the stage of the roulette
    static constexpr int kNoResult = 9;
    static constexpr uint32_t kFrameStepMs = 500;
    static constexpr uint32_t kSpeedUpMs = 4000;
    static constexpr int kKeyTemplates[kBoxKinds] = {6701, 6703, 6705};
    static constexpr int kCellX[kCells] = {20, 62, 104, 104, 104, 62, 20, 20};
    static constexpr int kCellY[kCells] = {21, 21, 21, 63, 105, 105, 105, 63};

    struct Cell {
        CPicture* icon = nullptr;  // the item image cache's picture
        uint8_t key = 0;           // 0 = free
        int32_t itemId = 0;
        int16_t templateId = 0;
        int16_t value10 = 0;
        uint8_t bytes12[4] = {};
        int32_t values16[4] = {};
        int16_t value32 = 0;
        uint8_t byte34 = 0;
        char description[kDescriptionSize] = {};  // empty, the text, or "X<seconds>" while asked
    };
    struct Spark {
        int32_t kind = 0;  // 0 red, 1 blue
        int32_t x = 0, y = 0;
        int32_t sway = 0, direction = 0, range = 0;
        int32_t speed = 0;
        int32_t age = 0, life = 0;
    };

    CArkWnd(int x, int y, int width, int height);
    ~CArkWnd() override = default;

    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 0; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    // Before the roulette the box sits 64, 89 into the window's rectangle.
    bool HitTest(int x, int y) override;

    // The server's box data: payload byte 0 is the sub-type (0 close, 1 open a box, 2 a prize,
    // 3 a prize's description, 4 start rolling, 5 the prize won).
    void OnServerData(const CRecordReader& payload);
    static void OnPlayClick();
    // Whether an item update must wait for the highlight: open, not stopped, a result pending.
    bool HoldsItemUpdates() const { return m_open && !m_stopped && m_resultPending; }
    // Keeps an item update (the whole record, cut at 500 bytes) until the highlight stops. When
    // ten are held already, they and this one go to the bag at once, in order.
    void HoldItemRecord(const CRecordReader& record);
    // Passes the held records to the bag in order; the result is no longer pending.
    void ReplayItemRecords();
    // The hover box's entries 1..8: a cell's known description.
    bool HasDescription(int index) const;
    const char* GetDescription(int index) const;
    // The item-use hook: an item whose name carries the box's lock word in bytes 4..7.
    static bool IsLockedItem(const char* name);
    // Whether the bag windows and the person window must ignore the use of the named item now.
    static bool BlocksItemUse(const char* name);
    // The hover box's row of this window: the cell's description, centred.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);
    // Once the box's last light has shown, the roulette takes over: the window takes the
    // roulette's size and is centred. The game screen steps this in its frame before it draws
    // the window (the draw lends the window the view's offset and puts its place back after).
    void StepStage();

    uint8_t m_waiting = 1;
    uint8_t m_rouletteDue = 0;   // the last light has shown; the roulette comes at the next step
    int32_t m_stage = 0;
    CPicture m_boxes[kBoxKinds][kBoxFrames];
    int32_t m_boxFrame = 1;
    CPicture m_playBack;
    CPicture m_lights[kLights];
    int32_t m_lightIndex = 0;
    int32_t m_fadeStep = 0;
    CAnimation m_redFire, m_blueFire, m_highlight;
    CImageButton* m_playButton = nullptr;
    int32_t m_boxItemId = 0;
    uint8_t m_rolling = 0, m_stopping = 0, m_stopped = 0, m_resultPending = 0;
    int32_t m_currentCell = 0;
    int32_t m_resultCell = kNoResult;
    int32_t m_stepInterval = 0;
    uint32_t m_lastStep = 0;
    uint32_t m_rollStart = 0;
    int32_t m_highlightCounter = 0;
    int32_t m_sparkFrame = 0;
    CHeldItemUpdates m_held;
    Cell m_cells[kCells];
    Spark m_sparks[kSparks];

protected:
    void OnShow(bool open) override;

private:
    void ReseedSparks();
    void ReseedSpark(Spark& s);
    void StepSparks();
    void DrawBox(WCanvas& canvas);
    void DrawRoulette(WCanvas& canvas);
    void TryKey();
    int CellAt(int dx, int dy) const;
    void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y, int alpha);
    void DrawFrame(WCanvas& canvas, CAnimation& frames, int frame, int x, int y, int alpha);
};
