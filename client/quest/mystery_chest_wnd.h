#pragma once
// The mystery chest: a slot machine of 26 prize slots in a rectangular ring around three digit
// reels. The server fills the ring (which starts the highlight and the reels), names the prize
// and the digits; the player presses the colour button, the reels stop one after another and
// the highlight stops on the prize (after an extra lap when it was too close to stop in time).
// A second after the end the client reports it with "boxbonus 888 ". The window closes only
// once the server has made it closable.
#include <cstdint>

#include "client/quest/ernie_wnd.h"
#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CHoverBox;
class CRecordReader;
class CTextTarget;

class CMysteryChestWnd : public CGameWindow {
public:
    static constexpr int kSlots = 26;
    static constexpr int kSlotSize = 42;
    static constexpr int kReels = 3;
    static constexpr int kDigits = 10;
    static constexpr int kButtonX = 162, kButtonY = 249;
    static constexpr uint32_t kFastStep = 140, kSlowStep = 280;
    static constexpr uint32_t kReelPause = 1000;   // between the press and reel 1, reel 1 and reel 2
    static constexpr uint32_t kBonusDelay = 1000;
    static constexpr int kReelX[kReels] = {79, 155, 235};
    static constexpr int kReelY = 125;
    // Mark kinds of the result records.
    enum Mark { kNoMark = 0, kGreen = 4, kBlue = 5, kPurple = 6 };
    // Record 145's sub-types of the chest.
    enum SubType { kItem = 8, kTarget = 9, kOpen = 10, kClosable = 11, kDescription = 12, kResult = 13 };

    struct Result {
        int32_t key = 0;
        uint8_t values[3] = {};
        int32_t kind = kNoMark;
    };

    CMysteryChestWnd(void* instance, int x, int y, int width, int height);
    ~CMysteryChestWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Record 145 sub-types 8 to 13, from the sub-type byte.
    void OnMessage(const CRecordReader& payload);
    bool HasItem(int k) const;
    const char* GetItemText(int k) const;
    int32_t GetItemId(int k) const;
    bool IsClosable() const { return m_closable != 0; }
    // The kind a result's values give a slot of this quality, from `kind` as it was.
    static int MarkKind(const uint8_t (&values)[3], int quality, int kind);
    // Moves the ring, the reels and the bonus report on to `now` (Draw does it every frame).
    void Advance(uint32_t now);
    // The slot the highlight stands on (0..25).
    int HighlightedSlot() const;
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    PrizeSlot m_slots[kSlots];
    int32_t m_slotX[kSlots] = {}, m_slotY[kSlots] = {};
    uint32_t m_decorationStart = 0, m_ringBase = 0, m_pressTime = 0;
    uint8_t m_rolling = 0, m_stopPressed = 0;
    uint32_t m_reelStep[kReels] = {};
    uint8_t m_reel1Stopped = 0, m_reel2Stopped = 0, m_finished = 0;
    int32_t m_ringOffset = 0;
    Result m_results[kSlots];
    uint8_t m_target = 0;                 // slot index 0..25
    uint8_t m_targetDigits[kReels] = {};
    uint8_t m_bonusSent = 0;
    uint32_t m_reel1StopTime = 0, m_reel2StopTime = 0, m_finishTime = 0;
    uint8_t m_distanceKnown = 0;
    int32_t m_distance = 0;               // slots from the highlight to the target when reel 2 stopped
    uint8_t m_phase2Entered = 0, m_phase3Entered = 0;
    uint8_t m_buttonPressed = 0;
    uint8_t m_extraLap = 0;
    uint8_t m_ringStopped = 0;            // the highlight stands on the target
    int32_t m_markCounter = 0;
    uint8_t m_closable = 0;
    uint8_t m_reel3Final = 0;             // the third reel's last, slow step runs
    int32_t m_reel3From = 0;
    int64_t m_ringCounter = 0;
    int32_t m_buttonFrame = 0;
    int32_t m_digits[kReels] = {};

    CPicture m_decoration[5], m_colourButton[5], m_reelFrames[2], m_digitPictures[kDigits], m_frame;
    CAnimation m_marks[3];   // green, blue, purple

    static CMysteryChestWnd* s_window;

private:
    void OnShow(bool open) override;
    void StartSpin();
    int SlotAt(int x, int y) const;
    // One reel's step: the next digit once `period` has passed.
    bool StepReel(int reel, uint32_t now, uint32_t period);
    void DrawReel(WCanvas& canvas, int reel, uint32_t now);
};
