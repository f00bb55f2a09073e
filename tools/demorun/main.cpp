// demorun: the head of scripts/demo's game.
//   demorun ENDS SESSION PROGRAM [ARGS...]
// Starts PROGRAM in a session of its own (whose id, its own process id, it writes to the file
// SESSION) and stays until every process the game started has ended: the programs that leave the
// session (a patch program and its keeper) and those whose parent ended first come to it, so
// that the demo lasts exactly as long as anything of its game runs. It appends how each one of
// them ended to the file ENDS, a line each: "exit CODE NAME" or "signal NUMBER NAME", NAME the
// program's name as the system shows it; the demo tells from it how its launcher and its game
// ended. Ends with 0, or 2 when it cannot start.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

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
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: demorun ENDS SESSION PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string ends = argv[1];
    if (::setsid() < 0 || ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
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
        ::execvp(argv[3], argv + 3);
        std::fprintf(stderr, "demorun: cannot start %s\n", argv[3]);
        ::_exit(127);
    }
    for (;;) {
        siginfo_t info{};
        // Looked at before it is reaped: its name can still be read.
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            break;  // no process of the game is left
        }
        const pid_t pid = info.si_pid;
        const std::string proc = "/proc/" + std::to_string(pid);
        std::string name = ReadFile(proc + "/comm");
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
