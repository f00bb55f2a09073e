#include "platform/win32/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/win32/path.h"
#include "platform/win32/program_name.h"

extern char** environ;

namespace {

std::string ReadLink(const std::string& path) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string out(buf, static_cast<size_t>(n));
    const std::string deleted = " (deleted)";  // the file was replaced while the program runs
    if (out.size() > deleted.size() && out.compare(out.size() - deleted.size(), deleted.size(), deleted) == 0)
        out.resize(out.size() - deleted.size());
    return out;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(const char* s) {
    if (!*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

int StatusToCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::vector<ProcessEntry> ListProcesses(bool* ok) {
    std::vector<ProcessEntry> out;
    DIR* proc = ::opendir("/proc");
    if (ok) *ok = proc != nullptr;
    if (!proc) return out;
    while (dirent* e = ::readdir(proc)) {
        if (!AllDigits(e->d_name)) continue;
        ProcessEntry p;
        p.pid = std::atoi(e->d_name);
        std::string dir = std::string("/proc/") + e->d_name;
        p.exePath = ReadLink(dir + "/exe");
        if (!p.exePath.empty()) {
            p.exeName = BaseName(p.exePath);
        } else {
            // Another user's process: its first argument is all we may read.
            std::ifstream cmd(dir + "/cmdline", std::ios::binary);
            std::string argv0;
            std::getline(cmd, argv0, '\0');
            if (argv0.empty()) continue;  // kernel threads and processes that just ended
            p.exeName = BaseName(argv0);
        }
        out.push_back(std::move(p));
    }
    ::closedir(proc);
    return out;
}

int FindProcessByName(const char* name, bool* ok) {
    if (ok) *ok = false;
    if (!name) return 0;
    const std::string want = BaseName(NormalizeSeparators(ProgramFileName(name)));
    bool listed = false;
    std::vector<ProcessEntry> all = ListProcesses(&listed);
    if (ok) *ok = listed;
    for (const ProcessEntry& p : all)
        if (p.exeName == want) return p.pid;
    return 0;
}

bool EndProcess(int pid) { return pid > 0 && ::kill(pid, SIGKILL) == 0; }

int StartProcess(const char* program, const std::vector<std::string>& args, const StartOptions& options) {
    if (!program || !*program) return -1;
    std::string mapped = NormalizeSeparators(ProgramFileName(program));
    std::string path;
    bool viaPath = false;
    if (mapped.find('/') != std::string::npos) {
        path = ResolvePath(mapped);
    } else {
        std::string here = ResolvePath(std::string(options.workDir ? options.workDir : ".") + "/" + mapped);
        if (::access(here.c_str(), X_OK) == 0) {
            path = here;
        } else if (options.searchPath) {
            path = mapped;
            viaPath = true;
        } else {
            return -1;
        }
    }

    // The child changes folder before it starts the program: a relative path must not depend on that.
    if (options.workDir && !path.empty() && path[0] != '/' && !viaPath) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return -1;
        path = std::string(cwd) + "/" + path;
    }

    std::vector<std::string> argStore;
    argStore.reserve(args.size() + 1);
    argStore.push_back(mapped);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    int output = -1;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (options.detached) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // A log that cannot be opened leaves the child's output to /dev/null: it still starts.
        output = options.outputFile ? ::open(options.outputFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
        if (output >= 0 && output <= 2) {
            // Above the standard ones, which the child's 0 is made over before its 1 is.
            const int moved = ::fcntl(output, F_DUPFD_CLOEXEC, 3);
            ::close(output);
            output = moved;
        }
        if (output >= 0)
            posix_spawn_file_actions_adddup2(&actions, output, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // no handle is inherited
    if (options.workDir) posix_spawn_file_actions_addchdir_np(&actions, options.workDir);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int err = viaPath ? ::posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), environ)
                      : ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (output >= 0) ::close(output);
    return err == 0 ? static_cast<int>(pid) : -1;
}

WaitResult WaitProcess(int pid, uint32_t timeoutMs, int* exitCode, bool* killed) {
    if (exitCode) *exitCode = -1;
    if (killed) *killed = false;
    if (pid <= 0) return WaitResult::Failed;

    // Our own child: the exit code can be collected.
    auto tryReap = [&](bool& reaped) -> bool {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (exitCode) *exitCode = StatusToCode(status);
            if (killed) *killed = WIFSIGNALED(status);
            reaped = true;
            return true;
        }
        return r == 0;  // still running (true) or not our child (false)
    };

    bool reaped = false;
    bool isChild = tryReap(reaped);
    if (reaped) return WaitResult::Exited;

    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0 && errno == ESRCH) return isChild ? WaitResult::Failed : WaitResult::Exited;
    if (pidfd >= 0) {
        pollfd pfd{pidfd, POLLIN, 0};
        int r;
        do r = ::poll(&pfd, 1, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
        while (r < 0 && errno == EINTR);
        ::close(pidfd);
        if (r == 0) return WaitResult::TimedOut;
        if (r < 0) return WaitResult::Failed;
        if (isChild) {
            int status = 0;
            if (::waitpid(pid, &status, 0) == pid) {
                if (exitCode) *exitCode = StatusToCode(status);
                if (killed) *killed = WIFSIGNALED(status);
            }
        }
        return WaitResult::Exited;
    }

    // No process descriptors on this kernel: look every few milliseconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (isChild) {
            if (!tryReap(reaped)) return WaitResult::Failed;
            if (reaped) return WaitResult::Exited;
        } else if (::kill(pid, 0) != 0 && errno == ESRCH) {
            return WaitResult::Exited;
        }
        if (std::chrono::steady_clock::now() >= deadline) return WaitResult::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string ProgramPath() { return ReadLink("/proc/self/exe"); }

namespace {
// The file's interpreter as the system would start it for the file's first line "#!" (with
// "/usr/bin/env NAME", NAME found on PATH), resolved; empty when the file names none.
std::string ScriptInterpreter(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[256] = {};
    in.read(head, sizeof head - 1);
    std::string line(head, size_t(in.gcount()));
    if (line.compare(0, 2, "#!") != 0) return {};
    line = line.substr(2, line.find('\n') == std::string::npos ? std::string::npos : line.find('\n') - 2);
    std::vector<std::string> words;
    for (size_t at = 0; (at = line.find_first_not_of(" \t\r", at)) != std::string::npos;) {
        const size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    if (words.empty()) return {};
    std::string program = words[0];
    if (BaseName(program) == "env" && words.size() > 1) {
        program = words[1];
        if (program.find('/') == std::string::npos) {
            const char* path = std::getenv("PATH");
            const std::string dirs = path ? path : "";
            const std::string name = program;
            program.clear();
            for (size_t at = 0; at <= dirs.size() && program.empty();) {
                const size_t end = std::min(dirs.find(':', at), dirs.size());
                const std::string candidate = (end > at ? dirs.substr(at, end - at) : std::string(".")) + "/" + name;
                if (::access(candidate.c_str(), X_OK) == 0) program = candidate;
                at = end + 1;
            }
        }
    }
    char real[PATH_MAX];
    return !program.empty() && ::realpath(program.c_str(), real) ? std::string(real) : std::string();
}

// The kinds of programs that run the script named by their first argument that is no option:
// shells and script interpreters (a version in the name counts, as in python3.11). Programs that
// only show or change a file (tail, less, an editor) are none.
enum class Runner { kNone, kShell, kPython, kOther };

Runner ScriptRunner(const std::string& name) {
    static const char* const kShells[] = {"sh",  "bash", "dash", "ash",  "ksh",   "mksh",   "pdksh",
                                          "zsh", "csh",  "tcsh", "fish", "yash",  "rbash",  "busybox"};
    static const char* const kOthers[] = {"perl", "ruby", "tclsh", "wish", "lua", "php", "node"};
    const size_t end = name.find_last_not_of("0123456789.");
    const std::string bare = end == std::string::npos ? std::string() : name.substr(0, end + 1);
    for (const char* shell : kShells)
        if (bare == shell) return Runner::kShell;
    if (bare == "python") return Runner::kPython;
    for (const char* other : kOthers)
        if (bare == other) return Runner::kOther;
    return Runner::kNone;
}

// Whether the option `arg` of a runner takes the next argument as its value: a shell's -o and -O
// (and +o, +O, also at the end of a group such as -eo) and its --rcfile and --init-file,
// python's -W, -X, -m and -c (a value may also follow the letter in the same argument).
bool TakesValue(Runner runner, const std::string& arg) {
    if (arg.size() < 2) return false;
    if (arg[0] == '-' && arg[1] == '-') return runner == Runner::kShell && (arg == "--rcfile" || arg == "--init-file");
    const char* letters = runner == Runner::kShell ? "oO" : runner == Runner::kPython ? "WXmc" : "";
    for (size_t i = 1; i < arg.size(); ++i)
        if (std::strchr(letters, arg[i])) return i + 1 == arg.size();
    return false;
}

// The script a runner's command line names: its first argument that is no option nor an
// option's value; empty when it names none.
std::string ScriptArgument(Runner runner, const std::vector<std::string>& argv) {
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        if (arg == "--") return i + 1 < argv.size() ? argv[i + 1] : std::string();
        const bool option = arg.empty() || arg[0] == '-' || (runner == Runner::kShell && arg[0] == '+');
        if (!option) return arg;
        if (TakesValue(runner, arg)) ++i;
    }
    return {};
}

// A process's command line, argument by argument.
std::vector<std::string> CommandLine(const std::string& dir) {
    std::ifstream cmd(dir + "/cmdline", std::ios::binary);
    std::vector<std::string> argv;
    for (std::string arg; std::getline(cmd, arg, '\0');) argv.push_back(arg);
    return argv;
}

enum class Runs { kNo, kYes, kMaybe };

// Whether `name`, as a process whose folder is `cwd` (empty when the system does not tell it)
// names it, is the file `want`: a relative name in a folder not known may be.
Runs NamesFile(const std::string& name, const std::string& cwd, const std::string& want) {
    if (name.empty()) return Runs::kNo;
    if (name[0] != '/' && cwd.empty()) return BaseName(name) == BaseName(want) ? Runs::kMaybe : Runs::kNo;
    const std::string full = name[0] == '/' ? name : cwd + "/" + name;
    char resolved[PATH_MAX];
    return ::realpath(full.c_str(), resolved) && want == resolved ? Runs::kYes : Runs::kNo;
}
}  // namespace

std::vector<int> ProcessesRunningFile(const std::string& path, std::vector<int>* unsure) {
    std::vector<int> found;
    if (unsure) unsure->clear();
    char real[PATH_MAX];
    if (path.empty() || !::realpath(path.c_str(), real)) return found;
    const std::string want = real;
    const std::string interpreter = ScriptInterpreter(want);
    const int self = static_cast<int>(::getpid());
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* e = ::readdir(proc)) {
        if (!AllDigits(e->d_name) || std::atoi(e->d_name) == self) continue;
        const std::string dir = std::string("/proc/") + e->d_name;
        const std::string exe = ReadLink(dir + "/exe");
        Runs runs = exe == want ? Runs::kYes : Runs::kNo;
        // A program the system tells that is neither the file nor one that runs scripts runs
        // nothing of it.
        const bool runsScripts = exe.empty() || exe == interpreter || ScriptRunner(BaseName(exe)) != Runner::kNone;
        if (runs == Runs::kNo && runsScripts) {
            // Of another account's process the system tells neither the program nor the folder,
            // but the command line, which is judged as the program would read it.
            const std::vector<std::string> argv = CommandLine(dir);
            if (argv.empty()) continue;  // kernel threads and processes that just ended
            const std::string cwd = ReadLink(dir + "/cwd");
            Runner runner = ScriptRunner(BaseName(exe.empty() ? argv[0] : exe));
            const bool named = !interpreter.empty() &&
                               (exe.empty() ? NamesFile(argv[0], cwd, interpreter) == Runs::kYes : exe == interpreter);
            if (runner == Runner::kNone && named) runner = Runner::kOther;
            // Without its program told, the program itself started by its path.
            if (runner == Runner::kNone && exe.empty()) runs = NamesFile(argv[0], cwd, want);
            // A script runs as its interpreter, with the script's path as the first argument that
            // is no option nor an option's value (relative to the process's own folder when it
            // is not absolute): the one its "#!" names, or any shell or interpreter it was
            // handed to by hand.
            if (runner != Runner::kNone) runs = NamesFile(ScriptArgument(runner, argv), cwd, want);
        }
        if (runs == Runs::kNo) continue;
        found.push_back(std::atoi(e->d_name));
        if (runs == Runs::kMaybe && unsure) unsure->push_back(found.back());
    }
    ::closedir(proc);
    return found;
}
