/*
 * Runs a separate crasher program for each scenario, since a fatal signal would otherwise end the
 * test process itself. The crash leaves two results in the folder that was current at that moment:
 * the dump, written under the name given by --dump, and handover.txt, the key=value lines that
 * show what the reporting step received. The tests compare both with each other and with the wait
 * status of the child. Fresh temporary folders keep the results of one run away from the next.
 */
#include "platform/crash/crash_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <map>
#include <sstream>
#include <string>

#include "tests/platform/crash/crash_test_support.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {

// Splits at the first '=', so a value may contain further ones; lines without '=' are skipped and
// a repeated key keeps its last value. Reading an absent key with [] gives an empty string.
std::map<std::string, std::string> ReadHandover(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Returns the whole line that begins with start, without its newline, or "" if there is none. The
// search includes the preceding newline, so text in mid-line does not match, and neither does the
// very first line. In "Crash dump\nSignal: 11 (SIGSEGV)\n" the match is at 10 and the next newline
// at 31, which gives the 20 characters from 11.
std::string Line(const std::string& text, const std::string& start) {
    size_t at = text.find("\n" + start);
    if (at == std::string::npos) return "";
    size_t end = text.find('\n', at + 1);
    return text.substr(at + 1, end - at - 1);
}

}  // namespace

TEST(CrashHandler, EachFatalSignalWritesADumpAndReachesTheReportingStep) {
    struct Case {
        const char* how;
        int signal;
        const char* name;
    };
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"}, {"bus", SIGBUS, "SIGBUS"},    {"fpe", SIGFPE, "SIGFPE"},
        {"ill", SIGILL, "SIGILL"},    {"abrt", SIGABRT, "SIGABRT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new folder for each signal: the dump name is the same every time, and an existing dump
        // would make the handler choose another name.
        TempDir dir;
        int status = crash_test::RunProgram(
            CRASHER_PATH, {"--dump=12251830.dmp", "--program=/opt/game/BugReport", std::string("--crash=") + c.how},
            dir.Path());
        // The process ends by its signal, so that whoever started it sees the crash.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);

        auto handover = ReadHandover(dir.Read("handover.txt"));
        EXPECT_EQ(handover["signal"], std::to_string(c.signal));
        EXPECT_EQ(handover["dump"], "12251830.dmp");
        EXPECT_EQ(handover["program"], "/opt/game/BugReport");
        EXPECT_EQ(handover["cwd"], dir.Path());

        std::string dump = dir.Read("12251830.dmp");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(dump.rfind("Crash dump\n", 0), 0u);
        EXPECT_EQ(Line(dump, "Signal: "), "Signal: " + std::to_string(c.signal) + " (" + c.name + ")");
        // Only the width is checked here, because the address depends on the kind of crash; the
        // next test checks a value.
        EXPECT_EQ(Line(dump, "Address: ").size(), std::string("Address: ").size() + 16);
        EXPECT_EQ(Line(dump, "Process: "), "Process: " + handover["pid"]);
        // A backtrace of at least the handler and the crashing frames, then the memory map
        // with the program itself in it.
        size_t trace = dump.find("\nBacktrace:\n");
        size_t map = dump.find("\nMemory map:\n");
        ASSERT_NE(trace, std::string::npos);
        ASSERT_NE(map, std::string::npos);
        std::string frames = dump.substr(trace, map - trace);
        // Two of the four newlines belong to the "Backtrace:" heading, so at least two more have
        // to follow it before the memory map.
        EXPECT_GE(std::count(frames.begin(), frames.end(), '\n'), 4) << frames;
        EXPECT_NE(dump.find("/crasher\n", map), std::string::npos);
        EXPECT_NE(dump.find("[stack]", map), std::string::npos);
    }
}

TEST(CrashHandler, TheFaultingAddressIsGivenInSixteenHexDigits) {
    TempDir dir;
    crash_test::RunProgram(CRASHER_PATH, {"--dump=a.dmp", "--crash=segv"}, dir.Path());
    std::string dump = dir.Read("a.dmp");
    EXPECT_EQ(Line(dump, "Address: "), "Address: 0000000000000010");
    EXPECT_EQ(ReadHandover(dir.Read("handover.txt"))["address"], "0000000000000010");
}

TEST(CrashHandler, TheReportingStepRunsInTheFolderCurrentAtTheCrash) {
    TempDir dir;
    mkdir((dir / "game").c_str(), 0755);
    // The program starts in the outer folder and changes to game before crashing. Both the
    // relative dump name and the handover file must resolve against the new folder.
    int status =
        crash_test::RunProgram(CRASHER_PATH, {"--dump=12251830.dmp", "--chdir=game", "--crash=segv"}, dir.Path());
    ASSERT_TRUE(WIFSIGNALED(status));
    auto handover = ReadHandover(dir.Read("game/handover.txt"));
    EXPECT_EQ(handover["cwd"], dir / "game");
    EXPECT_FALSE(dir.Read("game/12251830.dmp").empty());
}

TEST(CrashHandler, ADumpOfTheSameNameIsNotOverwritten) {
    TempDir dir;
    dir.Write("12251830.dmp", "the other crash");
    crash_test::RunProgram(CRASHER_PATH, {"--dump=12251830.dmp", "--crash=abrt"}, dir.Path());
    auto handover = ReadHandover(dir.Read("handover.txt"));
    // The process id goes between the name and the extension: for process 4711 the dump would be
    // 12251830_4711.dmp. The handover has to carry this changed name, because the reporting step
    // finds the dump by it.
    EXPECT_EQ(handover["dump"], "12251830_" + handover["pid"] + ".dmp");
    EXPECT_EQ(dir.Read("12251830.dmp"), "the other crash");
    EXPECT_NE(dir.Read(handover["dump"]).find("SIGABRT"), std::string::npos);
}

TEST(CrashHandler, WithoutADumpNameTheReportStillHappens) {
    TempDir dir;
    int status = crash_test::RunProgram(CRASHER_PATH, {"--crash=segv"}, dir.Path());
    ASSERT_TRUE(WIFSIGNALED(status));
    auto handover = ReadHandover(dir.Read("handover.txt"));
    EXPECT_EQ(handover["signal"], std::to_string(SIGSEGV));
    EXPECT_EQ(handover["dump"], "");
}

TEST(CrashHandler, ANormalExitReportsNothing) {
    TempDir dir;
    int status = crash_test::RunProgram(CRASHER_PATH, {"--dump=a.dmp", "--crash=none"}, dir.Path());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st;
    // A non-zero stat result means the file is not there: installing the handler must not create
    // either file ahead of a crash.
    EXPECT_NE(stat((dir / "handover.txt").c_str(), &st), 0);
    EXPECT_NE(stat((dir / "a.dmp").c_str(), &st), 0);
}

TEST(CrashHandler, SignalNames) {
    EXPECT_STREQ(CrashSignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(CrashSignalName(SIGABRT), "SIGABRT");
    // A signal without a name of its own in the handler gets the general word instead of a null
    // pointer.
    EXPECT_STREQ(CrashSignalName(SIGTERM), "signal");
}
