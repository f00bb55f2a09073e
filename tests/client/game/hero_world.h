#pragma once
// The world the walking and mouse tests work on: a fresh game screen on a plain 60 x 60 map
// (cells 81 x 61) with the hero's figure at (50, 50), a manual clock, and the command lines the
// client sends collected in m_sent. Everything the walking code keeps between calls is reset
// afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "tests/support/call_log.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"

class HeroWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenWorld([] {});
        m_game->m_map.SetSize(60, 60);
        m_hero->x = m_hero->end_x = m_hero->cur_x = 50;
        m_hero->y = m_hero->end_y = m_hero->cur_y = 50;
        m_hero->weapon = 60;
        m_hero->iFlag = CCharacter::kOwn;
        m_game->m_actionClockTime = m_clock->Now();
    }
    // The clock, the main window (opened in m_worldDir, else the test's own directory), then `beforeWorld`, then
    // one game screen with its hero: no map size or hero cell set yet.
    template <class BeforeWorld>
    void OpenWorld(BeforeWorld beforeWorld) {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_worldDir.empty() ? std::filesystem::path(m_dir.Path()) : m_worldDir);
        m_clock = std::make_unique<clock_facade::ManualClock>(1000000);
        g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
        beforeWorld();
        test_support::MakeDispatchWorld();
        m_game = g_winGame;
        m_hero = g_heroCharacter;
        g_localAction = 1;
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, size_t(length)); };
        m_canvas.Create(992, 728);
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        g_leftButtonHeld = g_rightButtonHeld = 0;
        g_leftButtonDownTime = g_rightButtonDownTime = 0;
        g_mouseDown = 0;
        g_dragWindow = nullptr;
        g_checkMap = g_runMode = g_walkMessage = 0;
        g_localAction = 1;
        std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
        g_pendingStepIndex = 0;
        ClearKeyStates();
        test_support::ReleaseDispatchWorld();
        delete g_mainWindow;
        g_mainWindow = nullptr;
        m_clock.reset();
        WFile::CloseAllDataFiles();
        FreeLanguageText();
        std::filesystem::current_path(m_previous);
        call_log::Clear();
    }

    // A scene character on cell (x, y), in the cell's list (or as its main occupant).
    CCharacter* Place(int id, int x, int y, int kind = CCharacter::kPerson, bool main = false) {
        auto* c = g_characters[m_placed++] = new CCharacter();
        c->id = id;
        c->x = c->end_x = c->cur_x = x;
        c->y = c->end_y = c->cur_y = y;
        c->iFlag = kind;
        m_game->m_map.AddToCell(x, y, c, main ? 2 : 1);
        return c;
    }

    // A short server record (type and payload) through the dispatcher, as the frame loop hands
    // it over; and the scene records of a figure arriving (record 105, short form: facing 3,
    // marker 129 a monster, 128 an NPC) and leaving (record 120) in the dispatcher's own table.
    static void Feed(int type, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> rec(300, 0);
        rec[0] = uint8_t(payload.size() + 2);
        rec[1] = uint8_t(type);
        std::copy(payload.begin(), payload.end(), rec.begin() + 2);
        DispatchServerMessage(rec.data(), rec.size());
    }
    static std::vector<uint8_t> Id32(std::vector<uint8_t> p, int32_t v) {
        for (int k = 0; k < 4; ++k) p.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        return p;
    }
    static void Arrives(int32_t id, int x, int y, int marker, const std::string& name) {
        std::vector<uint8_t> p = Id32({0}, id);
        for (int v : {x, y}) p.insert(p.end(), {uint8_t(v), uint8_t(v >> 8)});
        p.insert(p.end(), {3, uint8_t(marker), 1, 0xe9, 0x03, 0, 0, 0, 0, 0x3c, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        p.insert(p.end(), name.begin(), name.end());
        p.push_back(0);
        Feed(105, p);
    }
    static void Leaves(int32_t id) { Feed(120, Id32({}, id)); }

    test_support::TempDir m_dir;
    std::filesystem::path m_worldDir;   // where the main window opens, when not m_dir
    std::filesystem::path m_previous;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    CWinGame* m_game = nullptr;
    CCharacter* m_hero = nullptr;
    WCanvas m_canvas;
    std::vector<std::string> m_sent;
    int m_placed = 0;
};
