// Records sent by the scripted test server over a real connection, drained as the frame loop
// does, and handed to the dispatcher.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "client/net/send_command.h"
#include "client/social/social_windows.h"
#include "tests/client/dispatch/dispatch_fixture.h"
#include "tests/client/dispatch/routing_table.h"
#include "tests/client/dispatch/server_process.h"
#include "tests/support/chat_lines.h"
#include "tests/support/friend_lists.h"

namespace {

const char kHandshake[] = "accept\nhello 1\nkeymsg 1\n";

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x", v);
        out += b;
    }
    return out;
}

// The bytes of a record as they travel, in hexadecimal.
std::string Wire(const std::vector<uint8_t>& record) {
    RoutingRow row;
    row.record = record;
    return Hex(row.Wire());
}

class EndToEnd : public DispatchTest {
protected:
    void TearDown() override {
        g_netStop = 1;
        m_client.reset();
        g_netClient = nullptr;
        DispatchTest::TearDown();
    }
    void Connect(const ServerProcess& server) {
        m_client = std::make_unique<CNetClient>();
        g_netClient = m_client.get();
        m_client->Connect(server.Address().c_str());
    }
    // Takes records from the receive ring until the server closes (status 9) and hands every
    // other non-empty record to onRecord. False when the time runs out.
    template <class F>
    bool Drain(F onRecord, int ms = 10000) {
        std::vector<uint8_t> in(CNetClient::kMaxReceived);
        for (int waited = 0; waited < ms; waited += 5) {
            int n;
            while ((n = m_client->Receive(in.data(), in.size())) > 0) {
                if (in[0] == 0) continue;
                if (in[0] == 3 && in[1] == 255 && in[2] == 9) return true;
                if (in[0] == 3 && in[1] == 255) continue;   // connection statuses
                std::vector<uint8_t> record(kRecordBufferSize, 0);
                std::memcpy(record.data(), in.data(), static_cast<size_t>(n));
                onRecord(record, static_cast<size_t>(n));
            }
            usleep(5000);
        }
        return false;
    }
    std::unique_ptr<CNetClient> m_client;
};

// One slice of the routing table's rows per test, each with its own server.
class EndToEndTable : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(EndToEndTable, EveryRoutedRecordFromTheServerMakesTheCallsOfTheTable) {
    const std::vector<RoutingRow> rows = LoadRoutingTable("routing_table.txt", static_cast<size_t>(GetParam()), kTableSlices);
    ASSERT_FALSE(rows.empty());
    std::string scenario = kHandshake;
    for (const RoutingRow& row : rows) scenario += "bytes " + Hex(row.Wire()) + "\n";
    scenario += "send\nsleep 300\nclose\n";
    ServerProcess server("routing_table_" + std::to_string(GetParam()), scenario);
    ASSERT_GT(server.Port(), 0);
    Connect(server);
    size_t next = 0;
    bool closed = Drain([&](std::vector<uint8_t>& record, size_t length) {
        ASSERT_LT(next, rows.size());
        const RoutingRow& row = rows[next++];
        std::vector<uint8_t> wire(record.begin(), record.begin() + static_cast<long>(length));
        EXPECT_EQ(wire, row.Wire()) << "table line " << row.line;
        // Each record meets a fresh game screen, as in the table. The main window's destructor
        // stops the network client it knows of: this one must run on.
        g_netClient = nullptr;
        DispatchTest::TearDown();
        DispatchTest::SetUp();
        g_netClient = m_client.get();
        FeedInPlace(record);
        EXPECT_EQ(Effects(), row.expected) << "table line " << row.line << ": " << row.source;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(next, rows.size());
    EXPECT_EQ(server.Wait(), 0) << server.Log();
}

INSTANTIATE_TEST_SUITE_P(Slices, EndToEndTable, ::testing::Range(0, kTableSlices));

TEST_F(EndToEnd, AutoReplyReachesTheServerAndBlacklistedSendersGetNothing) {
    g_sendCommandHook = nullptr;   // lines go to the network client
    CFriendWnd* friends = g_winGame->m_friendWnd;
    test_contacts::AddFriend(*friends, 31);
    test_contacts::AddBlacklisted(*friends, 66);
    CAutoWnd* autoWnd = g_winGame->m_autoWnd = new CAutoWnd(nullptr, 0, 0, 0, 0);
    autoWnd->m_enabled = 1;
    autoWnd->m_selected = 1;
    std::strcpy(autoWnd->m_answers[1], "back soon");
    // Fifty-two distinct states in two records (a short record holds at most 42), then 162/8.
    Bytes first, second;
    for (int i = 0; i < 40; ++i) first.I32(7000 + i).I16(1);
    for (int i = 40; i < 52; ++i) second.I32(7000 + i).I16(1);
    first.U8(0);
    second.U8(0);

    std::string scenario = kHandshake;
    scenario += "bytes " + Wire(ShortRecord(77, Bytes().U8(255).I32(31).Str("hello"))) + "\nsend\nexpect 2\n";
    scenario += "bytes " + Wire(ShortRecord(77, Bytes().U8(255).I32(66).Str("spam"))) + "\nsend\nquiet 300\n";
    scenario += "bytes " + Wire(ShortRecord(129, first)) + "\n";
    scenario += "bytes " + Wire(ShortRecord(129, second)) + "\n";
    scenario += "bytes " + Wire(ShortRecord(162, Bytes().U8(8).U8(5))) + "\nsend\nsleep 200\nclose\n";
    ServerProcess server("auto_reply", scenario);
    ASSERT_GT(server.Port(), 0);
    Connect(server);
    bool closed = Drain([&](std::vector<uint8_t>& record, size_t) { FeedInPlace(record); });
    EXPECT_TRUE(closed);
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    std::string log = server.Log();
    size_t answer = log.find("line: mail 31 \\x09back soon");
    size_t mail = log.find("line: mail\n", answer == std::string::npos ? 0 : answer);
    EXPECT_NE(answer, std::string::npos) << log;
    EXPECT_NE(mail, std::string::npos) << log;
    EXPECT_NE(log.find("quiet: 0 bytes"), std::string::npos) << log;
    // The 51st state adds language line 12 and ends the record; 162/8 sets the group mark.
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]), std::vector<std::string>{"line 12"});
    EXPECT_EQ(g_heroCharacter->m_stateCount, 20);
    EXPECT_EQ(g_hero->m_infoValue, 5);
    EXPECT_EQ(g_winGame->m_groupChanged, 1);
}

}  // namespace
