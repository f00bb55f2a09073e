#pragma once
// Server records for the trade windows' tests: payloads written field by field, fed through the
// dispatcher in the short or the long form as the frame loop hands them over; and the world the
// windows' tests stand in (a game screen in a scratch folder, a hand-set clock, the lines sent
// and the sounds played).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "tests/support/call_log.h"
#include "client/ui/mouse_cursor.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"

namespace trade_test {

// Record payloads, little-endian.
struct Payload {
    std::vector<uint8_t> bytes;
    Payload& U8(int v) {
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Payload& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Payload& I32(int32_t v) {
        for (int k = 0; k < 4; ++k) U8(int((uint32_t(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    // A fixed field of n bytes (cut or zero-filled).
    Payload& Field(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
        return *this;
    }
    Payload& Str(const std::string& s) { return Field(s, s.size() + 1); }
    Payload& Append(const Payload& p) {
        bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
        return *this;
    }
};

// A short record (length byte, type, payload) in a zeroed 300-byte buffer, dispatched.
inline void FeedShort(int type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> rec(300, 0);
    rec[0] = uint8_t(payload.size() + 2);
    rec[1] = uint8_t(type);
    std::copy(payload.begin(), payload.end(), rec.begin() + 2);
    DispatchServerMessage(rec.data(), rec.size());
}
inline void FeedShort(int type, const Payload& p) { FeedShort(type, p.bytes); }

// The long form: FF FF, a 16-bit length (the payload and 3), the type at byte 4 and the payload
// from byte 5.
inline void FeedLong(int type, const Payload& p) {
    std::vector<uint8_t> rec(p.bytes.size() + 300, 0);
    const size_t length = p.bytes.size() + 3;
    rec[0] = rec[1] = 0xFF;
    rec[2] = uint8_t(length & 0xFF);
    rec[3] = uint8_t(length >> 8);
    rec[4] = uint8_t(type);
    std::copy(p.bytes.begin(), p.bytes.end(), rec.begin() + 5);
    HandleServerMessage(g_mainWindow, rec.data(), rec.size());
}

// The world of a trade window's test: the current folder is a scratch folder (the test writes
// the window's art there before the window is made), the clock stands at 100 s (wall time
// 1,700,000,000), the dispatcher's game screen exists, and every line sent and sound played is
// kept. `SetUpWorld` and `TearDownWorld` run around the test's own set-up and tear-down.
class TradeWorldTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    void SetUpWorld() {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
        m_clock = std::make_unique<clock_facade::ManualClock>(100000, 1700000000);
        test_support::MakeDispatchWorld();
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        s_sounds.clear();
        SetSoundRequestObserver([](const char* operation, int id, int) {
            if (std::string(operation) == "PlaySoundEffect") s_sounds.push_back(id);
        });
    }
    void TearDownWorld() {
        g_sendCommandHook = nullptr;
        SetSoundRequestObserver(nullptr);
        test_support::ReleaseDispatchWorld();
        m_clock.reset();
        m_cd.reset();
        call_log::Clear();
    }
    Lines TakeSent() {
        Lines out;
        out.swap(m_sent);
        return out;
    }
    // A plain item (kind 2) of `count` in bag slot `slot`.
    static void Put(int slot, int32_t id, int count) {
        CItemBag& bag = *g_winGame->m_itemBag;
        bag.m_ids[slot] = id;
        bag.m_kinds[slot] = 2;
        bag.m_counts[slot] = count;
        bag.m_templateIds[slot] = 500 + slot;
    }
    // The cursor picks up bag slot `slot` (cursor mode 16).
    static void Carry(int slot) {
        g_winGame->m_itemBag->m_windowSlot1 = slot;
        g_winGame->m_cursor->m_mode = 16;
    }
    // A point of a window as a mouse message carries it.
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    Lines m_sent;
    static inline std::vector<int> s_sounds;
};

}  // namespace trade_test
