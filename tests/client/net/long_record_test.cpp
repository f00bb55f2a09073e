// Records near the receive queue's limit, through the real socket: every record the queue can
// hold arrives once the queue has room, a longer one is refused with status 11, and nothing
// queued is ever pushed out to make room for a status record.
#include <gtest/gtest.h>

#include "tests/client/net/server_harness.h"

namespace {

// The bytes of a long record whose whole length (marker, length, type, payload, terminator) is
// `size`.
Bytes LongRecordOfSize(size_t size) { return LongRecord(34, Bytes(size - 6, 'a')); }

std::string LongStep(size_t size) { return "long 34 61*" + std::to_string(size - 6) + "\n"; }

Bytes RecordDropped(uint32_t length) {
    uint8_t out[8];
    return Bytes(out, out + MakeRecordDroppedRecord(length, out));
}

// One connection per size: a long record of that size, a short record behind it, the server's
// close. Each must arrive (or, from 59,998 bytes, status 11 in the long record's place), and
// the close must be reported.
TEST(NetLongRecords, EveryRecordAroundTheQueueLimitIsFollowedByTheRestAndTheClose) {
    std::vector<size_t> sizes;
    for (size_t size = 59980; size <= 60010; ++size) sizes.push_back(size);
    sizes.push_back(65538);  // the longest record the framing takes
    std::string scenario;
    for (size_t size : sizes)
        scenario += "accept\nhello 1 0\nkeymsg 1\n" + LongStep(size) + "text 40 after " + std::to_string(size) +
                    "\nsend\nclose\n";
    TestServer server(scenario, {"--timeout", "240"});
    ClientProbe probe;
    for (size_t size : sizes) {
        probe.records.clear();
        probe.client->Connect(server.Address().c_str());
        const bool closed = probe.RunUntilClosed(nullptr, 20000);
        const Bytes first = size <= CNetClient::kMaxReceived ? LongRecordOfSize(size) : RecordDropped(uint32_t(size));
        const std::vector<Bytes> expected = {Status(0), first, TextRecord(40, "after " + std::to_string(size)), Status(9)};
        EXPECT_TRUE(closed) << size << " bytes: " << probe.records.size() << " records, no close";
        EXPECT_TRUE(probe.records == expected) << size << " bytes: " << probe.records.size() << " records";
    }
    EXPECT_EQ(probe.client->ReceiveRing().Dropped(), 0u);
    EXPECT_EQ(server.Wait(), 0) << server.Log();
}

// The queue is filled to within 15 bytes while nobody takes records out, then two records too
// long for it come in a row, then a short one. The two refusals' status records need 20 bytes:
// the second must wait for room, not push out what is queued, and what comes after waits too.
TEST(NetLongRecords, TwoRefusedRecordsBehindAFullQueueLoseNothingQueued) {
    // Status 0 (6 bytes with its count), five records of 9,999 bytes and one of 9,971 leave 15
    // of the queue's 59,999 usable bytes.
    std::string scenario = std::string("hello 1 0\nkeymsg 1\n");
    for (int i = 0; i < 5; ++i) scenario += LongStep(9999);
    scenario += LongStep(9971) + LongStep(59998) + LongStep(59998) + "text 40 after\nsend\nclose\n";
    TestServer server(scenario);
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    // Nothing is taken out until both long records have been refused.
    for (int waited = 0; waited < 30000 && probe.client->DroppedRecords() < 2; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(probe.client->DroppedRecords(), 2u);
    EXPECT_TRUE(probe.RunUntilClosed());
    std::vector<Bytes> expected = {Status(0)};
    for (int i = 0; i < 5; ++i) expected.push_back(LongRecordOfSize(9999));
    expected.push_back(LongRecordOfSize(9971));
    expected.push_back(RecordDropped(59998));
    expected.push_back(RecordDropped(59998));
    expected.push_back(TextRecord(40, "after"));
    expected.push_back(Status(9));
    EXPECT_EQ(probe.records.size(), expected.size());
    EXPECT_TRUE(probe.records == expected);
    EXPECT_EQ(probe.client->ReceiveRing().Dropped(), 0u);
    EXPECT_EQ(server.Wait(), 0) << server.Log();
}

}  // namespace
