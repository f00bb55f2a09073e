// The record of a patch run as a later launcher reads it: records of older launchers (three
// lines), records that name the program's process and what CurDatVersion said before it, and
// damaged ones; whether the named process still runs; whether a run nobody saw end put its
// version in place; and versions compared whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "launcher/patch_run.h"
#include "tests/support/temp_dir.h"

namespace {

std::string BootIdNow() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

std::string StartTimeOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.erase(0, text.rfind(')') + 2);
    std::string field;
    std::istringstream fields(text);
    for (int i = 0; i < 20; ++i) fields >> field;
    return field;
}

TEST(PatchRunRecord, ReadsOldAndNewRecordsAndRefusesDamagedOnes) {
    test_support::TempDir folder;
    const std::string self = std::to_string(::getpid()) + " " + StartTimeOf(::getpid()) + " " + BootIdNow();
    struct Case {
        const char* name;
        std::string text;
        PatchOutcome::Kind kind;
        int code;
        bool named;    // the record names a process
        bool alive;    // ... that still runs
        const char* curDat = nullptr;  // what it says CurDatVersion was before the run
    } cases[] = {
        {"an older launcher's end", "1.0.0.2\n1.0.0.2_0.exe\nexited 0\n", PatchOutcome::kExited, 0, false, false},
        {"an older launcher's run", "1.0.0.2\n1.0.0.2_0.exe\nrunning 0\n", PatchOutcome::kUnknown, 0, false, false},
        {"a killed program", "1.0.0.2\n1.0.0.2_0.exe\nkilled 9\npid 1 1 x\n", PatchOutcome::kKilled, 9, true, false},
        {"a running program", "1.0.0.2\n1.0.0.2_0.exe\nrunning 0\npid " + self + "\n", PatchOutcome::kUnknown, 0, true,
         true},
        {"its id taken by a later process", "1.0.0.2\n1.0.0.2_0.exe\nrunning 0\npid " + std::to_string(::getpid()) +
         " 1 " + BootIdNow() + "\n", PatchOutcome::kUnknown, 0, true, false},
        {"a run before a restart", "1.0.0.2\n1.0.0.2_0.exe\nrunning 0\npid " + std::to_string(::getpid()) + " " +
         StartTimeOf(::getpid()) + " another-boot\n", PatchOutcome::kUnknown, 0, true, false},
        {"an older launcher's end nobody saw", "1.0.0.2\n1.0.0.2_0.exe\nunseen 0\npid 1 1 x\n", PatchOutcome::kUnknown, 0, true, false},
        {"a run about to start", "1.0.0.2\n1.0.0.2_0.exe\nrunning 0\ncurdat 1.0.0.1\n", PatchOutcome::kUnknown, 0, false,
         false, "1.0.0.1"},
        {"a run that ended", "1.0.0.2\n1.0.0.2_0.exe\nexited 3\npid 1 1 x\ncurdat \n", PatchOutcome::kExited, 3, true,
         false, ""},
        {"a path for a program", "1.0.0.2\n../play\nexited 0\n", PatchOutcome::kNoRecord, 0, false, false},
        {"cut short", "1.0.0.2\n1.0.0.2_0.exe\n", PatchOutcome::kNoRecord, 0, false, false},
        {"an unknown end", "1.0.0.2\n1.0.0.2_0.exe\nvanished 0\n", PatchOutcome::kNoRecord, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder / "patchrun.txt", std::ios::binary | std::ios::trunc) << c.text;
        const PatchOutcome run = RecordedPatchRun(folder.Path());
        EXPECT_EQ(run.kind, c.kind);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.pid > 0, c.named);
        EXPECT_EQ(RecordedProgramAlive(run), c.alive);
        EXPECT_EQ(run.curDatRecorded, c.curDat != nullptr);
        if (c.curDat) {
            EXPECT_EQ(run.curDatBefore, c.curDat);
        }
        if (c.kind != PatchOutcome::kNoRecord) {
            EXPECT_EQ(run.version, "1.0.0.2");
            EXPECT_EQ(run.program, "1.0.0.2_0.exe");
        }
    }
}

// A program that has ended is not running while its parent has yet to reap it.
TEST(PatchRunRecord, AnEndedProgramNotYetReapedHasEnded) {
    test_support::TempDir folder;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    const std::string start = StartTimeOf(child);
    std::ofstream(folder / "patchrun.txt", std::ios::binary | std::ios::trunc)
        << "1.0.0.2\n1.0.0.2_0.exe\nrunning 0\npid " << child << " " << start << " " << BootIdNow() << "\n";
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);  // ended, not reaped
    EXPECT_FALSE(RecordedProgramAlive(RecordedPatchRun(folder.Path())));
    ::waitpid(child, nullptr, 0);
}

