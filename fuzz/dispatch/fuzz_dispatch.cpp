// Feeds arbitrary bytes as one received record to the pre-dispatcher. The world the records
// work on (game screen with its 16 MB map grid, hero, a scene of four characters and the start
// pages) takes far longer to make than a record takes to handle, so it is made once and then
// again every kRecordsPerWorld records, never in part: windows and the game screen hold pointers
// to characters, and a partial reset would leave them dangling. What does not depend on the
// input at all (language table, main window, the font library and the caches a first record
// fills) is made once per process; the windows records make on first use, with each world.
//
// What a record leaves behind that a later record would only add to is put back at the end of
// the same input: the scene characters leave the map (the pooled records stay, so no pointer
// dangles) and the world's four get back who they are, the effect lists and the perform cache
// are emptied, the friend panel, the banner queue and the start pages are as the world made
// them. So nearly every input frees what it allocates and libFuzzer's leak check after it has
// nothing to look at, and a find depends little on the inputs before it. What still stays is
// the world's own (a window a record makes on first use, a glyph a font caches), and at each
// new world a full leak check finds anything an input leaked. The first byte chooses the
// record buffer (the full zero-filled buffer of the frame loop, or one exactly as long as the
// record) and the connection flags.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/dispatch/scene_internal.h"
#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/actor/state_icons.h"
#include "client/net/net_client.h"
#include "client/net/send_command.h"
#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/social/friend_wnd.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/login/login_wnd.h"
#include "client/shell/main_window.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/shell/send_command.h"
#include "client/login/server_wnd.h"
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

constexpr int kRecordsPerWorld = 65536;
constexpr int kSceneCharacters = 4;

// The scene: a person one cell out on an idle wander (it keeps records for later), an NPC and
// a monster among them. Between inputs only who they are is put back: a full reset would make
// every next frame load their pictures again.
void SetUpSceneCharacter(int i) {
    CCharacter* c = g_characters[i];
    c->id = i + 1;
    c->real_id = 100 + i;
    c->iFlag = 2;
    if (i == 1) {
        c->m_wanderStep = '1';
        c->m_mayWander = 1;
    }
    if (i == 2) c->cType = 128;
    if (i == 3) c->cloth = 99;
}

// The start pages: the hero entering the game deletes them.
void MakeStartPages() {
    if (!g_loginWnd) g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    if (!g_newLoginWnd) g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    if (!g_selPersonWnd) g_selPersonWnd = new CSelPersonWnd(nullptr, 0, 0, 0, 0);
}

// Puts back what the record and its frame left that later records would only add to.
void EndInput() {
    CWinGame* game = g_winGame;
    CMapGrid& grid = game->m_map;
    for (int i = 0; i < kMaxCharacters; ++i) {
        CCharacter* c = g_characters[i];
        if (!c) continue;
        // As a removal record takes a person out of the scene.
        if (c->id != -1) {
            if (c->cType == 128) grid.ClearBlock(c->x, c->y);
            scene::LeaveScene(grid, c);
            c->id = -1;
        }
        if (i < kSceneCharacters) SetUpSceneCharacter(i);
    }
    g_characterCount = 0;
    ClearEffectList();
    ClearGroundEffects();
    ClearPerformCache();
    if (game->m_friendWnd) game->m_friendWnd->Reset(0);
    for (char* text : game->m_bannerQueue) delete[] text;
    game->m_bannerQueue.clear();
    game->m_bannerShowing = 0;
    MakeStartPages();
}

void MakeWorld() {
    test_support::MakeDispatchWorld();
    // Every first-time tip counts as shown, so that no record writes a settings file here.
    CWinGame* game = g_winGame;
    game->m_tutorialFirstMove = game->m_tutorialFirstLock = game->m_tutorialFirstClickPlayer = 1;
    game->m_tutorialFirstSeeBugbear = game->m_tutorialPersonWindow = game->m_tutorialSkillWindow = 1;
    for (int i = 0; i < kSceneCharacters; ++i) {
        g_characters[i] = new CCharacter();
        SetUpSceneCharacter(i);
    }
    g_heroCharacter->iFlag = 1;
    MakeStartPages();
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

// Every record type once, in the full buffer and the exact one, with the game screen shut and
// open: the windows that records make on first use are made, so that the fuzzing proper finds
// them there.
void PrimeWorld() {
    for (int type = 0; type < 256; ++type) {
        for (int flags : {0, 1, 8, 9}) {
            const uint8_t input[] = {static_cast<uint8_t>(flags), 8, static_cast<uint8_t>(type), 1, 0, 0, 0, 0, 0, 0};
            Dispatch(input, sizeof input);
            EndInput();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The font library keeps a little memory from its start-up that not even its exit hook
    // returns; it is not the targets' leak, so the leak checker looks away while it starts.
    // Whatever a handler sets up for good on its first call (icons, caches) is made in a first
    // world primed here as well.
    if (__lsan_disable) __lsan_disable();
    for (const char*& line : g_languageText) line = "line %d";
    g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    g_fontCache.GetFont(CFontDesc());
    fuzz_support::SendCommandsNowhere();
    MakeWorld();
    PrimeWorld();
    ReleaseWorld();
    if (__lsan_enable) __lsan_enable();
    MakeWorld();
    PrimeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int records = 0;
    if (++records % kRecordsPerWorld == 0) {
        ReleaseWorld();
        // Whatever the last world's records allocated is now either freed or leaked; this
        // finds a leak that an input hid by freeing as much of something else.
        if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) std::abort();
        MakeWorld();
        PrimeWorld();
    }
    Dispatch(data, size);
    // One frame of every figure, so that what the record queued is played as well.
    if (g_heroCharacter) g_heroCharacter->Update(nullptr, 33);
    for (CCharacter* c : g_characters)
        if (c && c->id >= 0) c->Update(nullptr, 33);
    EndInput();
    return 0;
}
