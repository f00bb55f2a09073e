// The client's reporting step, in this process: record tail, cabinet, report text, dump name.
#include "client/shell/crash_reporter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/win32/clock.h"
#include "tests/platform/crash/crash_test_support.h"
#include "tests/support/temp_dir.h"

using test_support::ScopedCurrentDir;
using test_support::TempDir;

namespace {

// Runs through the alphabet from 'a', so the content at a given offset is known and a tail taken
// from the wrong place shows up. Size 0 gives an empty string.
std::string Bytes(size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 26);
    return bytes;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Makes Report callable from the tests, so the reporting step runs as a plain function call with a
// hand-made CrashInfo and no signal is needed.
class TestReporter : public CCrashReporter {
public:
    TestReporter() : CCrashReporter(false) {}
    using CCrashReporter::Report;
};

}  // namespace

TEST(CrashReporter, CopyRecordTailTakesTheLast9999Bytes) {
    struct Case {
        size_t size;
        size_t copied;
    };
    // The sizes sit on both sides of the limit: 9999 bytes are copied whole, while 10000 lose
    // their first byte. An empty record still counts as success.
    const Case cases[] = {{500, 500}, {9999, 9999}, {10000, 9999}, {25000, 9999}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        // crash_record.txt is written to the current folder, not beside the record, which lies in
        // game here. The guard keeps these relative names inside the temporary folder.
        ScopedCurrentDir here(dir.Path());
        std::string record = Bytes(c.size);
        dir.Write("game/record.txt", record);
        EXPECT_EQ(CopyRecordTail((dir.Path() + "\\game\\record.txt").c_str()), 1);
        EXPECT_EQ(dir.Read("crash_record.txt"), record.substr(c.size - c.copied));
        EXPECT_EQ(dir.Read("game/record.txt"), record);
    }
}

TEST(CrashReporter, CopyRecordTailAppendsAndNeedsTheRecord) {
    TempDir dir;
    ScopedCurrentDir here(dir.Path());
    // Without a record the result is 0 and no empty crash_record.txt is left behind, which would
    // otherwise look like something to pack.
    EXPECT_EQ(CopyRecordTail("record.txt"), 0);
    EXPECT_FALSE(Exists(dir / "crash_record.txt"));
    dir.Write("crash_record.txt", "earlier\n");
    dir.Write("record.txt", "1a 03_ff_0f_00_\n");
    // The tail is added after what crash_record.txt already holds, so a caller that wants only the
    // new tail has to remove the old file first.
    EXPECT_EQ(CopyRecordTail("record.txt"), 1);
    EXPECT_EQ(dir.Read("crash_record.txt"), "earlier\n1a 03_ff_0f_00_\n");
}

TEST(CrashReporter, TheCabinetIsNamedByVersionAndDumpDigitsAndNeverOverwritten) {
    TempDir dir;
    ScopedCurrentDir here(dir.Path());
    dir.Write("patchlog.ini", "[VERVION]\r\nCurDatVersion=1.2.3\r\n");
    dir.Write("crash_record.txt", "tail one");
    dir.Write("12251830.dmp", "dump one");
    CabinetNameRecord cab;
    ASSERT_TRUE(MakeCrashCab("12251830.dmp", &cab));
    EXPECT_STREQ(cab.path, "1.2.3_12251830.cab");
    auto first = crash_test::ReadCabinet(dir / "1.2.3_12251830.cab");
    EXPECT_EQ(first["crash_record.txt"], "tail one");
    EXPECT_EQ(first["12251830.dmp"], "dump one");

    // A second crash of the same minute.
    dir.Write("crash_record.txt", "tail two");
    dir.Write("12251830.dmp", "dump two");
    // The dump name is unchanged, so the first choice of cabinet name is taken and the number 2 is
    // added before the extension. The record passed in receives the name really used.
    ASSERT_TRUE(MakeCrashCab("12251830.dmp", &cab));
    EXPECT_STREQ(cab.path, "1.2.3_12251830_2.cab");
    EXPECT_EQ(crash_test::ReadCabinet(dir / "1.2.3_12251830_2.cab")["12251830.dmp"], "dump two");
    EXPECT_EQ(crash_test::ReadCabinet(dir / "1.2.3_12251830.cab")["12251830.dmp"], "dump one");
}

TEST(CrashReporter, TheCabinetTakesWhatThereIs) {
    TempDir dir;
    ScopedCurrentDir here(dir.Path());
    CabinetNameRecord cab;
    // Nothing to pack: no cabinet.
    EXPECT_FALSE(MakeCrashCab("12251830.dmp", &cab));
    // No record tail: the dump alone, under the default version.
    dir.Write("12251830.dmp", "dump");
    ASSERT_TRUE(MakeCrashCab("12251830.dmp", &cab));
    // There is no patchlog.ini in this folder, so the version part falls back to fixed text.
    EXPECT_STREQ(cab.path, "unknown version_12251830.cab");
    auto files = crash_test::ReadCabinet(dir / cab.path);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files["12251830.dmp"], "dump");
}

TEST(CrashReporter, AVersionCannotPointTheCabinetElsewhere) {
    TempDir dir;
    // Both kinds of separator in the version become '_' while the dots stay: "../../x\y" turns
    // into ".._.._x_y". What is left is a single file name, so the cabinet stays in the current
    // folder.
    dir.Write("game/patchlog.ini", "[VERVION]\nCurDatVersion=../../x\\y\n");
    dir.Write("game/12251830.dmp", "dump");
    ScopedCurrentDir here(dir / "game");
    CabinetNameRecord cab;
    ASSERT_TRUE(MakeCrashCab("12251830.dmp", &cab));
    EXPECT_STREQ(cab.path, ".._.._x_y_12251830.cab");
    EXPECT_TRUE(Exists(dir / "game/.._.._x_y_12251830.cab"));
}

