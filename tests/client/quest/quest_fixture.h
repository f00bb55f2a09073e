#pragma once
// The ground of the quest window tests: one generated game folder for each suite, and for each
// test a fresh dispatch world in it, with the folder's language lines loaded, the stand-ins'
// calls recorded and the command lines the client sends caught.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "tests/support/call_log.h"
#include "platform/engine/file.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"
#include "tests/support/temp_dir.h"

class QuestFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dir.Make(); }
    static void TearDownTestSuite() { s_dir.Free(); }
    void SetUp() override {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(s_dir->Path());
        LoadLanguageText("LanguageData.dat");
        test_support::MakeDispatchWorld();
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        test_support::ReleaseDispatchWorld();
        FreeLanguageText();
        WFile::CloseAllDataFiles();
        m_cd.reset();
        call_log::Clear();
    }

    // A record as the frame loop hands it over; a short record's length byte is filled in.
    static void Feed(std::vector<uint8_t> rec) {
        if (rec[0] != 0xFF) rec[0] = uint8_t(rec.size());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
        HandleServerMessage(nullptr, buffer.data(), buffer.size());
    }
    // The lines sent since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        out.swap(m_sent);
        return out;
    }
    static bool Logged(const std::string& call) {
        for (const std::string& c : call_log::Calls())
            if (c == call) return true;
        return false;
    }

    inline static test_support::SuiteGameFolder s_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::vector<std::string> m_sent;
};
