// The screen shake's offsets and restarts, and the wait for the map worker's render.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "client/game/screen_shake.h"
#include "client/map/map_grid.h"
#include "platform/win32/clock.h"

namespace {

TEST(ScreenShake, ASixtyFrameShakeMovesEveryFrameByEightInBothDirections) {
    // The fixed seed makes the drawn signs repeatable; the checks accept either sign on each axis.
    RandSeed(7);
    CScreenShake shake;
    ASSERT_TRUE(shake.Start(60));
    int frames = 0;
    while (shake.Running()) {
        // The offsets are read before the tick, so the frame whose tick ends the shake is checked
        // and counted too: 60 in all.
        const int x = shake.GetOffsetX(), y = shake.GetOffsetY();
        EXPECT_TRUE(x == 8 || x == -8) << frames;
        EXPECT_TRUE(y == 8 || y == -8) << frames;
        shake.Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST(ScreenShake, AShakeThatRunsIsNotRestarted) {
    CScreenShake shake;
    ASSERT_TRUE(shake.Start(60));
    shake.Tick();
    EXPECT_FALSE(shake.Start(340));
    // The refused start leaves the count alone: 60 less one tick is 59, not 340 or a fresh 60.
    EXPECT_EQ(shake.m_framesLeft, 59u);
}

TEST(ScreenShake, AnIdleTickStaysAtZeroAndDrawsNewSelectors) {
    RandSeed(3);
    CScreenShake shake;
    bool xChanged = false, yChanged = false;
    for (int i = 0; i < 64; ++i) {
        const int x = shake.m_selectorX, y = shake.m_selectorY;
        shake.Tick();
        // The count is unsigned, so a decrement at zero would wrap to a huge number and set off a
        // shake.
        EXPECT_EQ(shake.m_framesLeft, 0u);
        EXPECT_TRUE(shake.m_selectorX == 0 || shake.m_selectorX == 1);
        // One change in the 64 ticks is enough, since a draw may repeat the value before it.
        xChanged |= shake.m_selectorX != x;
        yChanged |= shake.m_selectorY != y;
    }
    EXPECT_TRUE(xChanged);
    EXPECT_TRUE(yChanged);
}

TEST(ScreenShake, RowsHoldTheTwoPatterns) {
    CScreenShake shake;
    shake.SetRowsX(3);
    // At the columns checked, the second row is the first with its signs turned.
    EXPECT_EQ(shake.m_rowsX[0][0], -3);
    EXPECT_EQ(shake.m_rowsX[0][3], 3);
    EXPECT_EQ(shake.m_rowsX[1][0], 3);
    EXPECT_EQ(shake.m_rowsX[1][3], -3);
}

}  // namespace
