#pragma once
// The lottery wheel: eight prize slots in a ring around a play button. The server fills the
// slots (record 145), the player presses play, the server starts the spin and names the prize
// won; the highlight runs faster for four seconds, then slower, and lands on that prize. Item
// updates that arrive while it stops are held and reach the bag when it lands. The small layout
// (the play button alone) is the one the server's draws use; the large one has its own spin and
// close buttons.
#include <cstdint>

#include "client/actor/held_item_updates.h"
#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CHoverBox;
class CRecordReader;
class CTextTarget;

// One prize place of the lottery windows.
struct PrizeSlot {
    static constexpr int kNameSize = 20;
    static constexpr int kDescriptionSize = 500;
    CPicture* icon = nullptr;   // made on the first prize for the slot, owned by the window
    uint8_t marker = 0;         // 0: empty; the prize's number for the stop
    int32_t key = 0;            // what a description request names
    int32_t itemId = 0;         // selects the icon
    int16_t value = 0;
    uint8_t bytes[4] = {};      // the second is the item's quality
    char name[kNameSize] = {};
    char description[kDescriptionSize] = {};   // empty, the text, or "X<seconds>" while asked

    // A description neither empty nor a pending request.
    bool HasDescription() const { return description[0] != 0 && description[0] != 'X'; }
    // The description record's text (up to 499 characters, in display form).
    void SetDescription(const char* text);

    // A prize record (from the sub-type byte: marker, key, item id, value, four bytes, name)
    // into the first empty slot from a random start, or the start slot itself when none is
    // empty; the icon from the item image cache. The slot's index.
    static int Place(PrizeSlot* slots, int count, const CRecordReader& payload);
    // A description record (key at byte 1, text from byte 5) to the first slot with that key;
    // none: nothing.
    static void Describe(PrizeSlot* slots, int count, const CRecordReader& payload);
};

class CErnieWnd : public CGameWindow {
public:
    static constexpr int kSlots = 8;
    static constexpr int kSlotSize = 36;
    static constexpr int kNoTarget = 9;
    static constexpr int kStartInterval = 280;
    static constexpr uint32_t kSpeedUpMs = 4000;
    static constexpr int kSlotX[kSlots] = {22, 80, 139, 139, 139, 80, 22, 22};
    static constexpr int kSlotY[kSlots] = {38, 38, 38, 85, 131, 131, 131, 85};
    static constexpr int kPlaySound = 2034, kStopSound = 2035;
    // Record 145's sub-types (6 arrives as 7).
    enum SubType { kPrize = 2, kDescription = 3, kSpin = 4, kStop = 5, kOpen = 7 };

    CErnieWnd(void* instance, int x, int y, int width, int height);
    ~CErnieWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Record 145 from its sub-type byte.
    void OnMessage(const CRecordReader& payload);
    // 1: the large layout (three buttons), 0: the small one (the play button alone).
    void SetRolling(int large);
    // A prize set has arrived: slot 1 has its icon.
    bool IsReady() const;
    // Landed with nothing held, or nothing loaded.
    bool CanClose() const;
    bool HasPrize(int k) const;
    const char* GetPrize(int k) const;
    bool HasLanded() const { return m_landed != 0; }
    // Whether an item update must wait: open, not landed, holding.
    bool HoldsItemUpdates() const { return m_open && !m_landed && m_holding; }
    // Record 43 held until the landing (see CHeldItemUpdates for a full list).
    void QueueMessage(const CRecordReader& record);
    void ReleaseQueuedMessages();
    // The session ends with its bag (the game screen's reset): what the wheel holds is dropped,
    // so that its reset cannot hand it to the next session's bag.
    void DropQueuedMessages() {
        m_held.Clear();
        m_holding = 0;
    }
    // The hover box's row of this window: the prize's description in a centred box.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    CPicture m_largeBack, m_smallBack;
    CAnimation m_highlight;
    CImageButton* m_playButton = nullptr;
    CImageButton* m_spinButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    int32_t m_buttonsInUse = 3;
    PrizeSlot m_slots[kSlots];
    uint8_t m_large = 1;
    uint8_t m_spinning = 0, m_stopping = 0, m_landed = 0, m_holding = 0, m_spinRequested = 0;
    int32_t m_current = 0;
    int32_t m_target = kNoTarget;
    int32_t m_interval = kStartInterval;
    uint32_t m_lastStep = 0, m_spinStart = 0;
    int32_t m_highlightCounter = 0;
    CHeldItemUpdates m_held;

    static CErnieWnd* s_window;

private:
    void OnShow(bool open) override;
    void StartSpin();
    // The slot under a window-relative point (0..7), or -1.
    int SlotAt(int x, int y) const;
    void DrawHighlight(WCanvas& canvas, int slot, int frame);
    static void OnPlayClick();
    static void OnSpinClick();
    static void OnCloseClick();
};
