#pragma once
// The seasonal crossing: every three minutes an animation crosses the game area diagonally,
// up and to the left, from the right edge or the bottom, and leaves it past -200.
#include <cstdint>

#include "client/ui/animation.h"

class WCanvas;

class CDeerCarOverlay {
public:
    static constexpr uint32_t kWaitMs = 180000;
    static constexpr int kAnimations = 4;
    static constexpr int kDrawsPerFrame = 4;

    CDeerCarOverlay();
    virtual ~CDeerCarOverlay();
    CDeerCarOverlay(const CDeerCarOverlay&) = delete;
    CDeerCarOverlay& operator=(const CDeerCarOverlay&) = delete;

    // Starts a crossing once the wait is over; ends one that has left the area.
    void Update();
    bool IsCrossing() const { return m_crossing != 0; }
    // Moves the crossing on and draws it (only while crossing).
    void Draw(WCanvas& canvas);

    uint8_t m_crossing = 0;
    int32_t m_x = 0, m_y = 0;      // game-area pixels
    int32_t m_animationIndex = 0;
    int32_t m_frameCounter = 0;
    uint32_t m_waitStart = 0;
    CAnimation m_animations[kAnimations];
};
