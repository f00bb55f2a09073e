#include "platform/win32/clock.h"

#include <gtest/gtest.h>

TEST(Random, FollowsTheClassicSequenceFromSeedOne) {
    RandSeed(1);
    // The first draws of the classic generator with seed 1.
    EXPECT_EQ(RandNext(), 41);
    EXPECT_EQ(RandNext(), 18467);
    EXPECT_EQ(RandNext(), 6334);
    EXPECT_EQ(RandNext(), 26500);
    RandSeed(1);
    EXPECT_EQ(RandNext(), 41);
}

TEST(Clock, ManualClockDrivesBothClocksAndWraps) {
    {
        clock_facade::ManualClock clock(0xFFFFFF00u, 1000);
        EXPECT_EQ(timeGetTime(), 0xFFFFFF00u);
        clock.Advance(0x200);
        EXPECT_EQ(timeGetTime(), 0x100u);  // wrapped
        EXPECT_EQ(WallTime(), 1000);       // 512 ms is not a second yet
        clock.Advance(1000);
        EXPECT_EQ(WallTime(), 1001);
    }
    EXPECT_GT(WallTime(), 1600000000);  // real clock restored
}
