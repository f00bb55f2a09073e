// demorun: the head of scripts/demo's game.
//   demorun ENDS SESSION PROGRAM [ARGS...]
// Starts PROGRAM in the current folder (the game folder) in a session of its own (whose id, its
// own process id, it writes to the file SESSION), and lasts while the game runs: the folder's
// launcher `play`, its client `tovarin` (its crash helper included), and the patch program that
// the folder's patchrun.txt names while it runs. What the game leaves to whoever adopts it, a
// browser a link opened for the player among them, comes to this process while it lasts (so that
// a patch program that outlives its launcher is still the game's), and is left to the system
// when the game has ended. It appends how each of its children ended to the file ENDS, a line
// each: "exit CODE NAME" or "signal NUMBER NAME", NAME the program's name as the system shows it;
// the demo tells from it how its launcher and its game ended. No program of the game inherits a
// descriptor of this one's but the standard three: the demo's lock stays with the demo and this
// process. Ends with 0, or 2 when it cannot start.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "launcher/patch_run.h"

namespace {
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A word fit for the end of a line: no blanks or control bytes, and something.
std::string Word(std::string text) {
    if (text.size() > 200) text.resize(200);
    for (char& c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127) c = '_';
    return text.empty() ? "-" : text;
}

std::string Resolved(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// The program file a process runs, or nothing once it has begun to end.
std::string ProgramOf(int pid) {
    char link[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), link, sizeof link - 1);
    return n > 0 ? std::string(link, size_t(n)) : std::string();
}

// True while a process of the game runs among this process's descendants.
bool GameRuns(const std::string& folder) {
    const std::string play = Resolved(folder + "/play"), client = Resolved(folder + "/tovarin");
    const PatchOutcome run = RecordedPatchRun(folder);
    const int patch = run.kind == PatchOutcome::kUnknown && RecordedProgramAlive(run) ? run.pid : 0;
    std::map<int, int> parents;
    DIR* proc = ::opendir("/proc");
    if (!proc) return true;
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (*end || pid <= 0) continue;
        const std::string stat = ReadFile("/proc/" + std::string(e->d_name) + "/stat");
        const size_t close = stat.rfind(')');
        char state = 0;
        int parent = 0;
        if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2)
            continue;
        // A child of this process that is ending, or has ended and is not reaped, is waited for:
        // how it ended is yet to be written down. Its program can no longer be read once it has
        // begun to end.
        if (parent == ::getpid() && (state == 'Z' || !ProgramOf(int(pid)).size())) {
            ::closedir(proc);
            return true;
        }
        if (state != 'Z') parents[int(pid)] = parent;
    }
    ::closedir(proc);
    std::vector<int> tree{int(::getpid())};
    for (size_t at = 0; at < tree.size(); ++at)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[at]) tree.push_back(pid);
    for (size_t at = 1; at < tree.size(); ++at) {
        if (tree[at] == patch) return true;
        const std::string exe = ProgramOf(tree[at]);
        if (!exe.empty() && (exe == play || exe == client)) return true;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: demorun ENDS SESSION PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string ends = argv[1];
    const std::string folder = Resolved(".");
    if (folder.empty() || ::setsid() < 0 || ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
        std::perror("demorun");
        return 2;
    }
    {
        std::ofstream session(argv[2], std::ios::trunc);
        session << ::getpid() << "\n";
        if (!session.flush()) {
            std::fprintf(stderr, "demorun: cannot write %s\n", argv[2]);
            return 2;
        }
    }
    // The terminal's requests do not reach this session; a request to end this watcher alone
    // leaves the game to it.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    const pid_t first = ::fork();
    if (first < 0) {
        std::perror("demorun");
        return 2;
    }
    if (first == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        if (::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
            for (int fd = 3; fd < 65536; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::execvp(argv[3], argv + 3);
        std::fprintf(stderr, "demorun: cannot start %s\n", argv[3]);
        ::_exit(127);
    }
    // Every end of a child is a moment at which the game may have ended: the last of its
    // processes is this one's child once its parents have gone. Every child that has ended by
    // then is written down before that is asked: a game that crashed ends a moment before its
    // crash helper, which only then becomes this one's child, and a game that has ended but is
    // not reaped yet no longer counts as running.
    bool block = true;
    for (;;) {
        siginfo_t info{};
        // Looked at before it is reaped: its name can still be read.
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) != 0) {
            if (errno == EINTR) continue;
            break;  // no process of the game is left
        }
        const pid_t pid = info.si_pid;
        if (pid == 0) {  // nothing more has ended for now
            if (!GameRuns(folder)) break;
            block = true;
            continue;
        }
        block = false;
        std::string name = ReadFile("/proc/" + std::to_string(pid) + "/comm");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::string how;
        if (WIFSIGNALED(status)) how = "signal " + std::to_string(WTERMSIG(status));
        else how = "exit " + std::to_string(WEXITSTATUS(status));
        std::ofstream(ends, std::ios::app) << how << " " << Word(name) << "\n";
    }
    return 0;
}
