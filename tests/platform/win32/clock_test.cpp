#include "platform/win32/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/scoped_env.h"

// The calendar is the system's: nothing in the environment moves a shipped program's clock
// (tests and maintainers move it through the clock facade or an input script's "date" line).
TEST(Clock, TheWallClockIsTheSystemsWhateverTheEnvironmentSays) {
    test_support::ScopedEnv date("TOVARIN_WALL_START", "1203589805");
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(double(WallTime()), double(now), 2.0);
}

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
