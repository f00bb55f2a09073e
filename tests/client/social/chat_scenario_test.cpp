// The chat scenario of the test server (tools/testserver/scenarios/chat_receive.scenario): its
// records through the dispatcher, list by list. (The real program runs it in the player's road
// tests of the shell.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/net/record_reader.h"
#include "client/social/mail_record.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"
#include "tools/mkgame/game_art.h"
#include "tools/testserver/scenario.h"

namespace {

// Builds byte records from the scenario's "ingame" steps, sends them one by one through
// DispatchServerMessage, and compares what collects in g_winGame and g_hero with fixed
// expectations. The world must exist before the word filter is filled, and the filter must be
// filled before the first record goes in. The checks come before the release because they read
// through those globals.
const std::string kScenarioPath = TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/chat_receive.scenario";

// The scenario's "ingame" records as the client receives them (short form).
std::vector<std::vector<uint8_t>> InGameRecords() {
    std::vector<std::vector<uint8_t>> out;
    std::vector<ScenarioStep> steps;
    std::string error;
    // EXPECT, since gtest's ASSERT macros need a function returning void; after a failed load the
    // record count in the test stops the run.
    EXPECT_TRUE(LoadScenario(kScenarioPath, &steps, &error)) << error;
    for (const ScenarioStep& step : steps) {
        std::vector<uint8_t> payload;
        if (step.command != "ingame" || !InGamePayload(step, 0, &payload)) continue;
        // The length byte counts itself and the type byte: a 10-byte payload of type 77 starts 12,
        // 77. One byte allows payloads up to 253.
        std::vector<uint8_t> record = {uint8_t(payload.size() + 2), uint8_t(std::atoi(step.args[0].c_str()))};
        record.insert(record.end(), payload.begin(), payload.end());
        out.push_back(record);
    }
    return out;
}

TEST(ChatScenario, EveryLineReachesExactlyTheListsOfItsChannel) {
    test_support::MakeDispatchWorld();
    std::vector<uint8_t> words = mkgame::MaskWordList();
    // The filter takes the complement of each listed byte: 0x9D becomes 0x62, 'b'.
    for (uint8_t& b : words) b = uint8_t(~b);
    g_winGame->m_wordFilter->SetWords(std::string(words.begin(), words.end()));

    const auto records = InGameRecords();
    ASSERT_EQ(records.size(), 20u);
    std::vector<CRecordReader> stored;
    for (const auto& record : records) {
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        DispatchServerMessage(buffer.data(), buffer.size());
        // Byte 2 is the payload's first byte, the form. The readers start there, past length and
        // type.
        if (record[1] == 77 && record[2] != kMailNoticeForm) stored.emplace_back(record.data() + 2, record.size() - 2);
    }

    const std::string link = "\t+65535,Ann=123\t-: channel 11 rumour";
    const std::string item = "#89sells \t*16776960,Iron Sword=1,2\t/ cheap";
    const std::string colon = "#89ends in a colon\xA3\xBA_";
    // Row n is list n. Row 0 holds every line; the channel 3, 6, 16 and -1 lines appear nowhere
    // else.
    const std::vector<std::vector<std::string>> lists = {
        {"#98channel 10 keeps badword", "#89channel 1 world", "#95Ann-:channel 7 team", "#93channel 5 guild",
         "#94channel 6 near", link, "#90channel 2 from the system", "#96channel 8 camp", "#104channel 16 from the system",
         "#87channel -1 hides *******", "#91channel 3 09x", "#92channel 4 region", item, colon},
        {"#89channel 1 world", "#90channel 2 from the system", item, colon},
        {"#95Ann-:channel 7 team"},
        {"#92channel 4 region"},
        {"#93channel 5 guild"},
        {link},
        {"#98channel 10 keeps badword", "#96channel 8 camp"},
    };
    for (int i = 0; i < CWinGame::kChatLists; ++i) EXPECT_EQ(ChatLines(g_winGame->m_chatLists[i]), lists[size_t(i)]) << "list " << i;
    ASSERT_EQ(g_winGame->m_noticeLines.size(), 2u);
    EXPECT_STREQ(g_winGame->m_noticeLines[1].text, "second notice line");
    // The link's "Ann=123" ends up split into name and number.
    EXPECT_STREQ(g_hero->m_rumorLink, "Ann");
    EXPECT_EQ(g_hero->m_rumorSender, 123);

    // The stored private messages, read as the game screen's handler reads them.
    ASSERT_EQ(stored.size(), 2u);
    char name[40], time[40], text[600];
    // These reads don't follow the record's field order, so each must find its own field.
    ReadMailSenderName(stored[1], name, sizeof name);
    ReadMailTime(stored[1], time, sizeof time);
    ReadMailText(stored[1], text, sizeof text);
    EXPECT_STREQ(name, "Ann");
    EXPECT_STREQ(time, "2026-12-14 16:05");
    EXPECT_STREQ(text, "hello there");
    EXPECT_EQ(ReadMailSenderId(stored[1]), 4711);
    EXPECT_EQ(ReadMailMoreFlag(stored[1]), 1);
    // Reuses the name buffer, so "Ann" has to be checked first.
    ReadMailSenderName(stored[0], name, sizeof name);
    EXPECT_STREQ(name, "System");
    test_support::ReleaseDispatchWorld();
}

}  // namespace
