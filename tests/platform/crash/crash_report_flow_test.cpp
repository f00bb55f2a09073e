// A client-like program crashes in a game folder; afterwards the folder holds the cabinet, the
// loose files are gone, record.txt is handled by the developer switch, and BugReport was started
// with the report text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/crash/crash_test_support.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {

// 25 December 2026, 18:30:05 UTC.
int64_t ChristmasEvening() {
    // timegm reads the fields as UTC whatever the zone of the test process. Crash() runs the
    // program with TZ=UTC, so its local time is the same and the digits 12251830 can be written
    // out in the expected names.
    std::tm when = crash_test::CalendarTime(2026, 12, 25, 18, 30, 5);
    return timegm(&when);
}

// Repeatable text that runs through 20 characters from salt on, with a newline as every 61st byte:
// for 'A' the bytes are A to T over and over. The pattern repeats only after 1220 bytes, so a tail
// that starts one byte off does not compare equal.
std::string Record(size_t size, char salt) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i % 61 == 60 ? '\n' : salt + i % 20);
    return bytes;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Takes each part up to its NUL, so "a\0b\0" gives two parts and an empty argument is kept as an
// empty string. Bytes after the last NUL are dropped.
std::vector<std::string> SplitNul(const std::string& bytes) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            parts.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// A game folder holding the crashing program and, as its report program, a stand-in that
// records how it was started.
class CrashFolder : public ::testing::Test {
protected:
    // The report program is placed beside the crashing one under the name BugReport, and
    // patchlog.ini supplies the 1.2.3 that begins the cabinet names. Each test gets its own copy
    // of this folder.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy_file(CRASHER_PATH, m_dir / "tovarin");
        fs::copy_file(REPORT_RECORDER_PATH, m_dir / "BugReport");
        m_dir.Write("patchlog.ini", "[VERVION]\r\nCurDatVersion=1.2.3\r\n");
    }

    // Runs the client-like program to its crash and waits for BugReport's arguments.
    int Crash(const std::string& how = "segv") {
        // Arguments left by an earlier crash would satisfy the wait in ReportArguments at once, so
        // they are removed before the program starts.
        std::filesystem::remove(m_dir / "BugReport.args");
        // --wall sets the start time, which makes the dump and cabinet names predictable. The raw
        // wait status is returned, for use with WIFSIGNALED and WTERMSIG.
        int status = crash_test::RunProgram(
            m_dir / "tovarin", {"--client", "--wall=" + std::to_string(ChristmasEvening()), "--crash=" + how},
            m_dir.Path(), {"TZ=UTC", "SDL_VIDEODRIVER=dummy"});
        return status;
    }

    std::vector<std::string> ReportArguments() {
        // The end of the crashed program does not mean that BugReport has already written its
        // file, so this waits for it. On a timeout the empty result fails the size check of the
        // caller.
        if (!crash_test::WaitForFile(m_dir / "BugReport.args", 10000)) return {};
        return SplitNul(m_dir.Read("BugReport.args"));
    }

    TempDir m_dir;
};

}  // namespace

