#pragma once
// The pet capture window: a small timing game shown when the player uses a capture item on a
// creature. A bar runs through three pictures; a click on the capture area throws, or the
// throw happens by itself after two rounds of the bar. The server's answer shows the success
// or the failure animation, and the window closes three seconds after it.
//
// It lives in the game screen's slot m_catchPetWnd, made on first need by the capture item's
// use and by the capture result record.
#include <cstdint>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"

class CCatchPetWnd : public CGameWindow {
public:
    static constexpr int32_t kCaptureTemplate = 150010;
    static constexpr int kThrown = 3;
    static constexpr int kTicks = 12;           // bar ticks of a round
    static constexpr int kRounds = 2;           // rounds before the throw happens by itself
    static constexpr uint32_t kCloseDelay = 3000;
    static constexpr int kNoItemLine = 72;
    // The notice of a throw whose creature is no longer the one the item was used on.
    static constexpr const char* kTargetGoneText = "The creature you used it on is no longer your target.";

    CCatchPetWnd(void* instance, int x, int y, int width, int height);

    // Opening an open window does nothing; opening starts the bar's rounds anew; closing
    // forgets the capture item.
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    // A click on the capture area throws while the bar runs; elsewhere the window is dragged.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }

    // Sends "use <item># for <target>#" for the capture item (or, when it is used up, the first
    // capture item of the bag) and the selected character; with neither the window closes with
    // a notice.
    void Throw();
    // Record 161 sub-type 31: the answer, when it arrived.
    void SetResult(uint8_t result);

    // The bar's shared counters (every capture window counts with them).
    static uint16_t s_tick, s_rounds, s_resultTick;

    CPicture m_backs[4];
    CAnimation m_good, m_bad;
    uint8_t m_waiting = 0;       // thrown, no answer yet
    int32_t m_itemId = 0;        // the capture item in use; 0 none
    int32_t m_targetId = 0;      // the creature it was used on (its id); 0 none
    int32_t m_phase = 0;         // 0 running, 3 thrown
    int32_t m_result = 0;        // 0 failure, else success
    uint32_t m_resultTime = 0;   // ms clock
};
