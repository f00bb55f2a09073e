#include "launcher/patch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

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

int RunKeeperIfAsked();
// The launcher's program started as a keeper does the keeper's work and nothing else, before
// anything of the program it was copied from starts (whatever program links the launcher).
[[maybe_unused]] const int g_keeperRun = RunKeeperIfAsked();

// ---- starting the keeper: after fork only calls that are safe in a copy of a threaded process ----

// Replaces the forked copy of the launcher with the keeper: the launcher's program run again as
// an image of its own named "patchkeeper" (a copy in memory), so that nothing that picks the
// launcher's processes by name, command or program file picks the keeper. Without that copy it
// runs the launcher's file under the keeper's name.
[[noreturn]] void ExecKeeper(char* const* argv, int lock) {
    if (lock >= 0) ::fcntl(lock, F_SETFD, 0);  // the keeper holds the run lock
    const int image = int(::syscall(SYS_memfd_create, "patchkeeper", unsigned(MFD_CLOEXEC)));
    const int self = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (image >= 0 && self >= 0) {
        ssize_t n;
        do n = ::sendfile(image, self, nullptr, 1 << 30);
        while (n > 0 || (n < 0 && errno == EINTR));
        if (n == 0) ::syscall(SYS_execveat, image, "", argv, environ, AT_EMPTY_PATH);
    }
    ::execve("/proc/self/exe", argv, environ);
    ::_exit(127);
}

// ---- the keeper ----

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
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

uint64_t SignalBits(const sigset_t& set) {
    uint64_t bits = 0;
    for (int sig = 1; sig < NSIG && sig <= 64; ++sig)
        if (sigismember(&set, sig) == 1) bits |= uint64_t(1) << (sig - 1);
    return bits;
}

void SignalSet(uint64_t bits, sigset_t* set) {
    sigemptyset(set);
    for (int sig = 1; sig < NSIG && sig <= 64; ++sig)
        if (bits & (uint64_t(1) << (sig - 1))) sigaddset(set, sig);
}

// Written beside the record and then put in its place: a reader sees the old record or the
// whole new one. False when the record could not be written whole.
bool WriteRecord(const std::string& folder, const std::string& text) {
    const std::string part = In(folder, kRecordPart);
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) return false;
    return ::rename(part.c_str(), In(folder, kRecord).c_str()) == 0;
}

std::string ProcessLine(int pid, uint64_t startTime, const std::string& boot) {
    return "pid " + std::to_string(pid) + " " + std::to_string(startTime) + " " + boot + "\n";
}

std::string EndLine(int status) {
    if (WIFSIGNALED(status)) return "killed " + std::to_string(WTERMSIG(status)) + "\n";
    if (WIFEXITED(status)) return "exited " + std::to_string(WEXITSTATUS(status)) + "\n";
    return "running 0\n";
}

// The start time of process `pid` (clock ticks after the boot), 0 when it does not exist.
uint64_t ProcessStartTime(int pid) {
    if (pid <= 0) return 0;
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "rb");
    if (!file) return 0;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    // The program's name in parentheses may hold blanks and parentheses: the fields go on after
    // the last ')'. The start time is the 22nd field, the 20th after the name.
    const char* at = std::strrchr(text, ')');
    if (!at) return 0;
    ++at;
    for (int field = 0; field < 19; ++field) {
        while (*at == ' ') ++at;
        while (*at && *at != ' ') ++at;
    }
    unsigned long long start = 0;
    return std::sscanf(at, " %llu", &start) == 1 ? uint64_t(start) : 0;
}

// The id of the system's current boot: a process recorded under another boot has ended.
std::string BootId() {
    FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "rb");
    if (!file) return "-";
    char text[64] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    std::string id = read ? text : "";
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return IsSafeFileName(id) && id.size() < 64 ? id : "-";
}


std::string Prefix(const PatchOutcome& run) { return run.version + "\n" + run.program + "\n"; }

