#include "launcher/patch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/common.h"
#include "launcher/folder_lock.h"
#include "platform/win32/process.h"

extern char** environ;

namespace {
const char kRecord[] = "patchrun.txt";
const char kRecordPart[] = "patchrun.tmp";
const char kRunLock[] = "patchrun.lock";

std::string In(const std::string& folder, const char* name) { return folder + "/" + name; }

// The signals the launcher was started with ignoring, and its signal mask then: read before
// main, before the launcher sets its own.
sigset_t g_startIgnored;
sigset_t g_startMask;
[[maybe_unused]] const bool g_startSignalsRead = [] {
    sigemptyset(&g_startIgnored);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action;
        if (sig != SIGKILL && sig != SIGSTOP && ::sigaction(sig, nullptr, &action) == 0 &&
            action.sa_handler == SIG_IGN)
            sigaddset(&g_startIgnored, sig);
    }
    sigemptyset(&g_startMask);
    ::sigprocmask(SIG_SETMASK, nullptr, &g_startMask);
    return true;
}();

// ---- the keeper: after fork only calls that are safe in a copy of a threaded process ----

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= size_t(n);
    }
}

// Appends the decimal digits of a non-negative number.
size_t AppendNumber(char* out, size_t at, size_t size, int value) {
    char digits[16];
    int n = 0;
    unsigned v = value < 0 ? 0u : unsigned(value);
    do digits[n++] = char('0' + v % 10);
    while ((v /= 10) > 0 && n < 16);
    while (n > 0 && at + 1 < size) out[at++] = digits[--n];
    return at;
}

size_t AppendText(char* out, size_t at, size_t size, const char* text) {
    while (*text && at + 1 < size) out[at++] = *text++;
    return at;
}

// Closes every descriptor the launcher had (its display connection, its folder lock) but the
// standard ones and `keep`: the keeper must not hold them beyond the launcher's end.
void CloseInherited(int keep) {
    bool closed = true;
    if (keep > 3) closed = ::syscall(SYS_close_range, 3u, unsigned(keep - 1), 0u) == 0;
    closed = closed && ::syscall(SYS_close_range, unsigned(keep < 3 ? 3 : keep + 1), ~0u, 0u) == 0;
    if (closed) return;
    for (int fd = 3; fd < 65536; ++fd)
        if (fd != keep) ::close(fd);
}

struct KeeperPlan {
    const char* folder;
    const char* program;  // full path
    const char* prefix;   // the record's first two lines
    const char* recordPart;
    const char* record;
    int lock;
};

[[noreturn]] void RunKeeper(const KeeperPlan& plan) {
    // The keeper leaves the launcher's process group and session at once: a kill of the whole
    // job (a shell's `kill -9 %1`, a session ending its group) ends the launcher but not the one
    // who writes down how the program ended, so that no launcher runs the program again.
    ::setsid();
    // The requests that end the launcher do not end its keeper either: it stays to see the end.
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) ::sigaction(sig, &ignore, nullptr);
    CloseInherited(plan.lock);
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // The program gets the signals as the launcher got them when it started (a hang-up
        // ignored under nohup stays ignored), and a session of its own: the terminal that
        // started the launcher can neither interrupt it (Ctrl-C) nor hang it up half way.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig == SIGKILL || sig == SIGSTOP) continue;
            struct sigaction start;
            std::memset(&start, 0, sizeof start);
            start.sa_handler = sigismember(&g_startIgnored, sig) == 1 ? SIG_IGN : SIG_DFL;
            sigemptyset(&start.sa_mask);
            ::sigaction(sig, &start, nullptr);
        }
        ::sigprocmask(SIG_SETMASK, &g_startMask, nullptr);
        ::setsid();
        int error = 0;
        if (::chdir(plan.folder) != 0) error = errno;
        if (error == 0) {
            char* const argv[] = {const_cast<char*>(plan.program), nullptr};
            ::execve(plan.program, argv, environ);
            error = errno;
        }
        if (report[1] >= 0) WriteAll(report[1], reinterpret_cast<const char*>(&error), sizeof error);
        ::_exit(127);
    }
    if (report[1] >= 0) ::close(report[1]);
    char record[512];
    size_t at = AppendText(record, 0, sizeof record, plan.prefix);
    int startError = child < 0 ? errno : 0;
    if (child > 0 && report[0] >= 0) {
        int error = 0;
        ssize_t n;
        do n = ::read(report[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
        if (n == ssize_t(sizeof error)) startError = error;
    }
    if (startError != 0 || child < 0) {
        at = AppendText(record, at, sizeof record, "nostart ");
        at = AppendNumber(record, at, sizeof record, startError);
    }
    if (child > 0) {
        int status = 0;
        pid_t r;
        do r = ::waitpid(child, &status, 0);
        while (r < 0 && errno == EINTR);
        if (startError == 0 && r == child && WIFSIGNALED(status)) {
            at = AppendText(record, at, sizeof record, "killed ");
            at = AppendNumber(record, at, sizeof record, WTERMSIG(status));
        } else if (startError == 0 && r == child && WIFEXITED(status)) {
            at = AppendText(record, at, sizeof record, "exited ");
            at = AppendNumber(record, at, sizeof record, WEXITSTATUS(status));
        } else if (startError == 0) {
            at = AppendText(record, at, sizeof record, "running 0");
        }
    }
    at = AppendText(record, at, sizeof record, "\n");
    // Written beside the record and then put in its place: a reader sees the old record or the
    // whole new one.
    const int fd = ::open(plan.recordPart, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteAll(fd, record, at);
        ::fsync(fd);
        ::close(fd);
        ::rename(plan.recordPart, plan.record);
    }
    ::_exit(0);
}

bool WriteRecord(const std::string& folder, const std::string& text) {
    const std::string part = In(folder, kRecordPart);
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) return false;
    return std::rename(part.c_str(), In(folder, kRecord).c_str()) == 0;
}
}  // namespace

