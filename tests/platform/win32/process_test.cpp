#include "platform/win32/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

TEST(Process, StartsWithAnArgumentVectorAndCollectsTheExitCode) {
    // Blanks and shell characters in an argument reach the program as one argument.
    int pid = StartProcess("/bin/sh", {"-c", "[ \"$0\" = 'a b;c $(x)' ] && exit 7; exit 1", "a b;c $(x)"});
    ASSERT_GT(pid, 0);
    int code = 0;
    EXPECT_EQ(WaitProcess(pid, 10000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 7);
}

TEST(Process, TheChildInheritsNoDescriptors) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);  // without close-on-exec
    std::string probe = "[ -e /proc/self/fd/" + std::to_string(fds[0]) + " ] && exit 1; exit 0";
    int pid = StartProcess("/bin/sh", {"-c", probe});
    ASSERT_GT(pid, 0);
    int code = -1;
    EXPECT_EQ(WaitProcess(pid, 10000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 0);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(Process, FindsEndsAndWaitsForAProgramByItsWindowsName) {
    test_support::TempDir dir;
    // A copy of `sleep` under the launcher's file name, started from its folder.
    std::filesystem::copy_file("/bin/sleep", dir / "play");
    int pid = StartProcess("play.exe", {"30"}, StartOptions{dir.Path().c_str(), false});
    ASSERT_GT(pid, 0);

    bool ok = false;
    bool listed = false;
    for (const ProcessEntry& p : ListProcesses(&ok))
        if (p.pid == pid) {
            listed = true;
            EXPECT_EQ(p.exeName, "play");
            EXPECT_EQ(p.exePath, dir / "play");
        }
    EXPECT_TRUE(ok);
    EXPECT_TRUE(listed);
    EXPECT_NE(FindProcessByName("play.exe", &ok), 0);
    EXPECT_EQ(FindProcessByName("PLAY"), 0);  // a running file name must match exactly

    EXPECT_EQ(WaitProcess(pid, 30), WaitResult::TimedOut);

    // A relative start folder: the program is still found from here.
    test_support::ScopedCurrentDir cd(std::filesystem::path(dir.Path()).parent_path().string());
    std::string relative = std::filesystem::path(dir.Path()).filename().string();
    int second = StartProcess("play.exe", {"0"}, StartOptions{relative.c_str(), false});
    ASSERT_GT(second, 0);
    int secondCode = -1;
    EXPECT_EQ(WaitProcess(second, 10000, &secondCode), WaitResult::Exited);
    EXPECT_EQ(secondCode, 0);
    EXPECT_TRUE(EndProcess(pid));
    int code = 0;
    EXPECT_EQ(WaitProcess(pid, 10000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 128 + 9);
}

TEST(Process, MissingProgramsAreNotStarted) {
    test_support::TempDir dir;
    EXPECT_EQ(StartProcess("tovarin.exe", {"ran"}, StartOptions{dir.Path().c_str(), false}), -1);
    EXPECT_EQ(StartProcess((dir / "nothing").c_str(), {}), -1);
    EXPECT_EQ(StartProcess("", {}), -1);
    EXPECT_FALSE(ProgramPath().empty());
}