// A run nobody saw end applied its patch only when it changed CurDatVersion, and to its version
// or past it: CurDatVersion left as it was (the run cut off, or a patchlog.ini already at or past
// the version before the run, copied from another install), a record that does not say what it
// was before (an older launcher's), or a version not reached are not known to be applied.
TEST(PatchRunRecord, AnUnseenRunAppliedOnlyWhenItChangedCurDatVersionToItsVersion) {
    test_support::TempDir folder;
    struct Case {
        const char* name;
        const char* before;  // the record's curdat line; null: none
        const char* now;     // CurDatVersion now; null: no patchlog.ini
        const char* version;
        bool applied;
    } cases[] = {
        {"written to the version", "curdat 1.0.0.1", "1.0.0.2", "1.0.0.2", true},
        {"written past it", "curdat 1.0.0.1", "1.0.0.3", "1.0.0.2", true},
        {"written where there was none", "curdat ", "1.0.0.2", "1.0.0.2", true},
        {"left as it was", "curdat 1.0.0.1", "1.0.0.1", "1.0.0.2", false},
        {"already past the version before the run", "curdat 1.0.0.9", "1.0.0.9", "1.0.0.2", false},
        {"its last number falling", "curdat 1.0.0.9", "1.0.0.9", "1.0.1.0", false},
        {"written short of the version", "curdat 1.0.0.1", "1.0.0.9", "1.0.1.0", false},
        {"an older launcher's record", nullptr, "1.0.0.2", "1.0.0.2", false},
        {"no patchlog.ini", "curdat 1.0.0.1", nullptr, "1.0.0.2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder / "patchrun.txt", std::ios::binary | std::ios::trunc)
            << c.version << "\n" << c.version << "_0.exe\nrunning 0\npid 1 1 x\n" << (c.before ? c.before : "")
            << (c.before ? "\n" : "");
        std::remove((folder / "patchlog.ini").c_str());
        if (c.now) std::ofstream(folder / "patchlog.ini", std::ios::binary) << "[VERVION]\r\nCurDatVersion=" << c.now << "\r\n";
        const PatchOutcome run = RecordedPatchRun(folder.Path());
        ASSERT_EQ(run.kind, PatchOutcome::kUnknown);
        EXPECT_EQ(UnseenRunApplied(folder.Path(), run), c.applied);
    }
}

// Versions compare number by number from the first, each number whole (not only the last, not
// as text); a number missing at the end counts as 0; what is no version reaches nothing.
TEST(PatchRunRecord, VersionsCompareWholeNumberByNumber) {
    struct Case {
        const char* installed;
        const char* version;
        bool reached;
    } cases[] = {
        {"1.0.0.2", "1.0.0.2", true},
        {"1.0.12", "1.0.9", true},          // 12 is past 9, though "12" < "9" as text
        {"1.0.9", "1.0.12", false},
        {"1.0.0.9", "1.0.1.0", false},      // the last number falls, an earlier one rises
        {"1.0.1.0", "1.0.0.9", true},
        {"2.0", "1.9.9", true},
        {"1.0.1.1", "1.0.1", true},         // more numbers
        {"1.0.1.0", "1.0.1", true},
        {"1.0.0.9.9", "1.0.1", false},
        {"1.0.1", "1.0.1.0", true},         // fewer numbers
        {"1.0.1", "1.0.1.1", false},
        {"1.0.010", "1.0.9", true},         // leading zeros
        {"1.0.99999999999999999999999", "1.0.2", true},  // past any machine number
        {"1.0.2", "1.0.99999999999999999999999", false},
        {"", "1.0.0.2", false},             // garbage
        {"1.0.x", "1.0.0.2", false},
        {"1..2", "1.0.0.2", false},
        {"1.0.0.", "1.0.0.2", false},
        {"1.0.0.2 ", "1.0.0.2", false},
        {"-1.0.0.2", "1.0.0.2", false},
        {"1.0.0.9", "1.0.0.2]", false},
        {"9", "1.0.7beta", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " against " + c.version);
        EXPECT_EQ(VersionReached(c.installed, c.version), c.reached);
    }
}

}  // namespace