TEST(CrashReporter, ReportTextNamesFolderAndCabinetFirst) {
    CrashInfo info;
    info.signal = SIGSEGV;
    info.code = 1;
    info.address = 0x7f12345678ULL;
    // kReportTextMax counts the bytes of text without the terminating NUL, hence the extra one.
    char text[kReportTextMax + 1];
    // The cabinet name starts with a backslash here and has none in the loop below; in both cases
    // exactly one '/' must stand between folder and name. The signal is printed as eight
    // hexadecimal digits and the address as sixteen.
    BuildCrashReportText("/games/tovarin", "\\1.2.3_12251830.cab", info, text, sizeof text);
    EXPECT_STREQ(text,
                 "##/games/tovarin/1.2.3_12251830.cab\n*** Unhandled Exception! ***\n   ExpCode: 0x0000000B\n"
                 "   ExpFlags: 1\n   ExpAddress: 0x0000007F12345678\n   请发送错误报告!");

    // A long folder cuts the text to 499 bytes, never inside a character.
    for (size_t folderLength = 380; folderLength < 400; ++folderLength) {
        std::string folder = "/" + std::string(folderLength, 'f');
        BuildCrashReportText(folder.c_str(), "1.2.3_12251830.cab", info, text, sizeof text);
        std::string cut = text;
        EXPECT_LE(cut.size(), kReportTextMax);
        std::string whole = "##" + folder + "/1.2.3_12251830.cab";
        // The folder and cabinet come first in the text so that shortening takes away from the
        // end. Even the longest folder here leaves them at 421 bytes, well inside the limit.
        EXPECT_EQ(cut.rfind(whole, 0), 0u);
        size_t last = cut.size();
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that lead - 1 is the byte that
        // begins the last character. If that is a lead byte, the character must have its full
        // length: a text ending in E8 AF B7 moves lead back by two, and last - (lead - 1) is 3 as
        // needed. An ASCII ending needs no check.
        size_t lead = last;
        while (lead > 0 && (static_cast<unsigned char>(cut[lead - 1]) & 0xC0) == 0x80) --lead;
        if (lead > 0 && static_cast<unsigned char>(cut[lead - 1]) >= 0xC0) {
            size_t need = static_cast<unsigned char>(cut[lead - 1]) >= 0xE0 ? 3 : 2;
            EXPECT_EQ(last - (lead - 1), need) << folderLength;
        }
    }
}

TEST(CrashReporter, TheDumpIsNamedByMonthDayHourMinute) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied because the setenv below may overwrite or free the string that getenv
    // pointed to.
    std::string saved = oldTz != nullptr ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // The seconds are 59 to show that they are cut off and do not round the minute up to 31.
    std::tm when = crash_test::CalendarTime(2026, 12, 25, 18, 30, 59);
    {
        // The clock is made before the reporter, so the time is already fixed whenever the
        // reporter reads it. The block ends both before the second clock is set up.
        clock_facade::ManualClock clock(0, timegm(&when));
        TestReporter reporter;
        EXPECT_STREQ(reporter.DumpName(), "12251830.dmp");
        EXPECT_EQ(reporter.GetDumpType(), 0);
    }
    // tm_mon counts from 0, so this is January. With one-digit values throughout, the name must be
    // padded with zeros to 01020304.
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    {
        clock_facade::ManualClock clock(0, timegm(&when));
        TestReporter reporter;
        EXPECT_STREQ(reporter.DumpName(), "01020304.dmp");
    }
    // A variable that was unset is removed again instead of being set to an empty string, since
    // the two can mean different time zones. The final tzset makes the C library take up the
    // restored value for later tests.
    if (oldTz != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(CrashReporter, SettersKeepBoundedCopies) {
    TempDir dir;
    ScopedCurrentDir here(dir.Path());
    TestReporter reporter;
    std::string longPath(400, 'p');
    reporter.SetReportProgram(longPath.c_str());
    // Of 400 characters the first 259 are kept: a path that is too long is cut and not refused.
    EXPECT_EQ(std::string(reporter.ReportProgram()), std::string(259, 'p'));
    CabinetNameRecord record;
    std::snprintf(record.path, sizeof record.path, "dumps\\today\\crash.dmp");
    // Backslashes become slashes and the missing folders dumps and today are created at once, so
    // that the dump can later be opened without making folders during a crash.
    reporter.SetDumpPath(record);
    EXPECT_STREQ(reporter.DumpName(), "dumps/today/crash.dmp");
    EXPECT_TRUE(Exists(dir / "dumps/today"));
}

TEST(CrashReporter, WithoutAReportProgramNothingIsStarted) {
    TempDir dir;
    ScopedCurrentDir here(dir.Path());
    dir.Write("12251830.dmp", "dump");
    dir.Write("record.txt", "rec");
    TestReporter reporter;
    CrashInfo info;
    info.signal = SIGSEGV;
    std::snprintf(info.dumpName, sizeof info.dumpName, "12251830.dmp");
    // No report program has been set, but the rest of the step still runs: the dump is packed
    // under the fallback version, and then the loose dump and the recording are removed.
    reporter.Report(info);
    EXPECT_STREQ(reporter.CabinetName(), "unknown version_12251830.cab");
    EXPECT_FALSE(Exists(dir / "12251830.dmp"));
    // Not in developer mode: the recording goes.
    EXPECT_FALSE(Exists(dir / "record.txt"));
    std::string log = dir.Read("_log.txt");
    // Nothing but a newline is logged, so there is no "run --" line as there is after an attempted
    // start.
    EXPECT_EQ(log, "\n");
}
