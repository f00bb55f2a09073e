// The bounds-checked record reader.
#include <gtest/gtest.h>

#include <cstring>

#include "client/net/record_reader.h"
#include "tests/client/net/frame_test_util.h"

namespace {

TEST(RecordReader, LittleEndianUnalignedIntegers) {
    const Bytes bytes = B({0x11, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x80});
    CRecordReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.U32(1), 0x12345678u);
    EXPECT_EQ(r.U16(5), 0xFFFEu);
    EXPECT_EQ(r.I16(5), -2);
    EXPECT_EQ(r.I8(7), -128);
    // The four bytes from offset 4 are 12 FE FF 80. Read with the lowest byte first they give
    // 0x80FFFE12, which is negative as a signed number.
    EXPECT_EQ(r.I32(4), static_cast<int32_t>(0x80FFFE12));
    EXPECT_FALSE(r.Truncated());
}

TEST(RecordReader, ZeroPastTheEndAsTheZeroFilledBuffer) {
    const Bytes bytes = B({0x01, 0x02, 0x03});
    CRecordReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.U32(1), 0x0302u);  // the two bytes past the end read 0
    EXPECT_TRUE(r.Truncated());
    EXPECT_EQ(r.U32(100), 0u);
    EXPECT_EQ(r.Text(3), "");
    EXPECT_EQ(r.Text(1000000), "");
    uint8_t out[6];
    // Two bytes exist from offset 1 on; the other four of the destination must be written as
    // zeros, not left as they were.
    r.CopyBytes(1, out, sizeof out);
    EXPECT_EQ(Bytes(out, out + 6), B({2, 3, 0, 0, 0, 0}));
    CRecordReader none;
    EXPECT_EQ(none.U32(0), 0u);
    EXPECT_EQ(none.Text(0), "");
}

TEST(RecordReader, TextsAndBoundedCopies) {
    const Bytes bytes = B({'a', 'b', 'c', 0, 'd', 'e', 'f', 'g', 'h'});
    CRecordReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.Text(0), "abc");
    EXPECT_EQ(r.Text(4), "defgh");  // no NUL before the end: the text ends there
    char small[4];
    // The size of the array is the limit and one place is kept for the NUL, so "defgh" is cut to
    // "def". The return value counts the characters stored, without the NUL.
    EXPECT_EQ(r.CopyText(4, small), 3u);
    EXPECT_STREQ(small, "def");
    char room[16];
    // Filled with 'x' so that the NUL after "abc" can only have come from CopyText.
    std::memset(room, 'x', sizeof room);
    EXPECT_EQ(r.CopyText(0, room), 3u);
    EXPECT_STREQ(room, "abc");
    char one[1];
    EXPECT_EQ(r.CopyText(0, one), 0u);
    EXPECT_EQ(one[0], 0);
}

TEST(RecordReader, CursorReads) {
    const Bytes bytes = B({7, 0x34, 0x12, 'h', 'i', 0, 0xFF, 0xFF, 0xFF, 0xFF, 'z', 'z', 'z'});
    CRecordReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.ReadU8(), 7);
    EXPECT_EQ(r.ReadU16(), 0x1234);
    EXPECT_EQ(r.ReadText(), "hi");
    EXPECT_EQ(r.ReadI32(), -1);
    char two[3];
    // Only two characters fit beside the NUL, yet the cursor moves past the whole text: all three
    // 'z' are consumed and Remaining is 0. Running into the end of the data without a NUL does not
    // count as truncation here, whereas the ReadU32 below does.
    EXPECT_EQ(r.ReadText(two), 2u);
    EXPECT_STREQ(two, "zz");
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Truncated());
    EXPECT_EQ(r.ReadU32(), 0u);
    EXPECT_TRUE(r.Truncated());
}

TEST(RecordReader, ShortAndLongRecordViews) {
    // A short record followed by bytes of the buffer that are not its own.
    const Bytes shortRec = Cat({ShortRecord(40, B({1, 0, 0, 0, 'o', 'k'})), B({9, 9, 9})});
    CRecordReader s = CRecordReader::Record(shortRec.data(), shortRec.size());
    EXPECT_FALSE(s.IsLongForm());
    EXPECT_EQ(s.Type(), 40);
    // 6 payload bytes plus length, type and terminator. The size comes from the record's own
    // length byte, not from the 12 bytes handed over.
    EXPECT_EQ(s.Size(), 9u);
    CRecordReader sp = s.Payload();
    EXPECT_EQ(sp.I32(0), 1);
    EXPECT_EQ(sp.Text(4), "ok");
    EXPECT_EQ(sp.U8(6), 0);  // not the 9 that follows the record

    const Bytes longRec = LongRecord(49, B({0x10, 0, 0, 0, 'd', 'e', 's', 'c'}));
    CRecordReader l = CRecordReader::Record(longRec.data(), longRec.size());
    EXPECT_TRUE(l.IsLongForm());
    EXPECT_EQ(l.Type(), 49);
    // Offsets on the record itself count from its first byte, and a long record's payload starts
    // at 5. The text after the 4-byte number is therefore at 9 here and at 4 in the Payload view.
    EXPECT_EQ(l.I32(5), 16);
    EXPECT_EQ(l.Text(9), "desc");
    EXPECT_EQ(l.Payload().Text(4), "desc");

    const Bytes empty = B({0});
    EXPECT_TRUE(CRecordReader::Record(empty.data(), 1).IsEmptyRecord());

    // A record whose length claims more than was handed over reads zeros there.
    const Bytes cut = B({10, 40, 1, 2});
    // The length byte says 10 but only 4 bytes are there, so Truncated is already set before
    // anything is read. The payload's two real bytes remain readable.
    CRecordReader c = CRecordReader::Record(cut.data(), cut.size());
    EXPECT_TRUE(c.Truncated());
    EXPECT_EQ(c.Payload().U32(0), 0x0201u);
}

}  // namespace
