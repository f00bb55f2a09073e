/*
 * Checks the client shell's small helpers against fixed inputs: text splitting and replacing, file
 * loading, the clock, the random table, MD5 text and wrapping arithmetic. The tests don't depend
 * on one another, but some touch state that outlives them: the installed data file reader, the TZ
 * variable and the generator's seed. A test that installs a reader has to take it out again before
 * it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "client/shell/clock.h"
#include "client/shell/file_loader.h"
#include "client/shell/md5_hex.h"
#include "client/shell/random_table.h"
#include "client/shell/text_utils.h"
#include "client/shell/wrapping_int.h"
#include "platform/win32/clock.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

TEST(ReadTextLine, SplitsAtLineEndsAndCutsLongLines) {
    const char text[] = "ab\r\n\r\ncd";
    char line[8];
    const char* p = ReadTextLine(text, line, sizeof line);
    EXPECT_STREQ(line, "ab");
    // Bytes 2 to 5 are two CR LF pairs. The pointer lands past both, so the empty line between
    // them is never returned as a line.
    EXPECT_EQ(p, text + 6);  // the third letter
    p = ReadTextLine(p, line, sizeof line);
    EXPECT_STREQ(line, "cd");
    // This is one past the array: compare it with the end of the text before reading on.
    EXPECT_EQ(p, text + sizeof text);  // after the NUL

    const char lng[] = "0123456789abc\nz";
    char small[5];
    p = ReadTextLine(lng, small, sizeof small);
    EXPECT_STREQ(small, "0123");
    // The cut line's remaining letters are dropped, not returned as the next line: the newline is
    // at 13 and 'z' at 14.
    EXPECT_EQ(*p, 'z');
    EXPECT_EQ(ReadTextLine(lng, small, 0), lng + 14);  // nothing written, position still found
}

TEST(ReplaceAll, ReplacesLeftToRightWithinTheSize) {
    struct Case {
        const char* source;
        const char* find;
        const char* replacement;
        // The limit passed to ReplaceAll, including the NUL; out itself is larger.
        size_t size;
        const char* expect;
    } cases[] = {
        {"aaa", "aa", "b", 16, "ba"},
        {"x#88#88y", "#88", "", 16, "xy"},
        {"#88#88z", "#88", "", 16, "z"},
        {"hello", "", "X", 16, "hello"},       // empty find: unchanged
        {"ab", "abc", "X", 16, "ab"},          // source shorter than find
        {"", "a", "b", 16, ""},
        {"a-a-a-a", "-", "--", 6, "a--a-"},    // cut at size - 1
        {"abcdef", "zz", "y", 4, "abc"},
    };
    for (const Case& c : cases) {
        char out[32];
        // Leaves no NUL in out, so a matching string shows that ReplaceAll wrote the terminator
        // itself.
        std::memset(out, '#', sizeof out);
        ReplaceAll(c.source, c.find, c.replacement, out, c.size);
        EXPECT_STREQ(out, c.expect) << c.source << " / " << c.find;
    }
    char out[4] = "old";
    ReplaceAll("abc", "b", "longer", out, sizeof out);  // replacement longer than size: nothing
    EXPECT_STREQ(out, "old");
    ReplaceAll(nullptr, "b", "c", out, sizeof out);
    ReplaceAll("abc", nullptr, "c", out, sizeof out);
    EXPECT_STREQ(out, "old");
}

namespace {
// A reader that knows a single path and returns false for others; its 1200 bytes are above the
// loader's minimum of 1000.
bool FakePack(const char* path, std::vector<char>& bytes) {
    if (std::strcmp(path, "packed/words.txt") != 0) return false;
    bytes.assign(1200, 'w');
    return true;
}
}  // namespace

TEST(LoadFileToMemory, NeedsAThousandBytesAndGoesThroughTheReader) {
    TempDir dir;
    std::unique_ptr<char[]> buf;
    size_t len = 7;
    // One byte short of the minimum. A refused load leaves buf and len as they were, hence the 7
    // below.
    EXPECT_FALSE(LoadFileToMemory(dir.Write("short.txt", std::string(999, 'a')).c_str(), buf, len));
    EXPECT_EQ(buf, nullptr);
    EXPECT_EQ(len, 7u);
    EXPECT_TRUE(LoadFileToMemory((dir / "SHORT.TXT").c_str(), buf, len) == false);
    std::string path = dir.Write("Words.txt", std::string(1000, 'b'));
    // The file was written as Words.txt, so the name is matched regardless of case.
    ASSERT_TRUE(LoadFileToMemory((dir / "words.TXT").c_str(), buf, len));
    EXPECT_EQ(len, 1000u);
    EXPECT_EQ(buf[999], 'b');
    // The buffer is one byte longer than len, which does not count the closing NUL.
    EXPECT_EQ(buf[1000], '\0');
    EXPECT_FALSE(LoadFileToMemory((dir / "none.txt").c_str(), buf, len));

    SetDataFileReader(FakePack);
    EXPECT_TRUE(LoadFileToMemory("packed/words.txt", buf, len));
    EXPECT_EQ(len, 1200u);
    // The reader is global: left in place, it would also serve later tests.
    SetDataFileReader(nullptr);
    EXPECT_FALSE(LoadFileToMemory("packed/words.txt", buf, len));
}

TEST(CClock, KeepsTheLocalTimeOfTheWallClock) {
    ::setenv("TZ", "UTC", 1);
    clock_facade::ManualClock manual(0, 1700000000);  // 2023-11-14 22:13:20 UTC
    CClock clock;
    EXPECT_EQ(clock.GetTime(), 1700000000);
    EXPECT_EQ(clock.GetYear(), 2023);
    EXPECT_EQ(clock.GetMonth(), 11);
    EXPECT_EQ(clock.GetDay(), 14);
    EXPECT_EQ(clock.GetHour(), 22);
    EXPECT_EQ(clock.GetMinute(), 13);
    EXPECT_EQ(clock.GetSecond(), 20);
    // 61000 milliseconds turn 22:13:20 into 22:14:21.
    manual.Advance(61000);
    clock.Update();
    EXPECT_EQ(clock.GetMinute(), 14);
    char buf[32];
    EXPECT_GT(clock.Format(buf, sizeof buf, "%H:%M:%S"), 0u);
    EXPECT_STREQ(buf, "22:14:21");
    EXPECT_EQ(clock.Format(nullptr, 5, "%H"), 0u);
}

TEST(CRandomTable, FillsFromTheGeneratorAndCycles) {
    CRandomTable table;
    // The first entry combines three draws: 41 shifted up by 16 bits vanishes modulo 65536,
    // leaving 18467 + 6334 = 24801.
    table.Seed(1);
    // Seed 1 draws 41, 18467, 6334 first.
    EXPECT_EQ(table.Next(), static_cast<int>(((41 << 16) + 18467 + 6334) % 65536));
    // One entry is already used, so kSize - 1 calls finish the table.
    for (int i = 1; i < CRandomTable::kSize; ++i) table.Next();
    EXPECT_EQ(table.Next(), static_cast<int>(((41 << 16) + 18467 + 6334) % 65536));  // around again

    // A fixed seed makes the check for a negative entry repeatable.
    RandSeed(1);
    table.SetRange(-32768, 32767);
    bool negative = false;
    for (int i = 0; i < CRandomTable::kSize; ++i) {
        int v = table.Next();
        EXPECT_GE(v, -32768);
        EXPECT_LE(v, 32767);
        negative = negative || v < 0;
    }
    EXPECT_TRUE(negative);
    for (int i = 0; i < 100; ++i) EXPECT_GE(table.NextNonNegative(), 0);

    table.SetRange(5, 3);  // an empty range holds its minimum
    EXPECT_EQ(table.Next(), 5);
}

TEST(Md5Hex, KnownDigests) {
    unsigned char digest[16];
    EXPECT_STREQ(Md5Hex("", 0, digest), "d41d8cd98f00b204e9800998ecf8427e");
    // The raw digest's first byte matches the text's first two digits, "d4".
    EXPECT_EQ(digest[0], 0xd4);
    EXPECT_STREQ(Md5Hex("abc", 3, nullptr), "900150983cd24fb0d6963f7d28e17f72");
    const char* quick = "The quick brown fox jumps over the lazy dog";
    EXPECT_STREQ(Md5Hex(quick, std::strlen(quick), digest), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_STREQ(BytesToHex(digest), "9e107d9d372bb6826bd81d3542a419d6");
}

// The server's 32-bit sums, differences and products wrap at the limits and across the sign.
TEST(WrappingInt, WrapsAtTheLimitsAndAcrossTheSign) {
    struct Case { int32_t a, b, sum, difference, product; };
    // Results are spelled out because signed overflow is undefined in plain C++. For example, -5 -
    // INT32_MAX is -2147483652; adding 2^32 gives 2147483644, which is INT32_MAX - 3.
    const Case cases[] = {
        {100, 250, 350, -150, 25000},
        {INT32_MAX, 1, INT32_MIN, INT32_MAX - 1, INT32_MAX},
        {INT32_MIN, -1, INT32_MAX, INT32_MIN + 1, INT32_MIN},
        {INT32_MIN, INT32_MIN, 0, 0, 0},
        {-5, INT32_MAX, INT32_MAX - 5, INT32_MAX - 3, INT32_MIN + 5},
        {65536, 65536, 131072, 0, 0},
        {3, 0x40000000, 0x40000003, -0x3FFFFFFD, -0x40000000},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(WrappingAdd(k.a, k.b), k.sum) << k.a << " " << k.b;
        EXPECT_EQ(WrappingSub(k.a, k.b), k.difference) << k.a << " " << k.b;
        EXPECT_EQ(WrappingMul(k.a, k.b), k.product) << k.a << " " << k.b;
    }
}
