/*
 * Supplies a millisecond clock, a wall clock and a random generator shared by the whole process. A
 * reading comes from the installed source, or from the system when there is none, plus the advance
 * kept for that clock. ManualClock installs itself as both sources, and its destructor brings the
 * system clocks back.
 */
#include "platform/win32/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {
// Held while a source runs, so a source must not read these clocks or replace a source: the mutex
// is not recursive.
std::mutex g_sourceLock;
std::function<uint32_t()> g_msSource;
std::function<int64_t()> g_wallSource;
std::atomic<uint32_t> g_msAdvance{0};   // added to every reading of the millisecond clock
std::atomic<int64_t> g_wallAdvance{0};  // added to every reading of the wall clock
// The generator's state is process-wide, as the C library's is.
std::atomic<uint32_t> g_randState{1};
}  // namespace

uint32_t timeGetTime() {
    {
        std::lock_guard<std::mutex> lock(g_sourceLock);
        if (g_msSource) return g_msSource() + g_msAdvance.load(std::memory_order_relaxed);
    }
    using namespace std::chrono;
    // The cast wraps after about 49.7 days, so compare readings by unsigned difference.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) +
           g_msAdvance.load(std::memory_order_relaxed);
}

uint32_t GetTickCount() { return timeGetTime(); }

int64_t WallTime() {
    {
        std::lock_guard<std::mutex> lock(g_sourceLock);
        if (g_wallSource) return g_wallSource() + g_wallAdvance.load(std::memory_order_relaxed);
    }
    return static_cast<int64_t>(std::time(nullptr)) + g_wallAdvance.load(std::memory_order_relaxed);
}

std::tm LocalTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void RandSeed(uint32_t seed) { g_randState.store(seed); }

// From state 1 the next state is 2745024, and the result is 41.
int RandNext() {
    // state = state * 214013 + 2531011; result = (state >> 16) & 0x7FFF
    uint32_t old = g_randState.load();
    uint32_t next;
    do {
        // A failed exchange reloads old, so the step is worked out again and no thread's step is
        // lost.
        next = old * 214013u + 2531011u;
    } while (!g_randState.compare_exchange_weak(old, next));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

namespace clock_facade {
void SetMillisecondSource(std::function<uint32_t()> source) {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    g_msSource = std::move(source);
}
void SetWallSource(std::function<int64_t()> source) {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    g_wallSource = std::move(source);
}

void AdvanceMilliseconds(uint32_t ms) { g_msAdvance.fetch_add(ms, std::memory_order_relaxed); }
void AdvanceWallSeconds(int64_t seconds) { g_wallAdvance.fetch_add(seconds, std::memory_order_relaxed); }

// Both sources capture this, so the object must outlive their use.
ManualClock::ManualClock(uint32_t startMs, int64_t startWall) : m_ms(startMs), m_wallBase(startWall), m_msBase(startMs) {
    SetMillisecondSource([this] { return m_ms; });
    // Counts whole seconds only: 1999 ms after the start adds 1, 2000 ms adds 2.
    SetWallSource([this] { return m_wallBase + static_cast<int64_t>((m_ms - m_msBase) / 1000); });
}
ManualClock::~ManualClock() {
    SetMillisecondSource(nullptr);
    SetWallSource(nullptr);
}
void ManualClock::Advance(uint32_t ms) { m_ms += ms; }
}  // namespace clock_facade
