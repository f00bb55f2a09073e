#pragma once
// A game screen, hero and front-end screens made of stand-ins (with the real cursor, notice
// pop-up, edit boxes and input focus), and builders for records.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/net/net_client.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/login/login_wnd.h"
#include "client/shell/main_window.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/shell/connection_settings.h"
#include "client/shell/send_command.h"
#include "client/login/server_wnd.h"
#include "tests/support/call_log.h"
#include "tests/support/payload_bytes.h"
#include "client/game/win_game.h"
#include "tests/support/temp_dir.h"

// Payload builder: little-endian integers and NUL-terminated texts.
using Bytes = test_support::RecordBytes;

// A zeroed record buffer of the size the frame loop hands over, with one record at its start.
std::vector<uint8_t> ShortRecord(int type, const Bytes& payload = Bytes());
std::vector<uint8_t> LongRecord(int type, const Bytes& payload = Bytes());
// Makes a short record with an explicit length byte (for length tests).
std::vector<uint8_t> ShortRecordWithLength(int length, int type, const Bytes& payload = Bytes());

class DispatchTest : public ::testing::Test {
protected:
    // The cursor starts each test in the attack mode with a target kind set, so that leaving a
    // mode and clearing the kind both show.
    static constexpr int kStartCursorMode = 1;
    static constexpr int kStartTargetKind = 2;

    void SetUp() override;
    void TearDown() override;

    // Feeds the record as the frame loop would.
    void Feed(std::vector<uint8_t> record);
    void FeedInPlace(std::vector<uint8_t>& record);  // keeps the buffer for inspection
    std::vector<std::string> Calls() const { return call_log::Calls(); }
    // The calls, then what the record changed in the real classes among them, one line each:
    //   notice "TEXT"            the notice pop-up shows TEXT
    //   cursor MODE KIND         the cursor's action mode and target kind left their start
    //                            values (kStartCursorMode, kStartTargetKind)
    //   focus name|none|other    the input focus moved to the character name field, was
    //                            dropped, or went elsewhere
    //   state icon ID            the state icon table holds ID (its pictures were loaded)
    std::vector<std::string> Effects() const;
    // Calls that start with a prefix.
    std::vector<std::string> CallsOf(const std::string& prefix) const;

    // Replaces language line n for the test.
    void SetLanguageLine(int n, const std::string& text);

    std::vector<std::string> m_sent;   // command lines given to SendCommand
    std::vector<std::string> m_languageLines;
    // Each test runs in a folder of its own without a kv.ini, so that the settings the client
    // writes start empty.
    test_support::TempDir m_folder;
    std::unique_ptr<test_support::ScopedCurrentDir> m_inFolder;
};