TEST_F(CrashFolder, ACrashLeavesOneCabinetAndStartsBugReport) {
    struct Case {
        const char* kv;
        size_t recordSize;
        bool recordKept;
    };
    // The three cases cover the switch off, on and missing, where missing counts as off. The
    // record sizes lie below, above and exactly at the 9999-byte limit of the tail.
    const Case cases[] = {
        {"[LOGIN]\nI_am_a_gm_yo=0\n", 500, false},
        {"[LOGIN]\nI_am_a_gm_yo=1\n", 25000, true},
        {"", 9999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kv);
        // The cases share one folder. A cabinet left from the previous round would push the new
        // one to a name ending in _2, and an old log could satisfy the log checks below.
        for (const char* name : {"1.2.3_12251830.cab", "_log.txt", "record.txt"}) std::filesystem::remove(m_dir / name);
        m_dir.Write("kv.ini", c.kv);
        std::string record = Record(c.recordSize, 'A');
        m_dir.Write("record.txt", record);

        int status = Crash();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);

        // The cabinet, named by version and the start's month, day, hour and minute.
        std::string cab = m_dir / "1.2.3_12251830.cab";
        ASSERT_TRUE(Exists(cab));
        std::string listing = crash_test::CommandOutput("gcab -l '" + cab + "' 2>&1");
        EXPECT_NE(listing.find("crash_record.txt "), std::string::npos) << listing;
        EXPECT_NE(listing.find("12251830.dmp "), std::string::npos) << listing;
        auto files = crash_test::ReadCabinet(cab);
        // For 25000 bytes the tail is 9999 and the comparison starts at byte 15001; for 500 bytes
        // it is the whole record.
        size_t tail = c.recordSize < 9999 ? c.recordSize : 9999;
        EXPECT_TRUE(files["crash_record.txt"] == record.substr(record.size() - tail));
        EXPECT_EQ(files["12251830.dmp"].rfind("Crash dump\nSignal: 11 (SIGSEGV)\n", 0), 0u);

        // No loose files; record.txt only in developer mode.
        EXPECT_FALSE(Exists(m_dir / "crash_record.txt"));
        EXPECT_FALSE(Exists(m_dir / "12251830.dmp"));
        EXPECT_EQ(Exists(m_dir / "record.txt"), c.recordKept);
        if (c.recordKept) {
            EXPECT_TRUE(m_dir.Read("record.txt") == record);
        }

        // BugReport: its own name, then the report text naming the folder and the cabinet.
        auto args = ReportArguments();
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(std::filesystem::path(args[0]).filename(), "BugReport");
        // ExpCode is the signal number in hexadecimal, 0x0B for SIGSEGV (11). The address is the
        // one the crasher touches on purpose, 0x10.
        EXPECT_EQ(args[1], "##" + m_dir.Path() + "/1.2.3_12251830.cab\n*** Unhandled Exception! ***\n"
                           "   ExpCode: 0x0000000B\n   ExpFlags: 1\n   ExpAddress: 0x0000000000000010\n"
                           "   请发送错误报告!");

        std::string log = m_dir.Read("_log.txt");
        EXPECT_NE(log.find("**Creat Crash record success!\n"), std::string::npos) << log;
        EXPECT_NE(log.find("BugReport ##"), std::string::npos) << log;
        EXPECT_NE(log.find("run -- 1\n"), std::string::npos) << log;
    }
}

TEST_F(CrashFolder, TwoCrashesOfOneMinuteKeepBothCabinets) {
    m_dir.Write("record.txt", "first run\n");
    ASSERT_TRUE(WIFSIGNALED(Crash("segv")));
    // Waiting here also keeps the two runs apart: if the first BugReport were still starting, it
    // could write its arguments after the second Crash() had removed the old file.
    ASSERT_EQ(ReportArguments().size(), 2u);
    m_dir.Write("record.txt", "second run\n");
    ASSERT_TRUE(WIFSIGNALED(Crash("abrt")));
    auto args = ReportArguments();
    ASSERT_EQ(args.size(), 2u);
    // Both runs have the same start time and so want the same cabinet name. The second gets _2,
    // and the report text has to name that file and not the first one.
    EXPECT_EQ(args[1].rfind("##" + m_dir.Path() + "/1.2.3_12251830_2.cab\n", 0), 0u) << args[1];

    auto first = crash_test::ReadCabinet(m_dir / "1.2.3_12251830.cab");
    auto second = crash_test::ReadCabinet(m_dir / "1.2.3_12251830_2.cab");
    EXPECT_EQ(first["crash_record.txt"], "first run\n");
    EXPECT_NE(first["12251830.dmp"].find("SIGSEGV"), std::string::npos);
    EXPECT_EQ(second["crash_record.txt"], "second run\n");
    EXPECT_NE(second["12251830.dmp"].find("SIGABRT"), std::string::npos);
}

TEST_F(CrashFolder, AMissingReportProgramIsLoggedAndTheCrashStillEnds) {
    std::filesystem::remove(m_dir / "BugReport");
    // Started without --wall, so the cabinet name depends on the real clock. That is why the loop
    // below looks for the extension instead of a fixed name.
    int status = crash_test::RunProgram(m_dir / "tovarin", {"--client", "--crash=ill"}, m_dir.Path(),
                                        {"SDL_VIDEODRIVER=dummy"});
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGILL);
    std::string log = m_dir.Read("_log.txt");
    // The log line ends in 0 where a successful start of the report program gives 1.
    EXPECT_NE(log.find("run -- 0\n"), std::string::npos) << log;
    // The dump is still packed.
    bool cabinet = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        cabinet = cabinet || entry.path().extension() == ".cab";
    }
    EXPECT_TRUE(cabinet);
}
