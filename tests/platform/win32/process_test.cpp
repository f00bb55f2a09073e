#include "platform/win32/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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

// A process runs a program file when the file is its program, or when it is a shell or script
// interpreter with the file as its script (the one the file's "#!" line names, started by the
// system for the file or by hand, or another one started by hand, its options and their values
// before the file). One that only names the file or holds it open does not run it. Another
// account's process, whose program and folder this account may not read, is judged by its
// command line: by the file's full path it runs it, by a path relative to its folder it may.
TEST(Process, RunningAFileIsBeingItOrInterpretingIt) {
    test_support::TempDir dir;
    // Another account reads the files by their paths.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string script = dir / "1.0.0.2_0.exe", binary = dir / "1.0.0.3_0.exe", python = dir / "1.0.0.4_0.exe";
    std::ofstream(script) << "#!/bin/sh\nwhile [ ! -e stop ]; do sleep 0.05; done\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
    std::ofstream(python) << "import os, time\nwhile not os.path.exists('stop'): time.sleep(0.05)\n";
    std::filesystem::copy_file("/bin/sleep", binary);
    auto real = [](const std::string& path) { return std::filesystem::canonical(path).string(); };
    const std::string shell = real("/bin/sh");
    const bool root = ::geteuid() == 0;
    const bool havePython = ::access("/usr/bin/python3", X_OK) == 0;
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::string file;  // the file asked about
        std::string exe;   // the process's program once it is under way
        bool runs;
        bool fromAnother = false;  // asked by another account (as root: none may read its program)
        bool unsure = false;       // it may run the file, as far as that account can tell
    } cases[] = {
        {"the script started", script, {}, script, shell, true},
        {"the script started by hand", "/bin/sh", {"-e", "1.0.0.2_0.exe"}, script, shell, true},
        {"the script started by hand under another shell", "/bin/bash", {"1.0.0.2_0.exe"}, script, real("/bin/bash"), true},
        {"options with values before the script", "/bin/bash", {"--rcfile", "x", "-o", "errexit", "+O", "nullglob", "1.0.0.2_0.exe"},
         script, real("/bin/bash"), true},
        {"an option with a value in a group", "/bin/sh", {"-eo", "nounset", "1.0.0.2_0.exe"}, script, shell, true},
        {"python's options with values", "/usr/bin/python3", {"-X", "utf8", "-W", "ignore", "-u", "1.0.0.4_0.exe"}, python,
         havePython ? real("/usr/bin/python3") : "", true},
        {"the program started", binary, {"30"}, binary, binary, true},
        {"tail -f on the script", "/usr/bin/tail", {"-f", "1.0.0.2_0.exe"}, script, real("/usr/bin/tail"), false},
        {"tail -f on the program", "/usr/bin/tail", {"-f", binary}, binary, real("/usr/bin/tail"), false},
        {"a shell that holds the script open", "/bin/sh",
         {"-c", "exec 3<\"$0\"; while :; do sleep 0.05; done", "1.0.0.2_0.exe"}, script, shell, false},
        {"another account's copy by its full path", "/bin/bash", {"-o", "errexit", script}, script, real("/bin/bash"), true, true},
        {"another account's copy by a path in its folder", "/bin/sh", {"1.0.0.2_0.exe"}, script, shell, true, true, true},
        {"another account's program by its full path", binary, {"30"}, binary, binary, true, true},
        {"another account's tail -f", "/usr/bin/tail", {"-f", script}, script, real("/usr/bin/tail"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exe.empty() || (c.fromAnother && !root)) continue;  // no python; no other account to ask as
        StartOptions start;
        start.workDir = dir.Path().c_str();
        start.detached = true;  // tail's output goes nowhere
        const int pid = StartProcess(c.program.c_str(), c.args, start);
        ASSERT_GT(pid, 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code gone;
        while (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", gone) != c.exe &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        auto ask = [&] {
            std::vector<int> unsure;
            const std::vector<int> running = ProcessesRunningFile(c.file, &unsure);
            return (std::find(running.begin(), running.end(), pid) != running.end() ? 1 : 0) +
                   (std::find(unsure.begin(), unsure.end(), pid) != unsure.end() ? 2 : 0);
        };
        int answer = 0;
        if (c.fromAnother) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) _exit(::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0 ? ask() : 10);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            answer = WEXITSTATUS(status);
        } else {
            answer = ask();
        }
        EXPECT_EQ(answer, (c.runs ? 1 : 0) + (c.unsure ? 2 : 0));
        EndProcess(pid);
        WaitProcess(pid, 10000);
    }
}
