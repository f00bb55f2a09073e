#pragma once
// The person window's tests share this fixture: a generated game folder, the dispatcher's
// world, a manual clock, the lines sent and the notices shown, and the scenario records fed
// through the dispatcher.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/dispatch/dispatch.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "tests/support/call_log.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/multi_line_edit.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"
#include "tools/testserver/scenario.h"

namespace person_test {

inline const std::string kScenario = TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/person.scenario";
inline std::vector<std::string> g_notices;

// A record payload built field by field, little-endian as the server writes it.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(int v) {
        b.push_back(uint8_t(v));
        return *this;
    }
    Bytes& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& I32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(int((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& Str(const std::string& s) {
        for (char c : s) U8(c);
        return U8(0);
    }
    // A fixed field of n bytes holding s.
    Bytes& Field(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) U8(i < s.size() ? s[i] : 0);
        return *this;
    }
};

// The glyphs of a text drawn with its shadow, as the hover box draws it: each one twice.
inline std::string Shadowed(const std::string& text) {
    std::string out;
    for (char c : text) out.append(2, c);
    return out;
}

class PersonWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new test_support::TempDir();
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(s_folder->Path(), options, &error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(s_folder->Path());
        m_clock = std::make_unique<clock_facade::ManualClock>(100000, 1700000000);
        LoadLanguageText();
        test_support::MakeDispatchWorld();
        g_heroCharacter->id = 5;   // the scenario's hero
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        g_notices.clear();
        g_dialogServices.showNotice = [](const char* text) { g_notices.emplace_back(text); };
        CPersonWnd::s_lastUse = 0;
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        test_support::ReleaseDispatchWorld();
        FreeItemImages();
        FreeLanguageText();
        m_clock.reset();
        m_cd.reset();
        call_log::Clear();
    }

    // Feeds the scenario's "ingame" records through the dispatcher.
    void FeedScenario(const std::string& path = kScenario) {
        std::vector<ScenarioStep> steps;
        std::string error;
        ASSERT_TRUE(LoadScenario(path, &steps, &error)) << error;
        for (const ScenarioStep& step : steps) {
            std::vector<uint8_t> payload;
            if (step.command != "ingame" || !InGamePayload(step, 0, &payload)) continue;
            Feed(std::atoi(step.args[0].c_str()), payload);
        }
    }
    static void Feed(int type, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> record = {uint8_t(payload.size() + 2), uint8_t(type)};
        record.insert(record.end(), payload.begin(), payload.end());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        DispatchServerMessage(buffer.data(), buffer.size());
    }
    // The window as the W key leaves it: open on the status page.
    CPersonWnd& Open() {
        g_winGame->TogglePersonWnd(0, false);
        return *g_winGame->m_personWnd;
    }
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    static void Click(CWidget& w, int x, int y) { w.OnLButtonDown(0, At(w, x, y)); }
    static void RightClick(CWidget& w, int x, int y) { w.OnRButtonDown(0, At(w, x, y)); }
    // A click in the middle of a button.
    static void Press(CPersonWnd& w, const CImageButton* b) {
        Click(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2);
    }
    static bool Active(const CPersonWnd& w, const CImageButton* b) {
        for (int i = 0; i < w.m_activeButtonCount; ++i)
            if (w.m_activeButtons[i] == b) return true;
        return false;
    }
    std::vector<std::string> TakeSent() {
        std::vector<std::string> out;
        out.swap(m_sent);
        return out;
    }

    static test_support::TempDir* s_folder;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    std::vector<std::string> m_sent;
};
inline test_support::TempDir* PersonWindow::s_folder = nullptr;

}  // namespace person_test
