// The two ring queues and the receive side of the network client.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "client/net/net_client.h"
#include "client/net/ring_queue.h"
#include "tests/client/net/frame_test_util.h"

namespace {

template <size_t N>
Bytes PopAll(CRingQueue<N>& ring) {
    Bytes all;
    uint8_t buf[N];
    for (size_t n; (n = ring.Pop(buf, sizeof buf)) > 0;) {
        all.push_back(static_cast<uint8_t>(n));
        all.insert(all.end(), buf, buf + n);
    }
    return all;
}

TEST(RingQueue, CountAndDataWrapAtTheEnd) {
    // Start three bytes before the end: the count takes the last two, the data wraps.
    for (size_t start : {size_t(4093), size_t(4094), size_t(4095)}) {
        CRingQueue<4096> ring;
        ring.ResetAt(start);
        const Bytes first = B({1, 2, 3, 4, 5});
        const Bytes second = B({6, 7});
        ASSERT_TRUE(ring.Push(first.data(), first.size()));
        ASSERT_TRUE(ring.Push(second.data(), second.size()));
        // Two count bytes go with each element: (5 + 2) + (2 + 2) = 11.
        EXPECT_EQ(ring.Used(), 11u);
        uint8_t out[16];
        ASSERT_EQ(ring.Pop(out, sizeof out), 5u) << start;
        EXPECT_EQ(Bytes(out, out + 5), first);
        ASSERT_EQ(ring.Pop(out, sizeof out), 2u);
        EXPECT_EQ(Bytes(out, out + 2), second);
        EXPECT_FALSE(ring.Has());
        // Started at 4093, for example, the read index ends at (4093 + 11) % 4096 = 8. It must
        // wrap at the same place as the data, or the next element would be read from the wrong
        // position.
        EXPECT_EQ(ring.ReadIndex(), (start + 11) % 4096);
    }
}

TEST(RingQueue, CountBytesAreLittleEndianLengthPlusTwo) {
    CRingQueue<4096> ring;
    ring.ResetAt(4095);
    Bytes data(300, 0xAB);
    ASSERT_TRUE(ring.Push(data.data(), data.size()));
    // 302 = 0x012E: low byte at the ring's last index, high byte at index 0.
    EXPECT_EQ(ring.WriteIndex(), (4095 + 302) % 4096);
}

TEST(RingQueue, FullRingDropsTheOldest) {
    CRingQueue<4096> ring;
    Bytes e(1000);
    for (int i = 1; i <= 5; ++i) {
        e.assign(1000, static_cast<uint8_t>(i));
        ASSERT_TRUE(ring.Push(e.data(), e.size()));
    }
    // An element takes 1002 bytes with its count. Four of them use 4008 of the 4095 usable bytes,
    // so the fifth pushes out the first. Push still returns true then: the loss shows only in
    // Dropped.
    EXPECT_EQ(ring.Dropped(), 1u);
    uint8_t out[1000];
    for (int expected = 2; expected <= 5; ++expected) {
        ASSERT_EQ(ring.Pop(out, sizeof out), 1000u);
        EXPECT_EQ(out[0], expected);
    }
    EXPECT_FALSE(ring.Has());
}

TEST(RingQueue, ExactSizeLimits) {
    {
        CRingQueue<4096> ring;
        // The count adds 2 bytes and one byte of the ring stays free, so 4093 + 2 = 4095 just fits
        // and 4094 + 2 = 4096 does not. The larger ring below follows the same sum with 59,997 and
        // 59,998.
        Bytes tooLong(4094, 1), longest(4093, 2), small(10, 3);
        EXPECT_FALSE(ring.Push(tooLong.data(), tooLong.size()));
        EXPECT_FALSE(ring.Push(small.data(), 0));
        ASSERT_TRUE(ring.Push(small.data(), small.size()));
        // The longest element needs the whole ring but one byte: the small one goes.
        ASSERT_TRUE(ring.Push(longest.data(), longest.size()));
        EXPECT_EQ(ring.Used(), 4095u);
        uint8_t out[4096];
        EXPECT_EQ(ring.Pop(out, sizeof out), 4093u);
        EXPECT_EQ(out[0], 2);
        EXPECT_FALSE(ring.Has());
    }
    {
        auto ring = std::make_unique<CRingQueue<60000>>();
        Bytes tooLong(59998, 1), longest(59997, 2);
        EXPECT_FALSE(ring->Push(tooLong.data(), tooLong.size()));
        EXPECT_FALSE(ring->Has());
        EXPECT_TRUE(ring->Push(longest.data(), longest.size()));
        EXPECT_EQ(ring->Used(), 59999u);
    }
}

TEST(RingQueue, PopCutsToTheBufferAndMovesOn) {
    CRingQueue<4096> ring;
    const Bytes a = B({1, 2, 3, 4}), b = B({5});
    ring.Push(a.data(), a.size());
    ring.Push(b.data(), b.size());
    uint8_t out[2];
    EXPECT_EQ(ring.Pop(out, 2), 2u);
    // The bytes 3 and 4 that did not fit into the buffer are gone. The next Pop starts at the next
    // element and not in the middle of the cut one.
    EXPECT_EQ(ring.Pop(out, 2), 1u);
    EXPECT_EQ(out[0], 5);
}

TEST(RingQueue, TwoThreadsSeeWholeElementsInOrder) {
    auto ring = std::make_unique<CRingQueue<4096>>();
    constexpr uint32_t kCount = 20000;
    std::thread producer([&] {
        uint8_t e[64];
        for (uint32_t i = 1; i <= kCount; ++i) {
            // Length and contents both follow from the number i, which is stored in the first four
            // bytes, so the consumer can check an element by itself. Lengths run from 4 to 63 and
            // fit the 64-byte buffers on both sides.
            const size_t n = 4 + i % 60;
            for (size_t k = 0; k < n; ++k) e[k] = static_cast<uint8_t>(i + k);
            std::memcpy(e, &i, 4);
            ring->Push(e, n);
        }
    });
    uint32_t last = 0;
    uint8_t out[64];
    while (last < kCount) {
        const size_t n = ring->Pop(out, sizeof out);
        if (n == 0) {
            if (ring->Dropped() + last >= kCount && !ring->Has()) break;
            std::this_thread::yield();
            continue;
        }
        uint32_t i;
        std::memcpy(&i, out, 4);
        // The producer does not wait for the consumer, so a full ring may drop elements and
        // numbers may be skipped. What must hold is that they only rise and that a delivered
        // element is whole.
        ASSERT_GT(i, last);
        ASSERT_EQ(n, 4 + i % 60);
        for (size_t k = 4; k < n; ++k) ASSERT_EQ(out[k], static_cast<uint8_t>(i + k));
        last = i;
    }
    producer.join();
}

TEST(NetClientQueues, ReceiveGivesRecordsInOrderAndStatusRecords) {
    auto client = std::make_unique<CNetClient>();
    const Bytes a = ShortRecord(40, B({1, 2}));
    client->PushReceived(a.data(), a.size());
    client->PostStatus(9);
    // A code of this size comes out in another form than the 9 above: status 8 with the 32-bit
    // number 116, which is 124 - 8. PostSocketError(104) also gives status 8, but with its number
    // unchanged.
    client->PostStatus(20 + 104);
    client->PostSocketError(104);
    uint8_t buf[CNetClient::kMaxReceived];
    ASSERT_EQ(client->Receive(buf), 5);
    EXPECT_EQ(Bytes(buf, buf + 5), a);
    ASSERT_EQ(client->Receive(buf), 4);
    EXPECT_EQ(Bytes(buf, buf + 4), B({3, 255, 9, 0}));
    ASSERT_EQ(client->Receive(buf), 8);
    EXPECT_EQ(Bytes(buf, buf + 8), B({7, 255, 8, 116, 0, 0, 0, 0}));
    ASSERT_EQ(client->Receive(buf), 8);
    EXPECT_EQ(Bytes(buf, buf + 8), B({7, 255, 8, 104, 0, 0, 0, 0}));
    EXPECT_EQ(client->Receive(buf), 0);
}

TEST(NetClientQueues, RecordTooLongForTheRingIsReportedNotLostSilently) {
    auto client = std::make_unique<CNetClient>();
    const Bytes huge = LongRecord(34, Bytes(59992, 'a'));  // 59,998 bytes
    const Bytes fits = LongRecord(34, Bytes(59991, 'b'));  // 59,997 bytes
    ASSERT_EQ(huge.size(), 59998u);
    EXPECT_FALSE(client->PushReceived(huge.data(), huge.size()));
    EXPECT_EQ(client->DroppedRecords(), 1u);
    auto buf = std::make_unique<uint8_t[]>(CNetClient::kMaxReceived);
    ASSERT_EQ(client->Receive(buf.get()), 8);
    // 0x5E, 0xEA, 0, 0 is 59,998 with the lowest byte first: the status 11 record tells the length
    // of the record that was refused.
    EXPECT_EQ(Bytes(buf.get(), buf.get() + 8), B({7, 255, 11, 0x5E, 0xEA, 0, 0, 0}));
    // This record needs 59,997 + 2 = 59,999 bytes, the whole usable queue, so it can only go in
    // after the status record has been taken out.
    EXPECT_TRUE(client->PushReceived(fits.data(), fits.size()));
    ASSERT_EQ(client->Receive(buf.get()), 59997);
    EXPECT_EQ(Bytes(buf.get(), buf.get() + 59997), fits);
}

// A status record posted while the queue is full (the login time-out, from the main thread)
// waits for room behind the records, and no record slips in ahead of it meanwhile.
TEST(NetClientQueues, AStatusPostedIntoAFullQueueWaitsBehindTheRecords) {
    auto client = std::make_unique<CNetClient>();
    std::vector<Bytes> queued;
    // Five records of 9,999 bytes and one of 9,990, each with its 2-byte count, leave 2 of the
    // queue's 59,999 usable bytes: no room for a status record.
    for (uint8_t i = 0; i < 6; ++i) {
        // A long record is 6 bytes longer than its payload, hence 9993 for 9,999 and 9984 for
        // 9,990. The payload byte is the record's index, so a swapped or lost record would be
        // noticed.
        queued.push_back(LongRecord(34, Bytes(i < 5 ? 9993 : 9984, i)));
        ASSERT_TRUE(client->PushReceived(queued.back().data(), queued.back().size()));
    }
    // 5 * 10,001 + 9,992 = 59,997. A status 3 record would need 6 more bytes, 4 and its count,
    // with only 2 left.
    EXPECT_EQ(client->ReceiveRing().Used(), 59997u);
    client->PostStatus(3);
    const Bytes late = ShortRecord(40, B({1}));
    EXPECT_FALSE(client->PushReceived(late.data(), late.size())) << "a record may not pass the waiting status";
    auto buf = std::make_unique<uint8_t[]>(CNetClient::kMaxReceived);
    for (size_t i = 0; i < queued.size(); ++i) {
        ASSERT_EQ(client->Receive(buf.get()), int(queued[i].size())) << "record " << i;
        EXPECT_TRUE(Bytes(buf.get(), buf.get() + queued[i].size()) == queued[i]) << "record " << i;
    }
    // Taking records out made room, so the waiting status follows directly behind them. The late
    // record was refused, not stored, and therefore does not turn up after it.
    ASSERT_EQ(client->Receive(buf.get()), 4);
    EXPECT_EQ(Bytes(buf.get(), buf.get() + 4), B({3, 255, 3, 0}));
    EXPECT_EQ(client->Receive(buf.get()), 0);
    EXPECT_EQ(client->ReceiveRing().Dropped(), 0u);
}

TEST(NetClientQueues, NoCommandIsTakenWhileStopped) {
    auto client = std::make_unique<CNetClient>();
    const Bytes close = B({0xFF, 0xFF});
    client->PushCommand(close.data(), close.size());
    g_netStop = 1;
    // The stop flag only hides the command. It stays queued and is visible again as soon as the
    // flag is 0.
    EXPECT_FALSE(client->HasCommand());
    g_netStop = 0;
    EXPECT_TRUE(client->HasCommand());
    g_netStop = 1;
}

}  // namespace
