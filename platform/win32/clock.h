#pragma once
// The one facade through which the program reads time and draws random numbers.
// Tests replace the sources so that frame pacing, time stamps and random draws replay exactly.
#include <cstdint>
#include <ctime>
#include <functional>

// Millisecond clock: 32 bits, wraps after about 49.7 days, like the system's multimedia timer.
uint32_t timeGetTime();
// Same clock under its other common name.
uint32_t GetTickCount();
// Wall clock in calendar seconds.
int64_t WallTime();
// Local broken-down time of a calendar time (thread-safe).
std::tm LocalTime(int64_t seconds);

// The classic C library generator of the original platform: seed 1 by default,
// results 0..32767 (RAND_MAX of that library).
constexpr int kRandMax = 32767;
void RandSeed(uint32_t seed);
int RandNext();

namespace clock_facade {
// Replace the millisecond clock / wall clock; an empty function restores the real one.
void SetMillisecondSource(std::function<uint32_t()> source);
void SetWallSource(std::function<int64_t()> source);
// Moves the millisecond clock (whichever source it reads) forward by `ms` for good: a running
// program can be shown what happens after a long wait without waiting.
void AdvanceMilliseconds(uint32_t ms);
// Moves the wall clock (whichever source it reads) forward by `seconds` for good.
void AdvanceWallSeconds(int64_t seconds);

// A manual clock for tests: starts at `start` and moves only when told.
class ManualClock {
public:
    explicit ManualClock(uint32_t startMs = 0, int64_t startWall = 1700000000);
    ~ManualClock();  // restores the real clocks
    void Advance(uint32_t ms);
    uint32_t Now() const { return m_ms; }
private:
    uint32_t m_ms;
    int64_t m_wallBase;
    uint32_t m_msBase;
};
}  // namespace clock_facade
