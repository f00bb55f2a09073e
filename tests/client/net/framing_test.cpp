// Framing rule, re-synchronisation and status records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "client/net/block_cipher.h"
#include "client/net/framing.h"
#include "tests/client/net/frame_test_util.h"

namespace {

struct SplitCase {
    const char* name;
    Bytes bytes;
    int expected;
};

TEST(SplitFrame, Table) {
    const SplitCase cases[] = {
        {"nothing", {}, kFrameIncomplete},
        {"empty record", B({0}), 1},
        {"short record", B({3, 7, 9, 0}), 4},
        {"short record, more behind", B({3, 7, 9, 0, 2, 5, 0}), 4},
        {"short record not all there", B({3, 7, 9}), kFrameIncomplete},
        {"short record, wrong terminator", B({3, 7, 9, 1}), kFrameBad},
        {"FF FF 05 alone is incomplete", B({0xFF, 0xFF, 0x05}), kFrameIncomplete},
        {"FF FF and three more bytes is still short-form", B({0xFF, 0xFF, 0x05, 0, 9}), kFrameIncomplete},
        {"long record", Cat({LongRecord(33, B({'h', 'i'}))}), 8},
        {"long record, length 10, byte 12 not 0", B({0xFF, 0xFF, 10, 0, 33, 1, 2, 3, 4, 5, 6, 7, 1}), kFrameBad},
        {"long record, length 10, byte 12 is 0", B({0xFF, 0xFF, 10, 0, 33, 1, 2, 3, 4, 5, 6, 7, 0}), 13},
        {"long record not all there", B({0xFF, 0xFF, 10, 0, 33, 1, 2}), kFrameIncomplete},
        // A long length must hold its own two bytes and the type: anything less would end the
        // record inside its header and leave a stray byte behind.
        {"long length 0", B({0xFF, 0xFF, 0, 0, 1, 2}), kFrameBad},
        {"long length 1", B({0xFF, 0xFF, 1, 0, 1, 2}), kFrameBad},
        {"long length 2", B({0xFF, 0xFF, 2, 0, 0, 2}), kFrameBad},
        {"long length 3: a type, no payload", B({0xFF, 0xFF, 3, 0, 9, 0}), 6},
        {"short length 255 needs 256 bytes", B({0xFF, 1, 2}), kFrameIncomplete},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(SplitFrame(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
}

TEST(SplitFrame, LongestRecords) {
    Bytes shortest(256, 1);
    shortest[0] = 255;
    shortest[1] = 9;
    shortest[255] = 0;
    EXPECT_EQ(SplitFrame(shortest.data(), shortest.size()), 256);
    Bytes longest = LongRecord(7, Bytes(65532, 1));
    ASSERT_EQ(longest.size(), kMaxLongRecord);
    EXPECT_EQ(SplitFrame(longest.data(), longest.size()), 65538);
    EXPECT_EQ(SplitFrame(longest.data(), longest.size() - 1), kFrameIncomplete);
}

TEST(ResyncSkipCount, Table) {
    struct Case {
        Bytes bytes;
        size_t expected;
    } cases[] = {
        {{}, 1},
        {B({5}), 1},
        {B({2, 5, 7, 0, 3}), 4},
        {B({2, 5, 0, 0, 3}), 4},   // the last of a run of zeros
        {B({2, 5, 7, 9}), 4},      // no zero: everything
        {B({2, 5, 7, 0}), 4},      // a zero at the very end has no next byte
        {B({0, 1}), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ResyncSkipCount(c.bytes.data(), c.bytes.size()), c.expected);
}

TEST(StatusRecords, ExactByteForms) {
    struct Case {
        int code;
        Bytes bytes;
    } cases[] = {
        {0, B({3, 255, 0, 0})},   {1, B({3, 255, 1, 0})},   {2, B({3, 255, 2, 0})},
        {3, B({3, 255, 3, 0})},   {5, B({3, 255, 5, 0})},   {6, B({3, 255, 6, 0})},
        {8, B({3, 255, 8, 0})},   {9, B({3, 255, 9, 0})},   {10, B({3, 255, 10, 0})},
        {19, B({3, 255, 19, 0})}, {20, B({7, 255, 8, 12, 0, 0, 0, 0})},
        {10054 + 8, B({7, 255, 8, 0x46, 0x27, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        uint8_t out[8];
        const size_t n = MakeStatusRecord(c.code, out);
        EXPECT_EQ(Bytes(out, out + n), c.bytes) << "code " << c.code;
        EXPECT_EQ(SplitFrame(out, n), static_cast<int>(n)) << "a status record frames as itself";
    }
    uint8_t out[kMaxResyncBytesPerRecord + 4];
    EXPECT_EQ(Bytes(out, out + MakeSocketErrorRecord(104, out)), B({7, 255, 8, 104, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(out, out + MakeResyncCountRecord(300, out)), B({5, 255, 15, 0x2C, 0x01, 0}));
    EXPECT_EQ(Bytes(out, out + MakeResyncCountRecord(70000, out)), B({5, 255, 15, 0xFF, 0xFF, 0}));
    const Bytes skipped = B({2, 5, 7, 0});
    EXPECT_EQ(Bytes(out, out + MakeResyncBytesRecord(skipped.data(), skipped.size(), out)),
              B({7, 255, 20, 2, 5, 7, 0, 0}));
    EXPECT_EQ(Bytes(out, out + MakeResyncBytesRecord(nullptr, 0, out)), B({3, 255, 20, 0}));
    EXPECT_EQ(Bytes(out, out + MakeRecordDroppedRecord(60000, out)), B({7, 255, 11, 0x60, 0xEA, 0, 0, 0}));
}

// Feeds a stream in one read and returns what one framing pass makes of it.
std::vector<Bytes> FrameAll(const Bytes& stream, size_t* left = nullptr, int* pauses = nullptr) {
    CFrameBuffer buffer;
    VectorSink sink;
    buffer.Append(stream.data(), stream.size());
    buffer.SetReady(buffer.Total());
    buffer.FramePass(sink);
    if (left) *left = buffer.Total();
    if (pauses) *pauses = sink.pauses;
    return sink.records;
}

const Bytes kStatus10 = B({3, 255, 10, 0});

struct PassCase {
    const char* name;
    Bytes stream;
    std::vector<Bytes> records;
    size_t left;
};

TEST(FramePass, Table) {
    const Bytes a = ShortRecord(40, B({1, 2, 3}));
    const Bytes b = ShortRecord(41, B({'x', 0, 'y'}));
    const Bytes l = LongRecord(33, Bytes(300, 'z'));
    const PassCase cases[] = {
        {"two records in one read", Cat({a, b}), {a, b}, 0},
        {"short, long, short", Cat({a, l, b}), {a, l, b}, 0},
        {"FF FF 05 alone waits", B({0xFF, 0xFF, 5}), {}, 3},
        {"a record and half of the next", Cat({a, B({5, 40})}), {a}, 2},
        {"a record and eleven zeros", Cat({a, Bytes(11, 0)}),
         {a, B({0}), B({0}), B({0}), B({0}), B({0}), B({0}), B({0}), B({0}), B({0}), B({0}), B({0})}, 0},
        {"garbage, a zero, a record", Cat({B({2, 5, 7, 0}), a}),
         {kStatus10, B({5, 255, 15, 4, 0, 0}), B({7, 255, 20, 2, 5, 7, 0, 0}), a}, 0},
        {"garbage with no zero is all skipped", B({2, 5, 7, 9}),
         {kStatus10, B({5, 255, 15, 4, 0, 0}), B({7, 255, 20, 2, 5, 7, 9, 0})}, 0},
        {"long record with a wrong terminator", Cat({B({0xFF, 0xFF, 10, 0, 33, 1, 2, 3, 4, 5, 6, 7, 1, 0}), a}),
         // The length's high byte is the first zero followed by a non-zero byte.
         {kStatus10, B({5, 255, 15, 4, 0, 0}), B({7, 255, 20, 0xFF, 0xFF, 10, 0, 0}), B({5, 255, 15, 10, 0, 0}),
          B({13, 255, 20, 33, 1, 2, 3, 4, 5, 6, 7, 1, 0, 0}), a}, 0},
        // The server may send status codes of its own (17: login refused), never the ones the
        // client makes about its connection (2: connect failed, 8: read failed, 20: wrong protocol).
        {"forged status records are dropped", Cat({B({3, 255, 2, 0}), a, B({3, 255, 17, 0}), B({7, 255, 8, 1, 2, 3, 4, 0}),
                                                    B({3, 255, 20, 0}), B({3, 255, 9, 0}), b}),
         {a, B({3, 255, 17, 0}), b}, 0},
        // After a skip the rule needs more bytes; while re-synchronising it skips again.
        {"incomplete while re-synchronising skips again", B({2, 5, 7, 0, 9, 1}),
         {kStatus10, B({5, 255, 15, 4, 0, 0}), B({7, 255, 20, 2, 5, 7, 0, 0}), B({5, 255, 15, 2, 0, 0}),
          B({5, 255, 20, 9, 1, 0})}, 0},
    };
    for (const PassCase& c : cases) {
        size_t left = 99;
        EXPECT_EQ(FrameAll(c.stream, &left), c.records) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(FramePass, EachSkipPausesOnce) {
    int pauses = 0;
    FrameAll(B({2, 5, 7, 0, 9, 1}), nullptr, &pauses);
    EXPECT_EQ(pauses, 2);
}

TEST(FramePass, LongSkipsAreReportedInShortFormRecords) {
    // 600 bytes that never hold a zero: one skip of 600, reported as 251 + 251 + 98 bytes.
    Bytes garbage(600, 1);
    std::vector<Bytes> records = FrameAll(garbage);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1], B({5, 255, 15, 0x58, 0x02, 0}));
    Bytes reported;
    for (size_t i = 2; i < records.size(); ++i) {
        const Bytes& r = records[i];
        ASSERT_LE(r[0], 254) << "a type-255 record with L = 255 would read as the long form";
        EXPECT_EQ(r[1], 255);
        EXPECT_EQ(r[2], 20);
        EXPECT_EQ(r.size(), static_cast<size_t>(r[0]) + 1);
        EXPECT_EQ(SplitFrame(r.data(), r.size()), static_cast<int>(r.size()));
        reported.insert(reported.end(), r.begin() + 3, r.end() - 1);
    }
    EXPECT_EQ(reported, garbage);

    // Past 996 bytes only the first 996 are reported; the count tells the whole skip.
    Bytes more(70000, 3);
    records = FrameAll(more);
    EXPECT_EQ(records[1], B({5, 255, 15, 0xFF, 0xFF, 0}));
    size_t carried = 0;
    for (size_t i = 2; i < records.size(); ++i) carried += records[i].size() - 4;
    EXPECT_EQ(carried, kMaxResyncBytesReported);
}

TEST(FramePass, FramesTheReadyBytesWhileAPartBlockWaits) {
    CFrameBuffer buffer;
    VectorSink sink;
    const Bytes a = ShortRecord(40, B({1}));
    const Bytes b = ShortRecord(41, Bytes(20, 'b'));
    const Bytes both = Cat({a, b});
    buffer.Append(both.data(), both.size());
    // The first record and a byte of the second are ready; the rest waits for its block.
    buffer.SetReady(a.size() + 1);
    EXPECT_EQ(buffer.FramePass(sink), 1u);
    EXPECT_EQ(sink.records, std::vector<Bytes>{a});
    EXPECT_EQ(buffer.Total(), b.size());
    EXPECT_EQ(buffer.Ready(), 1u);
    buffer.SetReady(buffer.Total());
    EXPECT_EQ(buffer.FramePass(sink), 1u);
    EXPECT_EQ(sink.records, (std::vector<Bytes>{a, b}));
}

// A long run of records, short and long forms with zero padding between some, numbered.
std::vector<Bytes> NumberedRecords(size_t bytes, Bytes* stream) {
    std::mt19937 rng(92);
    std::vector<Bytes> records;
    for (uint32_t i = 0; stream->size() < bytes; ++i) {
        Bytes payload = {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), uint8_t(i >> 24)};
        const bool longForm = rng() % 10 == 0;
        const size_t filler = longForm ? 300 + rng() % 6000 : rng() % 240;
        for (size_t k = 0; k < filler; ++k) payload.push_back(uint8_t(rng()));
        records.push_back(longForm ? LongRecord(33, payload) : ShortRecord(40, payload));
        stream->insert(stream->end(), records.back().begin(), records.back().end());
        if (rng() % 4 == 0) stream->resize(stream->size() + 1 + rng() % 15, 0);
    }
    stream->resize((stream->size() + kCipherBlock - 1) / kCipherBlock * kCipherBlock, 0);
    return records;
}

// The network thread's way with each read: the whole cipher blocks behind the ready bytes are
// decrypted in place and become ready, then a framing pass runs. Reads of odd sizes, none of
// them ending on a block boundary, so a part block always waits behind the ready bytes: every
// record still comes out, in order, and the buffer never fills.
TEST(FramePass, LongRunReadInOddPiecesComesOutWholeAndInOrder) {
    Bytes plain;
    const std::vector<Bytes> expected = NumberedRecords(1200000, &plain);
    const Bytes key(kSessionKeySize, 0x5A);
    CBlockCipher sender;
    ASSERT_TRUE(sender.SetKey(kCipherModeAes, key.data(), 0));
    Bytes wire = plain;
    sender.EncryptBlocks(wire.data(), wire.size() / kCipherBlock);

    struct Pattern {
        const char* name;
        std::function<size_t(std::mt19937&)> size;
    };
    const Pattern patterns[] = {
        {"1 byte", [](std::mt19937&) { return size_t(1); }},
        {"1447 bytes", [](std::mt19937&) { return size_t(1447); }},
        {"4093 bytes", [](std::mt19937&) { return size_t(4093); }},
        {"random sizes", [](std::mt19937& r) { return size_t(1 + r() % 70000); }},
    };
    for (const Pattern& pattern : patterns) {
        CBlockCipher receiver;
        ASSERT_TRUE(receiver.SetKey(kCipherModeAes, key.data(), 0));
        CFrameBuffer buffer;
        VectorSink sink;
        std::mt19937 rng(7);
        size_t at = 0;
        bool full = false;
        while (at < wire.size() && !full) {
            size_t n = std::min(pattern.size(rng), wire.size() - at);
            // A read that would end on a block boundary takes one byte more.
            if ((at + n) % kCipherBlock == 0 && at + n < wire.size()) ++n;
            full = buffer.Append(wire.data() + at, n) < n;
            at += n;
            const size_t blocks = (buffer.Total() - buffer.Ready()) / kCipherBlock;
            receiver.DecryptBlocks(buffer.Data() + buffer.Ready(), blocks);
            buffer.SetReady(buffer.Ready() + blocks * kCipherBlock);
            buffer.FramePass(sink);
        }
        EXPECT_FALSE(full) << pattern.name << ": the buffer filled " << at << " bytes in";
        std::vector<Bytes> records;
        for (Bytes& r : sink.records)
            if (r != B({0})) records.push_back(std::move(r));
        EXPECT_EQ(records.size(), expected.size()) << pattern.name;
        EXPECT_TRUE(records == expected) << pattern.name;
        EXPECT_EQ(buffer.Total(), 0u) << pattern.name;
    }
}

// A sink with a budget of bytes (each record costs its length and a 2-byte count): records
// it has no room for are refused and wait in the buffer.
class RoomSink : public VectorSink {
public:
    bool PushRecord(const uint8_t* record, size_t length) override {
        if (room < length + 2) return false;
        room -= length + 2;
        return VectorSink::PushRecord(record, length);
    }
    void PushStatus(const uint8_t* record, size_t length) override {
        room = room > length + 2 ? room - length - 2 : 0;
        VectorSink::PushRecord(record, length);
    }
    bool HasRoom(size_t length) override { return room >= length; }
    size_t room = 0;
};

// Framing waits where the sink has no room (before a record, before a bad frame's statuses,
// between two skips) and the next pass goes on from there as if it had never stopped.
TEST(FramePass, WaitsForRoomAndGoesOnWhereItStopped) {
    const Bytes a = ShortRecord(40, B({1, 2, 3}));
    // A record, garbage up to a zero, then two bytes that need more while re-synchronising.
    const Bytes stream = Cat({a, B({2, 5, 7, 0, 9, 1})});
    const std::vector<Bytes> whole = FrameAll(stream);
    struct Step {
        const char* name;
        size_t firstRoom;  // the room for the first pass
        size_t firstRecords;
    };
    // The first skip's three statuses cost 6 + 8 + 10 bytes with their counts: less than the
    // room for another skip is left after them.
    const Step steps[] = {
        {"no room for the record", a.size() + 1, 0},
        {"no room for the bad frame's statuses", a.size() + 2 + kResyncRoom - 1, 1},
        {"no room for the second skip", a.size() + 2 + kResyncRoom + 22, 4},
    };
    for (const Step& step : steps) {
        CFrameBuffer buffer;
        RoomSink sink;
        sink.room = step.firstRoom;
        buffer.Append(stream.data(), stream.size());
        buffer.SetReady(buffer.Total());
        buffer.FramePass(sink);
        EXPECT_TRUE(buffer.Held()) << step.name;
        EXPECT_EQ(sink.records.size(), step.firstRecords) << step.name;
        sink.room = 100000;
        buffer.FramePass(sink);
        EXPECT_FALSE(buffer.Held()) << step.name;
        EXPECT_EQ(sink.records, whole) << step.name;
        EXPECT_EQ(buffer.Total(), 0u) << step.name;
    }
}

TEST(FramePass, StopsBetweenRecordsWhenAsked) {
    CFrameBuffer buffer;
    VectorSink sink;
    sink.stop = true;
    const Bytes a = ShortRecord(40, B({1}));
    buffer.Append(a.data(), a.size());
    buffer.SetReady(buffer.Total());
    EXPECT_EQ(buffer.FramePass(sink), 0u);
    EXPECT_EQ(buffer.Total(), a.size());
}

// A clean stream gives the same records wherever the reads split it.
TEST(FramePass, SameRecordsAtEveryReadBoundary) {
    const Bytes stream = Cat({ShortRecord(40, B({1, 2, 3})), B({0, 0}), LongRecord(33, Bytes(40, 'q')),
                              ShortRecord(255, B({16})), ShortRecord(7, {}), B({0}),
                              LongRecord(49, B({1, 0, 0, 0, 'a', 0})), ShortRecord(200, Bytes(252, 'w'))});
    const std::vector<Bytes> whole = FrameAll(stream);
    ASSERT_EQ(whole.size(), 9u);

    auto feed = [&](const std::vector<size_t>& cuts) {
        CFrameBuffer buffer;
        VectorSink sink;
        size_t at = 0;
        for (size_t cut : cuts) {
            buffer.Append(stream.data() + at, cut - at);
            buffer.SetReady(buffer.Total());
            buffer.FramePass(sink);
            at = cut;
        }
        EXPECT_EQ(buffer.Total(), 0u);
        return sink.records;
    };
    for (size_t cut = 0; cut <= stream.size(); ++cut)
        EXPECT_EQ(feed({cut, stream.size()}), whole) << "split at " << cut;
    std::vector<size_t> everyByte;
    for (size_t i = 1; i <= stream.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(feed(everyByte), whole) << "one byte per read";
}

TEST(FrameBuffer, ConsumeZeroesTheFreedEnd) {
    CFrameBuffer buffer;
    const Bytes bytes = B({1, 2, 3, 4, 5});
    buffer.Append(bytes.data(), bytes.size());
    buffer.SetReady(5);
    buffer.Consume(2);
    EXPECT_EQ(Bytes(buffer.Data(), buffer.Data() + 5), B({3, 4, 5, 0, 0}));
    EXPECT_EQ(buffer.Total(), 3u);
    EXPECT_EQ(buffer.Ready(), 3u);
    // The buffer never takes more than it holds.
    Bytes big(CFrameBuffer::kSize, 1);
    EXPECT_EQ(buffer.Append(big.data(), big.size()), CFrameBuffer::kSize - 3);
    EXPECT_EQ(buffer.FreeSize(), 0u);
}

}  // namespace
