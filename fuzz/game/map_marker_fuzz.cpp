// Feeds arbitrary bytes as a record 84 to the game screen's map marker handler, in a buffer of
// exactly their size so that the sanitizer sees any read past it, then lets a frame's count-down
// run. The first byte picks the marker kind (0 loads its picture). The hero's marker table holds
// at most a hundred pictures, freed with the world every few thousand inputs.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"

extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace {
constexpr int kInputsPerWorld = 4096;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (__lsan_disable) __lsan_disable();
    g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    test_support::MakeDispatchWorld();
    if (__lsan_enable) __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int inputs = 0;
    if (++inputs % kInputsPerWorld == 0) {
        test_support::ReleaseDispatchWorld();
        test_support::MakeDispatchWorld();
    }
    if (size < 1) return 0;
    const int kind = data[0] & 3;
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> record(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(record.get(), data + 1, n);
    g_winGame->UpdateMapMarker(CRecordReader(record.get(), n), kind);
    clock_facade::AdvanceMilliseconds(1001);
    g_winGame->TickMapMarkers();
    const CHero* hero = g_hero;
    if (hero->m_mapMarkerCount < 0 || hero->m_mapMarkerCount > CHero::kMapMarkers ||
        hero->m_mapMarkerNext < 0 || hero->m_mapMarkerNext >= CHero::kMapMarkers)
        __builtin_trap();
    return 0;
}
