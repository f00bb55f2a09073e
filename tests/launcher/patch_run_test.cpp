// The record of a patch run as a later launcher reads it: records of older launchers (three
// lines), records that name the program's process, and damaged ones; whether the named process
// still runs; and whether what a program left says its patch is in place.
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

TEST(PatchRunRecord, CurDatVersionSaysWhetherAPatchIsInPlace) {
    test_support::TempDir folder;
    struct Case {
        const char* patchlog;  // null: no patchlog.ini
        const char* version;
        bool inPlace;
    } cases[] = {{nullptr, "1.0.0.2", false},
                 {"[VERVION]\r\n", "1.0.0.2", false},
                 {"[VERVION]\r\nCurDatVersion=1.0.0.1\r\n", "1.0.0.2", false},
                 {"[VERVION]\r\nCurDatVersion=1.0.0.2\r\n", "1.0.0.2", true},
                 {"[VERVION]\r\nCurDatVersion=1.0.12\r\n", "1.0.9", true},
                 {"[VERVION]\r\nCurDatVersion=1.0.9\r\n", "1.0.12", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patchlog ? c.patchlog : "none");
        std::remove((folder / "patchlog.ini").c_str());
        if (c.patchlog) std::ofstream(folder / "patchlog.ini", std::ios::binary) << c.patchlog;
        EXPECT_EQ(PatchInPlace(folder.Path(), c.version), c.inPlace);
    }
}

}  // namespace
