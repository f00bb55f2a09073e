// The frame loop and the command sender against the scripted test server over a real
// connection: records drained every frame, recorded to record.txt and replayed from it; the
// fail-over from a dead port to a live one through the connection-status handling.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/chat_lines.h"
#include "client/game/win_game.h"
#include "client/net/net_client.h"
#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/record_file.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/window_host.h"
#include "client/ui/notice_popup.h"
#include "platform/win32/clock.h"
#include "tests/client/shell_main/shell_test_support.h"
#include "tests/support/scripted_server.h"

namespace {

const char kHandshake[] = "accept\nhello 1\nkeymsg 1\n";

bool IsStatus(const std::vector<uint8_t>& r, uint8_t code) {
    return r.size() >= 3 && r[0] == 3 && r[1] == 255 && r[2] == code;
}

// A record as a received-record line of record.txt.
std::string RecordedLine(uint32_t clock, const std::vector<uint8_t>& bytes) {
    char b[16];
    std::snprintf(b, sizeof b, "%x ", clock);
    std::string line = b;
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x_", v);
        line += b;
    }
    return line + "\n";
}

class LiveServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_dispatched.clear();
        SetWindowHost(&m_host);
        m_window = new CMainWindow(nullptr, 0, 0, 992, 728);
        g_mainWindow = m_window;
        m_folder.Write("LanguageData.dat", LanguageFile(1000, {{377, "replay over"}}));
        LoadLanguageText();
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        delete m_window;
        g_mainWindow = nullptr;
        g_netStop = 1;
        delete g_netClient;
        g_netClient = nullptr;
        SetWindowHost(nullptr);
        SetServerMessageHandler(nullptr);
        FreeLanguageText();
        g_recordReplay.Close();
        std::memset(g_serverPorts, 0, sizeof g_serverPorts);
        g_serverPortIndex = 0;
        g_loginTimer = 0;
    }
    void Frame(uint32_t advance) {
        m_clock.Advance(advance);
        m_window->Idle();
    }
    // Runs frames until `done` holds, `advance` ms of the test clock apart, for at most ten
    // seconds of real time. With `onlyWithRecords` a frame runs only when records wait, so the
    // clock values between recorded records are whole frames of `advance` ms.
    template <class F>
    bool FramesUntil(F done, uint32_t advance, bool onlyWithRecords) {
        for (int waited = 0; waited < 10000; waited += 2) {
            if (done()) return true;
            if (!onlyWithRecords || (g_netClient && g_netClient->HasReceived()))
                Frame(advance);
            else
                usleep(2000);
        }
        return done();
    }

    clock_facade::ManualClock m_clock{100000};
    ScratchFolder m_folder;
    ShellWorld m_world;
    CHeadlessHost m_host;
    CMainWindow* m_window = nullptr;
};