PatchOutcome RunKeptPatch(const std::string& folder, const std::string& program, const std::string& version) {
    PatchOutcome outcome;
    outcome.kind = PatchOutcome::kUnknown;
    outcome.version = version;
    outcome.program = program;
    if (!IsSafeFileName(program) || !IsSafeFileName(version)) return outcome;
    const std::string path = In(folder, program.c_str());
    ::chmod(path.c_str(), 0700);
    const std::string prefix = version + "\n" + program + "\n";
    // A record that says "running" until the keeper writes the end: a keeper killed before it
    // could leaves the version and the program known.
    if (!WriteRecord(folder, prefix + "running 0\n")) {
        WriteLauncherLogF("Cannot write %s/%s: %s\n", folder.c_str(), kRecord, std::strerror(errno));
        return outcome;
    }
    CFolderLock runLock(In(folder, kRunLock));
    std::string error;
    if (runLock.TryTake(&error) != CFolderLock::kTaken)
        WriteLauncherLogF("The patch run goes unlocked: %s\n", error.empty() ? "the lock is held" : error.c_str());
    const std::string part = In(folder, kRecordPart), record = In(folder, kRecord);
    const KeeperPlan plan{folder.c_str(), path.c_str(), prefix.c_str(), part.c_str(), record.c_str(),
                          runLock.Descriptor()};
    const pid_t keeper = ::fork();
    if (keeper == 0) RunKeeper(plan);
    // The keeper holds the run lock from here; this copy of its descriptor goes.
    runLock.Release();
    if (keeper < 0) {
        WriteLauncherLogF("Cannot start the patch program's keeper: %s\n", std::strerror(errno));
        ForgetPatchRun(folder);
        return outcome;
    }
    WaitProcess(int(keeper), 0xFFFFFFFFu);
    PatchOutcome recorded = RecordedPatchRun(folder);
    if (recorded.kind == PatchOutcome::kNoRecord) return outcome;
    return recorded;
}

bool PatchRunGoingOn(const std::string& folder) { return CFolderLock::HeldByAnyone(In(folder, kRunLock)); }

PatchOutcome RecordedPatchRun(const std::string& folder) {
    PatchOutcome outcome;
    FILE* file = std::fopen(In(folder, kRecord).c_str(), "rb");
    if (!file) return outcome;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    char* lines[3] = {};
    char* at = text;
    for (char*& line : lines) {
        char* end = std::strchr(at, '\n');
        if (!end) return outcome;
        *end = 0;
        line = at;
        at = end + 1;
    }
    if (!IsSafeFileName(lines[0]) || !IsSafeFileName(lines[1])) return outcome;
    char kind[16] = {};
    int code = 0;
    if (std::sscanf(lines[2], "%15s %d", kind, &code) != 2 || code < 0 || code > 100000) return outcome;
    const struct {
        const char* word;
        PatchOutcome::Kind kind;
    } kinds[] = {{"running", PatchOutcome::kUnknown},
                 {"exited", PatchOutcome::kExited},
                 {"killed", PatchOutcome::kKilled},
                 {"nostart", PatchOutcome::kNotStarted}};
    for (const auto& k : kinds)
        if (std::strcmp(kind, k.word) == 0) outcome.kind = k.kind;
    if (outcome.kind == PatchOutcome::kNoRecord) return outcome;
    outcome.code = code;
    outcome.version = lines[0];
    outcome.program = lines[1];
    return outcome;
}

void ForgetPatchRun(const std::string& folder) { std::remove(In(folder, kRecord).c_str()); }
