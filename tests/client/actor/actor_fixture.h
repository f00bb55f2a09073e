#pragma once
// A game screen and hero as the start-up makes them, the command lines the client sends, and a
// builder of short server records fed through the dispatcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/shell/send_command.h"
#include "client/items/skill_wnd.h"
#include "tests/support/call_log.h"
#include "tests/support/payload_bytes.h"
#include "client/game/win_game.h"

// Little-endian payload builder.
using Bytes = test_support::RecordBytes;

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_winGame = CWinGame::Create();
        g_hero = new CHero();
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        call_log::Clear();
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        delete g_winGame;
        g_winGame = nullptr;
        delete g_hero;
        g_hero = nullptr;
        call_log::Clear();
    }

public:
    // A short record in a zeroed 300-byte buffer, as the frame loop hands it over.
    static std::vector<uint8_t> Record(int type, const Bytes& payload) {
        std::vector<uint8_t> buf(300, 0);
        buf[0] = static_cast<uint8_t>(payload.Get().size() + 2);
        buf[1] = static_cast<uint8_t>(type);
        for (size_t i = 0; i < payload.Get().size(); ++i) buf[i + 2] = payload.Get()[i];
        return buf;
    }

protected:
    void Feed(int type, const Bytes& payload) {
        std::vector<uint8_t> rec = Record(type, payload);
        DispatchServerMessage(rec.data(), rec.size());
    }
    // Record 43: an item with its fields.
    void GiveItem(int32_t id, int number, int32_t templateId, int count, int kind, const std::string& name) {
        Feed(43, Bytes().I32(id).U8(number).I32(templateId).I16(count).U8(kind).U8(2).U8(30).U8(0xFF).Str(name));
    }
    CItemBag& Bag() { return *g_winGame->m_itemBag; }
    CSkillWnd& Skills() {
        if (!g_winGame->m_skillWnd) g_winGame->m_skillWnd = new CSkillWnd(nullptr, 0, 0, 0, 0);
        return *g_winGame->m_skillWnd;
    }

    std::vector<std::string> m_sent;
};
