// Megabytes of records in one write from the scripted server, through the real socket.
#include <gtest/gtest.h>

#include "tests/client/net/server_harness.h"

namespace {

// The sequence number a burst record carries in its first four payload bytes; -1 for a record
// that is no burst record.
int64_t BurstSequence(const Bytes& r) {
    const bool longForm = r.size() >= 9 && r[0] == 0xFF && r[1] == 0xFF;
    const size_t type = longForm ? 4 : 1, payload = longForm ? 5 : 2;
    if (r.size() < payload + 5) return -1;
    if (r[type] != 128 && r[type] != 200 && r[type] != 53) return -1;
    return int64_t(r[payload]) | int64_t(r[payload + 1]) << 8 | int64_t(r[payload + 2]) << 16 | int64_t(r[payload + 3]) << 24;
}

// Every record reaches the receive queue whole and in order (those as long as the queue takes
// among them), none is dropped to make room, and the connection stays open: a line sent
// afterwards reaches the server.
TEST(NetBurst, SeveralMegabytesInOneWriteArriveWholeAndInOrder) {
    TestServer server(R"(
hello 1 0
keymsg 1
burst 4000000 5 16
send
text 40 after the burst
send
expect
close
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    int64_t next = 0;
    bool inOrder = true, after = false;
    int longest = 0;  // records of 59,980 bytes and more: as long as the receive queue takes
    ASSERT_TRUE(probe.RunUntilClosed([&](const Bytes& r) {
        if (r == TextRecord(40, "after the burst")) {
            after = true;
            probe.SendLine("after\r\n");
            return;
        }
        const int64_t sequence = BurstSequence(r);
        if (sequence < 0) return;
        longest += r.size() >= 59980;
        if (sequence != next && inOrder) {
            inOrder = false;
            ADD_FAILURE() << "record " << sequence << " came where " << next << " was due";
        }
        ++next;
    }, 60000));
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(after);
    EXPECT_GE(longest, 3);
    EXPECT_EQ(probe.client->ReceiveRing().Dropped(), 0u);
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    // All the burst's records, and nothing but them and the line's record before the close.
    EXPECT_TRUE(server.LogHas("burst 1: " + std::to_string(next) + " records, 4000000 bytes")) << server.Log();
    EXPECT_TRUE(server.LogHas("line: after\n")) << server.Log();
    for (const Bytes& r : probe.records)
        if (r.size() >= 3 && r[1] == 255 && r[0] != 255) { EXPECT_TRUE(r == Status(0) || r == Status(9)) << int(r[2]); }
}

}  // namespace
