// Feeds arbitrary bytes as one received record to the pre-dispatcher. The world the records
// work on (game screen with its 16 MB map grid, hero, a scene of four characters and the start
// pages) takes far longer to make than a record takes to handle, so it is made once and then
// again every kRecordsPerWorld records, never in part: windows and the game screen hold pointers
// to characters, and a partial reset would leave them dangling. A find that does not replay
// alone depends on the records before it in the same world. What does not depend on the input
// at all (language table, main window, the font library and the caches a first record fills)
// is made once per process. The first byte chooses the buffer (the full zero-filled record
// buffer of the frame loop, or one exactly as long as the record) and the connection flags.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/actor/state_icons.h"
#include "client/net/net_client.h"
#include "client/net/send_command.h"
#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/actor/character.h"
#include "client/stubs/hero.h"
#include "client/stubs/login_wnd.h"
#include "client/stubs/main_window.h"
#include "client/stubs/new_login_wnd.h"
#include "client/stubs/sel_person_wnd.h"
#include "client/stubs/server_ports.h"
#include "client/stubs/server_wnd.h"
#include "client/stubs/stub_log.h"
#include "client/game/win_game.h"
#include "client/ui/font_cache.h"
#include "client/ui/input_focus.h"
#include "tests/support/dispatch_world.h"
#include "fuzz/fuzz_window.h"

// The leak checker's switches, present only in sanitized builds.
extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();
extern "C" __attribute__((weak)) int __lsan_do_recoverable_leak_check();

namespace {

constexpr int kRecordsPerWorld = 16384;

void MakeWorld() {
    test_support::MakeDispatchWorld();
    // Every first-time tip counts as shown, so that no record writes a settings file here.
    CWinGame* game = g_winGame;
    game->m_tutorialFirstMove = game->m_tutorialFirstLock = game->m_tutorialFirstClickPlayer = 1;
    game->m_tutorialFirstSeeBugbear = game->m_tutorialPersonWindow = game->m_tutorialSkillWindow = 1;
    for (int i = 0; i < 4; ++i) {
        g_characters[i] = new CCharacter();
        g_characters[i]->id = i + 1;
        g_characters[i]->real_id = 100 + i;
        g_characters[i]->iFlag = 2;
    }
    // The scene: a person one cell out on an idle wander (it keeps records for later), an NPC
    // and a monster among them.
    g_characters[1]->m_wanderStep = '1';
    g_characters[1]->m_mayWander = 1;
    g_characters[2]->cType = 128;
    g_characters[3]->cloth = 99;
    g_heroCharacter->iFlag = 1;
    // The start pages: the hero entering the game deletes them.
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    g_selPersonWnd = new CSelPersonWnd(nullptr, 0, 0, 0, 0);
    g_serverPorts[1] = 8889;
    g_serverPortIndex = 0;
    g_exiting = 0;
}

void ReleaseWorld() {
    test_support::ReleaseDispatchWorld();
    ReleaseStateIcons();
    g_focusedInput = nullptr;
}

// The frame loop's record buffer, zeroed before each record.
std::vector<uint8_t>& FullBuffer() {
    static std::vector<uint8_t> buffer(kRecordBufferSize, 0);
    return buffer;
}

void Dispatch(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const bool exact = data[0] & 1;
    const uint8_t* record = data + 1;
    const size_t n = size - 1;
    g_netStop = (data[0] >> 1) & 1;
    g_debugEcho = (data[0] >> 2) & 1;
    g_winGame->m_visible = (data[0] >> 3) & 1;
    if (exact) {
        // Exactly as long as the record, so that the sanitizer sees any read past it.
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[n ? n : 1]());
        if (n) std::memcpy(buffer.get(), record, n);
        HandleServerMessage(g_mainWindow, buffer.get(), n ? n : 1);
    } else {
        std::vector<uint8_t>& buffer = FullBuffer();
        std::memset(buffer.data(), 0, buffer.size());
        std::memcpy(buffer.data(), record, n < buffer.size() ? n : buffer.size());
        HandleServerMessage(g_mainWindow, buffer.data(), buffer.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The font library keeps a little memory from its start-up that not even its exit hook
    // returns; it is not the targets' leak, so the leak checker looks away while it starts.
    if (__lsan_disable) __lsan_disable();
    stub_log::SetEnabled(false);
    for (const char*& line : g_languageText) line = "line %d";
    g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    g_fontCache.GetFont(CFontDesc());
    fuzz_support::SendCommandsNowhere();
    // Every record type once, in the full buffer and the exact one, with the game screen shut
    // and open: whatever a handler sets up for good on its first call (icons, caches) is made
    // here, before the checks of the fuzzing proper.
    MakeWorld();
    for (int type = 0; type < 256; ++type) {
        for (int flags : {0, 1, 8, 9}) {
            const uint8_t input[] = {static_cast<uint8_t>(flags), 8, static_cast<uint8_t>(type), 1, 0, 0, 0, 0, 0, 0};
            Dispatch(input, sizeof input);
        }
    }
    ReleaseWorld();
    if (__lsan_enable) __lsan_enable();
    MakeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int records = 0;
    if (++records % kRecordsPerWorld == 0) {
        ReleaseWorld();
        // Whatever the last world's records allocated is now either freed or leaked. This
        // check stands in for libFuzzer's own after every input (fuzz/dict/fuzz_dispatch.flags
        // turns that off): with the world kept, most records leave memory behind on purpose, and
        // each of those checks would scan the whole 16 MB game screen.
        if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) std::abort();
        MakeWorld();
    }
    Dispatch(data, size);
    // One frame of every figure, so that what the record queued is played as well.
    if (g_heroCharacter) g_heroCharacter->Update(nullptr, 33);
    for (CCharacter* c : g_characters)
        if (c && c->id >= 0) c->Update(nullptr, 33);
    return 0;
}
