// The command sender: word check, login hold-back, stamped lines, ports and the login timer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "tests/support/chat_lines.h"
#include "client/game/win_game.h"
#include "client/social/word_hash_filter.h"
#include "client/net/net_client.h"
#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/startup.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "platform/win32/clock.h"
#include "tests/client/shell_main/shell_test_support.h"

namespace {

std::vector<std::string> g_sent;
void Capture(char* line, int length) { g_sent.emplace_back(line, size_t(length)); }

class SendCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sent.clear();
        g_sendCommandHook = &Capture;
        m_folder.Write("LanguageData.dat", LanguageFile(400, {{390, "banned word"}}));
        LoadLanguageText();
        g_sendWordFilter = new CWordHashFilter(500);
        g_sendWordFilter->AddWord("bad");
        g_sendWordFilter->AddWord("ugly");
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        FreeLanguageText();
    }
    void Send(std::string line) {
        line.push_back('\0');
        SendCommand(line.data(), int(line.size() - 1));
    }
    std::vector<std::string> Notices() { return ChatLines(g_winGame->m_chatLists[0]); }

    ScratchFolder m_folder;
    ShellWorld m_world;
};

TEST_F(SendCommandTest, ChatLinesAreMaskedAndReported) {
    Send("say bad and ugly and bad\r\n");
    ASSERT_EQ(g_sent.size(), 1u);
    // The first two hits are starred, a third is left.
    EXPECT_EQ(g_sent[0], "say *** and **** and bad\r\n");
    EXPECT_EQ(Notices(), std::vector<std::string>{"banned word"});
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "banned word");
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 1);

    // Lines of five characters or less and other commands are not checked.
    Send("sbad\r");
    Send("go bad 1\r\n");
    Send("tt\r\nbad");
    EXPECT_EQ(g_sent[1], "sbad\r");
    EXPECT_EQ(g_sent[2], "go bad 1\r\n");
    EXPECT_EQ(Notices().size(), 1u);

    // Developer mode 1 and System mode check nothing.
    g_gmMode = 1;
    Send("say bad\r\n");
    g_gmMode = 0;
    g_systemMode = 1;
    Send("say bad\r\n");
    EXPECT_EQ(g_sent[4], "say bad\r\n");
    EXPECT_EQ(g_sent[5], "say bad\r\n");
}

TEST_F(SendCommandTest, LoginLinesWithABannedAccountNeverLeave) {
    Send("LOGIN v1 badguy 0A1B2C3D\r\n");
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(Notices(), std::vector<std::string>{"banned word"});
    // The password's hex digits are not words: "BAD" in them does not hold the line back.
    g_sendWordFilter->AddWord("BAD");
    Send("LOGIN v1 someone 00BAD000\r\n");
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0], "LOGIN v1 someone 00BAD000\r\n");
}

TEST_F(SendCommandTest, LeadingLineFeedIsDropped) {
    Send("\nsay hello\r\n");
    ASSERT_EQ(g_sent.size(), 1u);
    // The caller's length is passed on unchanged.
    EXPECT_EQ(g_sent[0].size(), 12u);
    EXPECT_EQ(std::string(g_sent[0].c_str()), "say hello\r\n");
}

TEST_F(SendCommandTest, StampedLinesCarryTheActionClockOrServerTime) {
    clock_facade::ManualClock clock(50000, 1700000000);
    g_mainWindow = nullptr;
    g_winGame->m_actionClock = 120;
    g_winGame->m_actionClockTime = 50000 - 1234;  // 12 whole tenths since the last advance
    SendStampedCommand("go 12 34\r\n");
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0], "go2 12 34 132\r\n");
    EXPECT_EQ(g_winGame->m_nextMoveTime, 50000u + 520u);
    g_heroCharacter->cloth = 11002;
    SendStampedCommand("go 1 2\r\n");
    EXPECT_EQ(g_winGame->m_nextMoveTime, 50000u + 500u);

    g_localAction = 0;
    g_winGame->m_serverTime = 1000;
    g_winGame->m_serverTimeWall = 1700000000 - 25;
    SendStampedCommand("att 5\r\n");
    EXPECT_EQ(g_sent.back(), "att 5 1025\r\n");

    // A line that would not fit the line buffer is refused.
    g_localAction = 1;
    const size_t before = g_sent.size();
    SendStampedCommand((std::string("go ") + std::string(250, '1') + "\r\n").c_str());
    EXPECT_EQ(g_sent.size(), before);
}

TEST_F(SendCommandTest, LoginTimerFiresOnceAt90Seconds) {
    clock_facade::ManualClock clock(1000);
    g_netClient = new CNetClient();
    StartLoginTimer();
    clock.Advance(89999);
    EXPECT_FALSE(IsLoginTimedOut());
    clock.Advance(1);
    EXPECT_TRUE(IsLoginTimedOut());
    EXPECT_FALSE(IsLoginTimedOut());
    ReportLoginTimeout();
    uint8_t record[16] = {};
    ASSERT_GT(g_netClient->Receive(record, sizeof record), 0);
    EXPECT_EQ(record[1], 255);
    EXPECT_EQ(record[2], 3);
    delete g_netClient;
    g_netClient = nullptr;
}

TEST_F(SendCommandTest, FailedPortMovesToTheNextAndReconnects) {
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", "127.0.0.1");
    const int ports[kServerPortCount] = {8888, 8889, 0, 0, 0};
    std::memcpy(g_serverPorts, ports, sizeof ports);
    g_serverPortIndex = 0;
    EXPECT_EQ(ReconnectToServer(), 1);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 49);
    // The first port fails (a status record from the network side); the dispatcher moves on.
    ASSERT_TRUE(NextServerPort());
    EXPECT_EQ(g_serverPortIndex, 1);
    ReconnectToServer();
    // The list runs out at the 0 entry: back to the first port.
    EXPECT_FALSE(NextServerPort());
    EXPECT_EQ(g_serverPortIndex, 0);

    g_serverPorts[1] = 0;
}

TEST_F(SendCommandTest, ShutdownWaitsForTheNetworkThreadAtMostThreeSeconds) {
    g_netClient = new CNetClient();
    // A network thread that never goes idle: the wait ends by force.
    g_netBusyDepth = 1;
    g_netStop = 0;
    const auto start = std::chrono::steady_clock::now();
    ShutdownNetworkClient();
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(g_netClient, nullptr);
    EXPECT_EQ(g_netBusyDepth.load(), 0);
    EXPECT_EQ(g_netStop.load(), 1);
    EXPECT_GE(spent, std::chrono::milliseconds(3000));
    // The wait is bounded: generous slack, since a loaded machine can stretch three seconds.
    EXPECT_LT(spent, std::chrono::milliseconds(20000));
}

}  // namespace
