#pragma once
// The world the record dispatcher works on, shared by its tests and its fuzz target: the game
// screen, the hero and the hero's scene character made of the client's stand-ins, and record
// buffers as the frame loop hands them over.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/shell/settings.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/shell/connection_settings.h"
#include "client/shell/send_command.h"
#include "client/login/server_wnd.h"
#include "client/game/win_game.h"
#include "tests/support/payload_bytes.h"

namespace test_support {

constexpr int32_t kHeroCharacterId = 1000;

// A zeroed buffer of `size` bytes (the frame loop's record buffer by default) with `count`
// bytes of a record at its start; bytes beyond the buffer are left out.
inline std::vector<uint8_t> RecordBuffer(const uint8_t* bytes, size_t count, size_t size = kRecordBufferSize) {
    std::vector<uint8_t> buffer(size, 0);
    if (bytes && count) std::memcpy(buffer.data(), bytes, count < size ? count : size);
    return buffer;
}

// Record 105 in its short form, in a record buffer: a person on (x, y) facing 3 with the marker
// (128 an NPC, 129 a monster, 0 a player or the hero), no name.
inline std::vector<uint8_t> PersonArrives(int32_t id, int x, int y, int marker) {
    RecordBytes b;
    b.U8(0).U8(105).U8(0).I32(id).I16(x).I16(y).U8(3).U8(marker).U8(1).I32(1001).I16(0).U8(60).Zeros(4).U8(0).I32(0)
        .Raw(std::string(16, '\0')).Str("");
    std::vector<uint8_t> record = b.Get();
    record[0] = static_cast<uint8_t>(record.size());
    return RecordBuffer(record.data(), record.size());
}

// A fresh game screen, hero and hero's scene character (id kHeroCharacterId); the first port
// 8888; record.txt left alone (developer mode) and no pauses in the connection handling.
inline void MakeDispatchWorld() {
    g_winGame = CWinGame::Create();
    g_hero = new CHero();
    g_heroCharacter = new CCharacter(1);
    g_heroCharacter->id = kHeroCharacterId;
    g_gmMode = 1;
    g_serverPorts[0] = 8888;
    dispatch::g_sleepMs = [](int) {};
}

// Deletes what MakeDispatchWorld made and what records or tests made since: every scene
// character, the server list and the start pages.
inline void ReleaseDispatchWorld() {
    delete g_winGame;
    g_winGame = nullptr;
    delete g_hero;
    g_hero = nullptr;
    delete g_heroCharacter;
    g_heroCharacter = nullptr;
    for (CCharacter*& c : g_characters) {
        delete c;
        c = nullptr;
    }
    // Nothing may keep pointing at the characters just deleted: the next test's first frame
    // would read them.
    g_hoverCharacter = nullptr;
    g_selectedCharacter = nullptr;
    g_selectedCharacterId = 0;
    g_targetCharacter = nullptr;
    g_targetCharacterId = 0;
    // The effect lists point at records that are gone now; the perform cache starts afresh.
    ClearEffectList();
    ClearGroundEffects();
    ClearPerformCache();
    delete g_serverWnd;
    g_serverWnd = nullptr;
    delete g_loginWnd;
    g_loginWnd = nullptr;
    delete g_newLoginWnd;
    g_newLoginWnd = nullptr;
    delete g_selPersonWnd;
    g_selPersonWnd = nullptr;
}

}  // namespace test_support
