#include "launcher/patch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/common.h"
#include "platform/win32/profile.h"

extern char** environ;

namespace {
const char kRecord[] = "patchrun.txt";
const char kRecordPart[] = "patchrun.tmp";

std::string In(const std::string& folder, const char* name) { return folder + "/" + name; }

// The signals the launcher was started with ignoring, and its signal mask then: read before
// main, before the launcher sets its own. The patch program gets them back.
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

// The start time of process `pid` (clock ticks after the boot), 0 when it does not exist or has
// ended.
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
    // An ended process that its parent has not reaped yet (a zombie) has ended all the same.
    char state = 0;
    if (std::sscanf(at, " %c", &state) != 1 || state == 'Z' || state == 'X') return 0;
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

std::string Prefix(const std::string& version, const std::string& program) { return version + "\n" + program + "\n"; }

// The record's line of what CurDatVersion said before the run (an ini value holds no line feed).
std::string CurDatLine(const std::string& before) { return "curdat " + before + "\n"; }

// A descriptor moved to 3 or above (close-on-exec), so that the program's copy can put it in
// place of 0, 1 or 2 whatever of those the launcher was started without. -1 when it cannot be.
int AboveStandard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

// The forked copy of the launcher becomes the patch program. Only calls that are safe in a copy
// of a threaded process: everything it needs was made before the fork.
[[noreturn]] void BecomeProgram(const char* folder, const char* path, int go, int report, int input, int output) {
    char byte = 0;
    ssize_t n;
    do n = ::read(go, &byte, 1);
    while (n < 0 && errno == EINTR);
    // The launcher went before the go, or could not write the program's process down: the
    // program does not run.
    if (n != 1) ::_exit(127);
    // The program gets the signals as the launcher got them when it started (a hang-up ignored
    // under nohup stays ignored), and a session of its own: the terminal that started the
    // launcher can neither interrupt it (Ctrl-C) nor hang it up half way, and a kill of the
    // launcher's process group leaves it at its work.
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
    // Nothing of the terminal the launcher was started from: a program (or a daemon it leaves)
    // that held it would hold whoever reads the launcher's output, and could read the player's
    // keys. It reads nothing, and writes into the launcher's log.
    if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0) ::_exit(127);
    // Nothing of the launcher's stays open in the program or what it leaves running: not its
    // folder lock, its display connection or its log.
    if (::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
        for (int fd = 3; fd < 65536; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    int error = 0;
    if (::chdir(folder) != 0) error = errno;
    if (error == 0) {
        char* const args[] = {const_cast<char*>(path), nullptr};
        ::execve(path, args, environ);
        error = errno;
    }
    WriteAll(report, reinterpret_cast<const char*>(&error), sizeof error);
    ::_exit(127);
}
}  // namespace

PatchOutcome RunPatchProgram(const std::string& folder, const std::string& program, const std::string& version) {
    PatchOutcome outcome;
    outcome.kind = PatchOutcome::kUnknown;
    outcome.version = version;
    outcome.program = program;
    if (!IsSafeFileName(program) || !IsSafeFileName(version)) return outcome;
    const std::string path = In(folder, program.c_str());
    ::chmod(path.c_str(), 0700);
    const std::string prefix = Prefix(version, program);
    // What CurDatVersion says before the program can change it: a later launcher that did not
    // see the end tells from it whether the program wrote its version.
    const std::string curDat = CurDatLine(CurDatVersion(folder));
    // The run is written down before the program can start: a launcher that ends before it has
    // seen the end leaves the version and the program known to the next one.
    if (!WriteRecord(folder, prefix + "running 0\n" + curDat)) {
        WriteLauncherLogF("Cannot write %s/%s: %s\n", folder.c_str(), kRecord, std::strerror(errno));
        return outcome;
    }
    // `report` carries the system's error when the program cannot be started; `go` lets the
    // program start once its process is recorded.
    int report[2] = {-1, -1}, go[2] = {-1, -1};
    // The program's standard descriptors: nothing to read, and the launcher's log to write to.
    const int input = AboveStandard(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int output = AboveStandard(::open(In(folder, "log.txt").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (output < 0) output = AboveStandard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    auto closeStandard = [&] {
        for (int fd : {input, output})
            if (fd >= 0) ::close(fd);
    };
    if (input < 0 || output < 0 || ::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) {
        const int error = errno;
        for (int fd : {report[0], report[1]})
            if (fd >= 0) ::close(fd);
        closeStandard();
        WriteLauncherLogF("Cannot start %s: %s\n", path.c_str(), std::strerror(error));
        ForgetPatchRun(folder);
        return outcome;
    }
    const std::string boot = BootId();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        ::close(report[0]);
        BecomeProgram(folder.c_str(), path.c_str(), go[0], report[1], input, output);
    }
    ::close(report[1]);
    ::close(go[0]);
    closeStandard();
    if (child < 0) {
        // No process for the program now (the system's limit, say): it did not run, and the
        // next try may start it.
        WriteLauncherLogF("Cannot start %s: %s\n", path.c_str(), std::strerror(errno));
        ::close(report[0]);
        ::close(go[1]);
        ForgetPatchRun(folder);
        return outcome;
    }
    const std::string process = ProcessLine(child, ProcessStartTime(child), boot);
    const bool recorded = WriteRecord(folder, prefix + "running 0\n" + process + curDat);
    // A program whose process could not be written down is not run: no launcher could tell
    // whether it still runs.
    if (recorded) WriteAll(go[1], "g", 1);
    ::close(go[1]);
    int startError = 0;
    {
        int error = 0;
        ssize_t n;
        do n = ::read(report[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
        if (n == ssize_t(sizeof error)) startError = error;
    }
    ::close(report[0]);
    int status = 0;
    pid_t r;
    do r = ::waitpid(child, &status, 0);
    while (r < 0 && errno == EINTR);
    if (!recorded) {
        ForgetPatchRun(folder);
        return outcome;
    }
    // The end is written down for a launcher that starts after this one ended before it could
    // store the outcome; this launcher goes by what it saw.
    if (startError != 0) {
        outcome.kind = PatchOutcome::kNotStarted;
        outcome.code = startError;
        WriteRecord(folder, prefix + "nostart " + std::to_string(startError) + "\n" + curDat);
    } else if (r == child && (WIFEXITED(status) || WIFSIGNALED(status))) {
        outcome.kind = WIFEXITED(status) ? PatchOutcome::kExited : PatchOutcome::kKilled;
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
        WriteRecord(folder, prefix + EndLine(status) + process + curDat);
    }
    return outcome;
}

bool RecordedProgramAlive(const PatchOutcome& run) {
    return run.pid > 0 && run.startTime != 0 && run.boot == BootId() && ProcessStartTime(run.pid) == run.startTime;
}

PatchOutcome RecordedPatchRun(const std::string& folder) {
    PatchOutcome outcome;
    FILE* file = std::fopen(In(folder, kRecord).c_str(), "rb");
    if (!file) return outcome;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    // The version, the program and how the run ended, then lines that name the program's process
    // and what CurDatVersion said before it (records of older launchers have fewer). Each line
    // ends in a line feed: a record cut short is none.
    std::vector<char*> lines;
    for (char* at = text; lines.size() < 8;) {
        char* end = std::strchr(at, '\n');
        if (!end) break;
        *end = 0;
        lines.push_back(at);
        at = end + 1;
    }
    if (lines.size() < 3 || !IsSafeFileName(lines[0]) || !IsSafeFileName(lines[1])) return outcome;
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
                 // an older launcher's word for an end that nothing watched
                 {"unseen", PatchOutcome::kUnknown}};
    for (const auto& k : kinds)
        if (std::strcmp(kind, k.word) == 0) outcome.kind = k.kind;
    if (outcome.kind == PatchOutcome::kNoRecord) return outcome;
    outcome.code = code;
    outcome.version = lines[0];
    outcome.program = lines[1];
    for (size_t i = 3; i < lines.size(); ++i) {
        int pid = 0;
        unsigned long long start = 0;
        char boot[64] = {};
        if (std::sscanf(lines[i], "pid %d %llu %63s", &pid, &start, boot) == 3 && pid > 0) {
            outcome.pid = pid;
            outcome.startTime = start;
            outcome.boot = boot;
        } else if (std::strncmp(lines[i], "curdat ", 7) == 0) {
            outcome.curDatRecorded = true;
            outcome.curDatBefore = lines[i] + 7;
        }
    }
    return outcome;
}

void ForgetPatchRun(const std::string& folder) { std::remove(In(folder, kRecord).c_str()); }

std::string CurDatVersion(const std::string& folder) {
    char installed[40];
    GetPrivateProfileString("VERVION", "CurDatVersion", "", installed, sizeof installed, In(folder, "patchlog.ini").c_str());
    return installed;
}

bool UnseenRunApplied(const std::string& folder, const PatchOutcome& run) {
    if (!run.curDatRecorded) return false;
    const std::string now = CurDatVersion(folder);
    return now != run.curDatBefore && VersionReached(now, run.version);
}

namespace {
// The numbers of a version ("1.0.12": 1, 0 and 12) as their digits without leading zeros, so
// that numbers of any length compare; false when the text is no version.
bool VersionNumbers(const std::string& text, std::vector<std::string>* numbers) {
    numbers->clear();
    size_t at = 0;
    for (;;) {
        const size_t dot = text.find('.', at);
        const std::string number = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
        const size_t first = number.find_first_not_of('0');
        numbers->push_back(first == std::string::npos ? "" : number.substr(first));
        if (dot == std::string::npos) return true;
        at = dot + 1;
    }
}
}  // namespace

bool VersionReached(const std::string& installed, const std::string& version) {
    std::vector<std::string> have, want;
    if (!VersionNumbers(installed, &have) || !VersionNumbers(version, &want)) return false;
    for (size_t i = 0; i < std::max(have.size(), want.size()); ++i) {
        const std::string a = i < have.size() ? have[i] : "", b = i < want.size() ? want[i] : "";
        if (a.size() != b.size()) return a.size() > b.size();
        if (a != b) return a > b;
    }
    return true;
}
