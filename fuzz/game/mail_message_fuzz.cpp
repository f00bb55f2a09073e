// Feeds arbitrary bytes as the payload of a stored private message to the game screen's
// handler, in a buffer of exactly their size so that the sanitizer sees any read past it. The
// low bit of the first byte writes the system's sender name into the name field, so that both
// the system's mail and other mail are reached. The friend panel keeps what arrives, so the
// game screen is made again every few thousand inputs.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/stubs/stub_log.h"
#include "tests/support/dispatch_world.h"
#include "fuzz/fuzz_window.h"

extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace {
constexpr int kInputsPerWorld = 4096;
// Language line 281: the sender name of system mail.
const char* const kSystemName = "System";

void MakeWorld() { test_support::MakeDispatchWorld(); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (__lsan_disable) __lsan_disable();
    stub_log::SetEnabled(false);
    for (const char*& line : g_languageText) line = "line %d";
    g_languageText[281] = kSystemName;
    g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    fuzz_support::SendCommandsNowhere();
    MakeWorld();
    if (__lsan_enable) __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int inputs = 0;
    if (++inputs % kInputsPerWorld == 0) {
        test_support::ReleaseDispatchWorld();
        MakeWorld();
    }
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> payload(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(payload.get(), data + 1, n);
    // The system's name written over the name field (bytes 24..35), when there is room.
    if ((mode & 1) && n >= 36) std::memcpy(payload.get() + 24, kSystemName, std::strlen(kSystemName));
    g_winGame->OnMailMessage(CRecordReader(payload.get(), n));
    return 0;
}
