#pragma once
// The social windows' tests share this world: a generated game folder (made once per suite),
// the language lines, a manual clock, the dispatch world with its game screen and friend panel,
// and the command lines the client sends.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/social/friend_wnd.h"
#include "tests/support/call_log.h"
#include "client/ui/notice_popup.h"
#include "client/ui/popup_menu.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"

class SocialWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder() = new test_support::TempDir;
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(Folder()->Path(), options, &error)) << error;
    }
    static void TearDownTestSuite() {
        delete Folder();
        Folder() = nullptr;
    }
    void SetUp() override {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(Folder()->Path());
        LoadLanguageText("LanguageData.dat");
        m_clock = std::make_unique<clock_facade::ManualClock>(100000, 1700000000);
        test_support::MakeDispatchWorld();
        std::strcpy(g_heroCharacter->charname, "Nova#95");
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        m_friends = g_winGame->m_friendWnd;
        ASSERT_NE(m_friends, nullptr);
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        test_support::ReleaseDispatchWorld();
        FreeLanguageText();
        WFile::CloseAllDataFiles();
        m_clock.reset();
        m_cd.reset();
        call_log::Clear();
    }

    // A record of `type` with the payload bytes, through the dispatcher.
    void Record(int type, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> record = {uint8_t(payload.size() + 2), uint8_t(type)};
        record.insert(record.end(), payload.begin(), payload.end());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        DispatchServerMessage(buffer.data(), buffer.size());
    }
    static std::vector<uint8_t> Id(uint8_t sub, int32_t id) {
        return {sub, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
    }
    // A screen point packed as the mouse handlers take it, relative to a window.
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    // The texts of a popup menu's items, in order.
    static std::vector<std::string> Items(const CPopupMenu* menu) {
        std::vector<std::string> out;
        for (int i = 0; i < menu->m_count; ++i) out.emplace_back(menu->m_texts[i]);
        return out;
    }
    std::string NoticeShown() const {
        const CNoticePopup* n = g_winGame->m_noticePopup;
        return n && n->m_shown ? std::string(n->m_text) : std::string();
    }

    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    std::vector<std::string> m_sent;
    CFriendWnd* m_friends = nullptr;

private:
    static test_support::TempDir*& Folder() {
        static test_support::TempDir* folder = nullptr;
        return folder;
    }
};
