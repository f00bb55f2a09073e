/*
 * Packs files into cabinets through CCabinet and reads them back with separate helpers and the
 * gcab tool, so the writer is not checked by itself. The normal order is Create, AddFile for each
 * input, then Flush, which puts the cabinet on disk and closes the object. The failure tests pin
 * down what happens when that sequence breaks: an existing target is kept, and a failed AddFile
 * abandons the cabinet. CreateCab is covered last as the one-call form for a single file.
 */
#include "platform/crash/cabinet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "tests/platform/crash/crash_test_support.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {

// A linear congruential generator with a fixed seed: the bytes are the same on every run yet
// compress poorly. The unsigned product wraps at 32 bits, and bits 16 to 23 of x become the
// output, so the first byte is 0xDC.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245 + 12345;
        b = static_cast<char>(x >> 16);
    }
    return bytes;
}

}  // namespace

TEST(Cabinet, HoldsEachFileUnderItsOwnNameWithItsBytes) {
    TempDir dir;
    dir.Write("crash_record.txt", "1a 03_ff_0f_00_\n");
    // A cabinet data block holds at most 32768 uncompressed bytes, so this file has to be split
    // over at least 31 of them.
    std::string big = Noise(1000000);
    mkdir((dir / "sub").c_str(), 0755);
    dir.Write("sub/12251830.dmp", big);

    CCabinet cab;
    // Backslash and slash both separate folders.
    ASSERT_TRUE(cab.Create((dir.Path() + "\\1.2.3_12251830.cab").c_str()));
    ASSERT_TRUE(cab.AddFile((dir / "crash_record.txt").c_str()));
    ASSERT_TRUE(cab.AddFile((dir.Path() + "\\sub\\12251830.dmp").c_str()));
    ASSERT_TRUE(cab.Flush());
    EXPECT_FALSE(cab.IsOpen());

    auto files = crash_test::ReadCabinet(dir / "1.2.3_12251830.cab");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files["crash_record.txt"], "1a 03_ff_0f_00_\n");
    // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of binary data.
    EXPECT_TRUE(files["12251830.dmp"] == big);
    EXPECT_EQ(crash_test::CountCabinetFolders(dir / "1.2.3_12251830.cab"), 1);
    // Other tools read it too.
    std::string check = crash_test::CommandOutput("gcab -l '" + (dir / "1.2.3_12251830.cab") + "' 2>&1");
    EXPECT_NE(check.find("crash_record.txt"), std::string::npos) << check;
    EXPECT_NE(check.find("12251830.dmp"), std::string::npos) << check;
}

TEST(Cabinet, StoresTheLastWriteTimeAsLocalTime) {
    TempDir dir;
    dir.Write("a.txt", "x");
    // The seconds are even because cabinets store times in DOS format, in steps of two seconds; an
    // odd value could not come back unchanged.
    std::tm when = crash_test::CalendarTime(2026, 12, 25, 18, 30, 42);
    struct utimbuf times;
    times.actime = times.modtime = std::mktime(&when);
    ASSERT_EQ(utime((dir / "a.txt").c_str(), &times), 0);

    CCabinet cab;
    ASSERT_TRUE(cab.Create((dir / "t.cab").c_str()));
    ASSERT_TRUE(cab.AddFile((dir / "a.txt").c_str()));
    ASSERT_TRUE(cab.Flush());
    EXPECT_EQ(crash_test::CabinetFileTimes(dir / "t.cab")["a.txt"], "2026-12-25 18:30:42");
}

TEST(Cabinet, NeverReplacesAnExistingFile) {
    TempDir dir;
    dir.Write("a.txt", "new");
    dir.Write("t.cab", "an earlier report");
    CCabinet cab;
    // Create accepts a name that is already taken; the refusal comes only at Flush.
    ASSERT_TRUE(cab.Create((dir / "t.cab").c_str()));
    ASSERT_TRUE(cab.AddFile((dir / "a.txt").c_str()));
    EXPECT_FALSE(cab.Flush());
    EXPECT_EQ(dir.Read("t.cab"), "an earlier report");
}

TEST(Cabinet, AMissingFileDropsTheCabinet) {
    TempDir dir;
    dir.Write("a.txt", "a");
    CCabinet cab;
    ASSERT_TRUE(cab.Create((dir / "t.cab").c_str()));
    ASSERT_TRUE(cab.AddFile((dir / "a.txt").c_str()));
    // One failed AddFile closes the cabinet, so the valid file added next and the Flush are
    // refused as well.
    EXPECT_FALSE(cab.AddFile((dir / "missing.txt").c_str()));
    EXPECT_FALSE(cab.IsOpen());
    EXPECT_FALSE(cab.AddFile((dir / "a.txt").c_str()));
    EXPECT_FALSE(cab.Flush());
    struct stat st;
    EXPECT_NE(stat((dir / "t.cab").c_str(), &st), 0);
    // A folder is not a file, and a path ending in a separator names nothing.
    EXPECT_TRUE(cab.Create((dir / "u.cab").c_str()));
    EXPECT_FALSE(cab.AddFile(dir.Path().c_str()));
    EXPECT_FALSE(cab.Create((dir.Path() + "/").c_str()));
}

TEST(Cabinet, CreateCabPacksOneFileUnderItsDefaultName) {
    TempDir dir;
    dir.Write("report.dmp", "dump");
    CCabinet cab;
    ASSERT_TRUE(cab.CreateCab((dir / "report.dmp").c_str()));
    auto files = crash_test::ReadCabinet(dir / "report.dmp.cab");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files["report.dmp"], "dump");
    ASSERT_TRUE(cab.CreateCab((dir / "report.dmp").c_str(), (dir / "other.cab").c_str()));
    EXPECT_EQ(crash_test::ReadCabinet(dir / "other.cab").size(), 1u);
}
