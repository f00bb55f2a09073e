// The chat scenario of the test server (tools/testserver/scenarios/chat_receive.scenario): its
// records through the dispatcher, list by list, and the real program logging in, entering the
// game and showing the chat as the server sends it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/net/record_reader.h"
#include "client/social/mail_record.h"
#include "client/stubs/stub_log.h"
#include "platform/win32/process.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_art.h"
#include "tools/mkgame/game_folder.h"

namespace {

const std::string kScenarioPath = TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/chat_receive.scenario";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The scenario's "ingame" records as the client receives them (short form).
std::vector<std::vector<uint8_t>> InGameRecords() {
    std::vector<std::vector<uint8_t>> out;
    std::istringstream lines(ReadText(kScenarioPath));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string command, word;
        int type = 0;
        if (!(words >> command) || command != "ingame" || !(words >> type)) continue;
        std::vector<uint8_t> record = {0, uint8_t(type)};
        while (words >> word)
            for (size_t i = 0; i + 1 < word.size(); i += 2) record.push_back(uint8_t(std::stoi(word.substr(i, 2), nullptr, 16)));
        record[0] = uint8_t(record.size());
        out.push_back(record);
    }
    return out;
}

TEST(ChatScenario, EveryLineReachesExactlyTheListsOfItsChannel) {
    test_support::MakeDispatchWorld();
    std::vector<uint8_t> words = mkgame::MaskWordList();
    for (uint8_t& b : words) b = uint8_t(~b);
    g_winGame->m_wordFilter->SetWords(std::string(words.begin(), words.end()));

    const auto records = InGameRecords();
    ASSERT_EQ(records.size(), 20u);
    std::vector<CRecordReader> stored;
    for (const auto& record : records) {
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        DispatchServerMessage(buffer.data(), buffer.size());
        if (record[1] == 77 && record[2] != kMailNoticeForm) stored.emplace_back(record.data() + 2, record.size() - 2);
    }

    const std::string link = "\t+65535,Ann=123\t-: channel 11 rumour";
    const std::string item = "#89sells \t*16776960,Iron Sword=1,2\t/ cheap";
    const std::string colon = "#89ends in a colon\xA3\xBA_";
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
    EXPECT_STREQ(g_hero->m_rumorLink, "Ann");
    EXPECT_EQ(g_hero->m_rumorSender, 123);

    // The stored private messages, read as the game screen's handler reads them.
    ASSERT_EQ(stored.size(), 2u);
    char name[40], time[40], text[600];
    ReadMailSenderName(stored[1], name, sizeof name);
    ReadMailTime(stored[1], time, sizeof time);
    ReadMailText(stored[1], text, sizeof text);
    EXPECT_STREQ(name, "Ann");
    EXPECT_STREQ(time, "2026-12-14 16:05");
    EXPECT_STREQ(text, "hello there");
    EXPECT_EQ(ReadMailSenderId(stored[1]), 4711);
    EXPECT_EQ(ReadMailMoreFlag(stored[1]), 1);
    ReadMailSenderName(stored[0], name, sizeof name);
    EXPECT_STREQ(name, "System");
    test_support::ReleaseDispatchWorld();
}

// The program's own screenshots (PrintScreen): 800 x 600, 24 bits, rows bottom-up.
struct Screenshot {
    std::string bytes;
    bool Valid() const { return bytes.size() >= 54 + 800 * 600 * 3 && bytes.compare(0, 2, "BM") == 0; }
    uint32_t Pixel(int x, int y) const {
        const size_t at = 54 + size_t(599 - y) * 2400 + size_t(3 * x);
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16;
    }
    // Pixels of the rectangle with strong red and green: the white text and the yellow icons.
    int BrightIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(x, y);
                n += (p >> 8 & 0xFF) > 0x80 && (p >> 16 & 0xFF) > 0x80;
            }
        return n;
    }
};

// A player logs in with the keyboard, enters the game with the first character, and the chat
// the server sends at once is on the screen: the main list's last rows, newest at the bottom.
TEST(ChatScenario, TheRunningProgramShowsTheChatTheServerSends) {
    test_support::TempDir game, runtime;
    ::setenv("TOVARIN_RUNTIME_DIR", runtime.Path().c_str(), 1);
    ScriptedServer server("chat_receive", ReadText(kScenarioPath), {"--timeout", "170"});
    ASSERT_GT(server.Port(), 0);
    const std::string serverLog = std::filesystem::absolute("chat_receive.log").string();
    mkgame::GameFolderOptions options;
    options.port = server.Port();
    options.samples = false;
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(game.Path(), options, &error)) << error;
    const std::string program = game / "tovarin";
    std::filesystem::copy_file(TOVARIN_BUILD_DIR "/client/tovarin", program, std::filesystem::copy_options::overwrite_existing);
    game.Write("input.txt",
               // The server list, the login page, the licence, then the select page: Enter takes
               // the first character into the game.
               "500 move 400 300\n"
               "+300 click left 745 477\n"
               "+800 text Tester\n"
               "+200 key TAB\n"
               "+200 text Pass123\n"
               "+200 key ENTER\n"
               "+800 click left 641 482\n"
               "+300 click left 605 518\n"
               "+0 until " + serverLog + " demo: logged in\n"
               "+1500 key ENTER\n"
               "+0 until " + serverLog + " demo: entered the game\n"
               "+0 until " + serverLog + " line: mail\n"
               "+1500 shot " + game.Path() + "/chat.png\n"
               "+300 key PRINTSCREEN\n"
               "+700 quit\n");
    ::setenv("TOVARIN_INPUT_SCRIPT", (game / "input.txt").c_str(), 1);
    StartOptions start;
    start.workDir = game.Path().c_str();
    const int pid = StartProcess(program.c_str(), {"ran"}, start);
    ::unsetenv("TOVARIN_INPUT_SCRIPT");
    int code = -100;
    if (WaitProcess(pid, 150000, &code) != WaitResult::Exited) {
        EndProcess(pid);
        WaitProcess(pid, 5000, &code);
        ADD_FAILURE() << "the client did not finish; server log:\n" << server.Log();
    }
    ::unsetenv("TOVARIN_RUNTIME_DIR");
    EXPECT_EQ(code, 0);
    const std::string seen = server.Log();
    EXPECT_NE(seen.find("demo: entered the game as Ardent"), std::string::npos) << seen;
    // The notice form of a private message is answered with a request for it.
    EXPECT_NE(seen.find("line: mail\n"), std::string::npos) << seen;
    EXPECT_TRUE(std::filesystem::exists(game / "chat.png"));

    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(game / "bmp")) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    const Screenshot shot{ReadText(shots[0])};
    ASSERT_TRUE(shot.Valid());
    // Rows of 19 pixels from y 426 (text from x 90, icons at x 57..75): the tall row of the
    // filtered channel -1 line, then "09x", the stripped code, the link and, at the bottom, the
    // line with the full-width colon. Below it and right of the text the area stays dark.
    for (int row : {0, 2, 3, 4, 5}) {
        const int top = 426 + 19 * row;
        EXPECT_GT(shot.BrightIn(57, top, 76, top + 19), 20) << "icon of row " << row;
    }
    for (int row = 1; row < 6; ++row) {
        const int top = 426 + 19 * row;
        EXPECT_GT(shot.BrightIn(90, top, 300, top + 19), 20) << "text of row " << row;
    }
    EXPECT_EQ(shot.BrightIn(57, 426 + 19 * 6, 300, 600), 0);
    EXPECT_EQ(shot.BrightIn(330, 400, 560, 600), 0);
}

}  // namespace