TEST_F(LiveServerTest, RecordsFromTheServerAreDrainedRecordedAndReplayed) {
    SetServerMessageHandler(&ObserveDispatch);
    std::string scenario = kHandshake;
    scenario += "text 40 hello from the test server\nsend\nsleep 150\n";
    scenario += "long 33 4c*40\nshort 41 01020304\nsend\nsleep 150\n";
    scenario += "empty\nshort 42 05\nsend\nsleep 150\nclose\n";
    ScriptedServer server("drain", scenario);
    ASSERT_GT(server.Port(), 0);
    g_netClient = new CNetClient();
    g_netClient->Connect(server.Address().c_str());

    // Each frame that finds records is 750 ms after the one before: the recorded gaps stay
    // below the two seconds a replay skips.
    const uint32_t kStep = 750;
    ASSERT_TRUE(FramesUntil([] { return !g_dispatched.empty() && IsStatus(g_dispatched.back().bytes, 9); }, kStep, true));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    const std::vector<DispatchedRecord> live = g_dispatched;
    // Connected, the three records of the server (the empty one is not passed on), closed.
    ASSERT_EQ(live.size(), 6u);
    EXPECT_TRUE(IsStatus(live[0].bytes, 0));
    EXPECT_EQ(live[1].bytes[1], 40);
    EXPECT_EQ(std::string(live[1].bytes.begin() + 2, live[1].bytes.end()), std::string("hello from the test server", 27));
    // 0xFF 0xFF, the 16-bit length, the type and 40 bytes (a long record's terminator is
    // not part of its recorded form).
    EXPECT_EQ(live[2].bytes.size(), 45u);
    EXPECT_EQ(live[2].bytes[4], 33);
    EXPECT_EQ(live[3].bytes, (std::vector<uint8_t>{6, 41, 1, 2, 3, 4, 0}));
    EXPECT_EQ(live[4].bytes, (std::vector<uint8_t>{3, 42, 5, 0}));
    // The server's three sends came in at least two frames.
    EXPECT_GT(live.back().clock, live.front().clock);

    // record.txt holds every record with the clock of the frame that drained it.
    std::string expected;
    for (const DispatchedRecord& s : live) expected += RecordedLine(s.clock, s.bytes);
    ASSERT_EQ(m_folder.Read("record.txt"), expected);

    // The replay of that file, without a network: the same records, at 30/32 of the speed.
    delete g_netClient;
    g_netClient = nullptr;
    g_dispatched.clear();
    g_playMode = 1;
    Frame(CMainWindow::kFrameMs);
    const uint32_t anchor = m_clock.Now();
    ASSERT_TRUE(FramesUntil([] { return g_playMode <= 0; }, CMainWindow::kFrameMs, false));
    ASSERT_EQ(g_dispatched.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(g_dispatched[i].bytes, live[i].bytes) << i;
        const uint32_t due = (live[i].clock - live[0].clock) * 32 / 30;
        const uint32_t at = g_dispatched[i].clock - anchor;
        EXPECT_GE(at, due) << i;
        EXPECT_LE(at, due + CMainWindow::kFrameMs) << i;
    }
    // The file ended right after a record: line 377 in the chat output.
    EXPECT_EQ(g_playMode, -10);
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]), std::vector<std::string>{"replay over"});
}

TEST_F(LiveServerTest, AFailedPortFailsOverToTheNextOne) {
    // A port that is bound but not listening refuses connections.
    const int dead = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(dead, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(dead, reinterpret_cast<sockaddr*>(&address), &size);
    const int deadPort = ntohs(address.sin_port);

    ScriptedServer server("failover", std::string(kHandshake) + "expect 1\nsleep 100\nclose\n");
    ASSERT_GT(server.Port(), 0);
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", "127.0.0.1");
    g_serverPorts[0] = deadPort;
    g_serverPorts[1] = server.Port();
    g_serverPortIndex = 0;
    g_netClient = new CNetClient();
    ReconnectToServer();

    // The refusal reaches the dispatcher as a connection status, which moves to the next port
    // and reconnects; "connected" starts the login timer.
    ASSERT_TRUE(FramesUntil([] { return g_loginTimer != 0; }, CMainWindow::kFrameMs, false)) << server.Log();
    EXPECT_EQ(g_serverPortIndex, 1);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "line 899");
    // Both attempts are in record.txt as sent connect lines.
    const std::string record = m_folder.Read("record.txt");
    EXPECT_NE(record.find("G127.0.0.1:" + std::to_string(deadPort) + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("G127.0.0.1:" + std::to_string(server.Port()) + "\n"), std::string::npos) << record;

    // A line sent now goes out once the key exchange with the live server has ended.
    char line[] = "say hello\r\n";
    SendCommand(line, int(std::strlen(line)));
    EXPECT_TRUE(FramesUntil([&] { return server.LogHas("connection 1 closed"); }, CMainWindow::kFrameMs, false));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("key message: 90 bytes")) << server.Log();
    EXPECT_TRUE(server.LogHas("line: say hello")) << server.Log();
    close(dead);
}

}  // namespace