// The program's process after its keeper was killed: this launcher took it over (it stands in
// for the keeper while a patch runs) and writes its end down as the keeper would have; one that
// went elsewhere is watched until it ends.
PatchOutcome TakeOverProgram(const std::string& folder, const PatchOutcome& run) {
    WriteLauncherLogF("The keeper of %s ended before it: the launcher watches the program\n", run.program.c_str());
    int status = 0;
    pid_t r;
    do r = ::waitpid(run.pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == run.pid) {
        WriteRecord(folder, Prefix(run) + EndLine(status) + ProcessLine(run.pid, run.startTime, run.boot));
        return RecordedPatchRun(folder);
    }
    while (RecordedProgramAlive(run)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RecordUnseenEnd(folder, run);
    return RecordedPatchRun(folder);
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
    // A record that says "running" until the keeper writes the end: a keeper killed before it
    // could leaves the version and the program known.
    if (!WriteRecord(folder, Prefix(outcome) + "running 0\n")) {
        WriteLauncherLogF("Cannot write %s/%s: %s\n", folder.c_str(), kRecord, std::strerror(errno));
        return outcome;
    }
    CFolderLock runLock(In(folder, kRunLock));
    std::string error;
    if (runLock.TryTake(&error) != CFolderLock::kTaken)
        WriteLauncherLogF("The patch run goes unlocked: %s\n", error.empty() ? "the lock is held" : error.c_str());
    char signals[40];
    std::snprintf(signals, sizeof signals, "%llx %llx", (unsigned long long)SignalBits(g_startIgnored),
                  (unsigned long long)SignalBits(g_startMask));
    const std::string ignored(signals, std::strchr(signals, ' ')), mask(std::strchr(signals, ' ') + 1);
    std::vector<std::string> words{"patchkeeper", kPatchKeeperArg,
                                   folder,        program,
                                   version,       std::to_string(runLock.Descriptor()),
                                   ignored,       mask};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // While the program runs the launcher stands behind its keeper: a keeper killed alone leaves
    // the program to this launcher, which can then still see how it ends.
    const bool takesOver = ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
    const pid_t keeper = ::fork();
    if (keeper == 0) ExecKeeper(argv.data(), runLock.Descriptor());
    // The keeper holds the run lock from here; this copy of its descriptor goes.
    runLock.Release();
    if (keeper < 0) {
        WriteLauncherLogF("Cannot start the patch program's keeper: %s\n", std::strerror(errno));
        if (takesOver) ::prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
        ForgetPatchRun(folder);
        return outcome;
    }
    WaitProcess(int(keeper), 0xFFFFFFFFu);
    PatchOutcome recorded = RecordedPatchRun(folder);
    if (recorded.kind == PatchOutcome::kUnknown && recorded.pid > 0) recorded = TakeOverProgram(folder, recorded);
    if (takesOver) ::prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
    if (recorded.kind == PatchOutcome::kNoRecord) return outcome;
    return recorded;
}

bool RecordedOnThisBoot(const PatchOutcome& run) { return run.pid > 0 && run.boot == BootId(); }

bool RecordedProgramAlive(const PatchOutcome& run) {
    return run.startTime != 0 && RecordedOnThisBoot(run) && ProcessStartTime(run.pid) == run.startTime;
}

bool PatchRunGoingOn(const std::string& folder) {
    if (CFolderLock::HeldByAnyone(In(folder, kRunLock))) return true;
    const PatchOutcome run = RecordedPatchRun(folder);
    return run.kind == PatchOutcome::kUnknown && RecordedProgramAlive(run);
}

PatchOutcome RecordedPatchRun(const std::string& folder) {
    PatchOutcome outcome;
    FILE* file = std::fopen(In(folder, kRecord).c_str(), "rb");
    if (!file) return outcome;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    char* lines[4] = {};
    char* at = text;
    for (int i = 0; i < 4; ++i) {
        char* end = std::strchr(at, '\n');
        if (!end) {
            if (i < 3) return outcome;
            break;  // a record of an older launcher names no process
        }
        *end = 0;
        lines[i] = at;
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
                 {"nostart", PatchOutcome::kNotStarted},
                 {"unseen", PatchOutcome::kEndedUnseen}};
    for (const auto& k : kinds)
        if (std::strcmp(kind, k.word) == 0) outcome.kind = k.kind;
    if (outcome.kind == PatchOutcome::kNoRecord) return outcome;
    outcome.code = code;
    outcome.version = lines[0];
    outcome.program = lines[1];
    int pid = 0;
    unsigned long long start = 0;
    char boot[64] = {};
    if (lines[3] && std::sscanf(lines[3], "pid %d %llu %63s", &pid, &start, boot) == 3 && pid > 0) {
        outcome.pid = pid;
        outcome.startTime = start;
        outcome.boot = boot;
    }
    return outcome;
}

void ForgetPatchRun(const std::string& folder) { std::remove(In(folder, kRecord).c_str()); }

void RecordUnseenEnd(const std::string& folder, const PatchOutcome& run) {
    WriteRecord(folder, Prefix(run) + "unseen 0\n" + ProcessLine(run.pid, run.startTime, run.boot));
}

int RunPatchKeeper(int argc, char** argv) {
    if (argc != 8 || std::strcmp(argv[1], kPatchKeeperArg) != 0) return 2;
    const std::string folder = argv[2], program = argv[3], version = argv[4];
    char* end = nullptr;
    const long lock = std::strtol(argv[5], &end, 10);
    if (*end || lock < -1 || lock > 65535 || !IsSafeFileName(program) || !IsSafeFileName(version)) return 2;
    sigset_t ignoredAtStart, maskAtStart;
    SignalSet(std::strtoull(argv[6], nullptr, 16), &ignoredAtStart);
    SignalSet(std::strtoull(argv[7], nullptr, 16), &maskAtStart);
    ::prctl(PR_SET_NAME, "patchkeeper", 0, 0, 0);
    // The keeper leaves the launcher's process group and session at once: a kill of the whole
    // job (a shell's `kill -9 %1`, a session ending its group) ends the launcher but not the one
    // who writes down how the program ended, so that no launcher runs the program again.
    ::setsid();
    // The requests that end the launcher do not end its keeper either: it stays to see the end.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT}) ::sigaction(sig, &ignore, nullptr);
    CloseInherited(int(lock));
    const std::string path = In(folder, program.c_str());
    const std::string prefix = version + "\n" + program + "\n";
    const std::string boot = BootId();
    // `report` carries the system's error when the program cannot be started; `go` lets the
    // program start once its process is recorded: a program runs only when a launcher can know
    // it did.
    int report[2] = {-1, -1}, go[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) {
        WriteRecord(folder, prefix + "nostart " + std::to_string(errno) + "\n");
        ::_exit(0);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        ssize_t n;
        do n = ::read(go[0], &byte, 1);
        while (n < 0 && errno == EINTR);
        // The keeper went before its go: the program never ran, and a signal says it was cut off.
        if (n != 1) ::kill(::getpid(), SIGKILL);
        // The program gets the signals as the launcher got them when it started (a hang-up
        // ignored under nohup stays ignored), and a session of its own: the terminal that
        // started the launcher can neither interrupt it (Ctrl-C) nor hang it up half way.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig == SIGKILL || sig == SIGSTOP) continue;
            struct sigaction start;
            std::memset(&start, 0, sizeof start);
            start.sa_handler = sigismember(&ignoredAtStart, sig) == 1 ? SIG_IGN : SIG_DFL;
            sigemptyset(&start.sa_mask);
            ::sigaction(sig, &start, nullptr);
        }
        ::sigprocmask(SIG_SETMASK, &maskAtStart, nullptr);
        ::setsid();
        int error = 0;
        if (::chdir(folder.c_str()) != 0) error = errno;
        if (error == 0) {
            char* const args[] = {const_cast<char*>(path.c_str()), nullptr};
            ::execve(path.c_str(), args, environ);
            error = errno;
        }
        WriteAll(report[1], reinterpret_cast<const char*>(&error), sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    ::close(go[0]);
    if (child < 0) {
        WriteRecord(folder, prefix + "nostart " + std::to_string(errno) + "\n");
        ::_exit(0);
    }
    const std::string process = ProcessLine(child, ProcessStartTime(child), boot);
    WriteRecord(folder, prefix + "running 0\n" + process);
    WriteAll(go[1], "g", 1);
    ::close(go[1]);
    int startError = 0;
    {
        int error = 0;
        ssize_t n;
        do n = ::read(report[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
        if (n == ssize_t(sizeof error)) startError = error;
    }
    int status = 0;
    pid_t r;
    do r = ::waitpid(child, &status, 0);
    while (r < 0 && errno == EINTR);
    if (startError != 0) WriteRecord(folder, prefix + "nostart " + std::to_string(startError) + "\n");
    else if (r == child) WriteRecord(folder, prefix + EndLine(status) + process);
    ::_exit(0);
}

namespace {
int RunKeeperIfAsked() {
    FILE* file = std::fopen("/proc/self/cmdline", "rb");
    if (!file) return 0;
    std::string command;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && command.size() < 65536) command.append(buffer, n);
    std::fclose(file);
    std::vector<std::string> words;
    for (size_t at = 0; at < command.size();) {
        const size_t end = command.find('\0', at);
        words.push_back(command.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? command.size() : end + 1;
    }
    if (words.size() < 2 || words[1] != kPatchKeeperArg) return 0;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::_exit(RunPatchKeeper(int(words.size()), argv.data()));
}
}  // namespace
