#include "platform/crash/crash_handler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// How long the crashing process waits for the helper to finish the report.
constexpr int kHelperWaitMs = 60000;
constexpr int kBacktraceDepth = 64;

CrashReportFn g_report = nullptr;
int g_helperSocket = -1;
char g_dumpName[kCrashPathSize];
char g_reportProgram[kCrashPathSize];
char g_closingLine[kCrashPathSize];
// The thread that is handling a crash (0 while none): a second crashing thread waits, a fault
// inside the handler ends the process at once.
std::atomic<int> g_crashThread{0};
std::atomic<bool> g_installed{false};
bool g_installResult = false;
// The handlers run on this stack so that a stack overflow can still be reported.
alignas(16) char g_altStack[256 * 1024];
// Filled by the handler; static because the handler runs once and must not use much stack.
CrashInfo g_info;

void CopyBounded(char* dst, size_t size, const char* src) {
    size_t i = 0;
    if (src != nullptr) {
        for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    }
    dst[i] = '\0';
}

// --- Async-signal-safe output: only write(2) and hand-made number formatting. ---

void WriteAll(int fd, const char* data, size_t len) {
    while (len > 0) {
        ssize_t n = write(fd, data, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        len -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, strlen(text)); }

void WriteDecimal(int fd, long long value) {
    char buf[24];
    int pos = sizeof buf;
    bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        buf[--pos] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) buf[--pos] = '-';
    WriteAll(fd, buf + pos, sizeof buf - pos);
}

// Always 16 upper-case hex digits.
void WriteHex16(int fd, uint64_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    char buf[16];
    for (int i = 15; i >= 0; --i) {
        buf[i] = kDigits[value & 0xF];
        value >>= 4;
    }
    WriteAll(fd, buf, sizeof buf);
}

// Opens the dump file under its set name; when a file of that name is already there (another
// crash of the same minute), under "<stem>_<pid>.dmp" so that neither dump overwrites the other.
int OpenDumpFile(char* name, int pid) {
    CopyBounded(name, kCrashPathSize, g_dumpName);
    if (name[0] == '\0') return -1;
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;

    size_t len = strlen(name);
    if (len >= 4 && name[len - 4] == '.' && (name[len - 3] | 0x20) == 'd' && (name[len - 2] | 0x20) == 'm' &&
        (name[len - 1] | 0x20) == 'p') {
        len -= 4;
    }
    char digits[16];
    int pos = sizeof digits;
    unsigned v = static_cast<unsigned>(pid);
    do {
        digits[--pos] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    size_t need = 1 + (sizeof digits - pos) + 4;
    if (len + need + 1 > kCrashPathSize) len = kCrashPathSize - need - 1;
    char* p = name + len;
    *p++ = '_';
    for (int i = pos; i < static_cast<int>(sizeof digits); ++i) *p++ = digits[i];
    memcpy(p, ".dmp", 5);
    return open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void WriteDump(CrashInfo& info) {
    int fd = OpenDumpFile(info.dumpName, info.pid);
    if (fd < 0) {
        info.dumpName[0] = '\0';
        return;
    }
    WriteText(fd, "Crash dump\nSignal: ");
    WriteDecimal(fd, info.signal);
    WriteText(fd, " (");
    WriteText(fd, CrashSignalName(info.signal));
    WriteText(fd, ")\nCode: ");
    WriteDecimal(fd, info.code);
    WriteText(fd, "\nAddress: ");
    WriteHex16(fd, info.address);
    WriteText(fd, "\nInstruction: ");
    WriteHex16(fd, info.ip);
    WriteText(fd, "\nProcess: ");
    WriteDecimal(fd, info.pid);
    WriteText(fd, "\nThread: ");
    WriteDecimal(fd, info.tid);
    WriteText(fd, "\n\nBacktrace:\n");
    void* frames[kBacktraceDepth];
    int depth = backtrace(frames, kBacktraceDepth);
    backtrace_symbols_fd(frames, depth, fd);
    WriteText(fd, "\nMemory map:\n");
    int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buf[4096];
        for (;;) {
            ssize_t n = read(maps, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            WriteAll(fd, buf, static_cast<size_t>(n));
        }
        close(maps);
    }
    close(fd);
}

// Ends the process by the signal itself, so that the parent sees a crash (and a core file is
// written where the system is set up for that).
[[noreturn]] void EndBySignal(int sig, int tid) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    syscall(SYS_tgkill, getpid(), tid, sig);
    _exit(128 + sig);
}

// Hands the crash to the helper and waits until it has finished, or gone, or the wait is over.
void HandOver(const CrashInfo& info) {
    int sock = g_helperSocket;
    if (sock < 0) return;
    ssize_t sent;
    do {
        sent = send(sock, &info, sizeof info, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof info)) return;
    int waited = 0;
    while (waited < kHelperWaitMs) {
        struct pollfd p = {sock, POLLIN, 0};
        int r = poll(&p, 1, 1000);
        if (r < 0 && errno == EINTR) continue;
        if (r != 0) return;  // the answer, the helper's end, or an error: stop waiting
        waited += 1000;
    }
}

void OnFatalSignal(int sig, siginfo_t* si, void* context) {
    int saved = errno;
    int tid = static_cast<int>(syscall(SYS_gettid));
    int expected = 0;
    if (!g_crashThread.compare_exchange_strong(expected, tid)) {
        if (expected == tid) EndBySignal(sig, tid);
        // Another thread is reporting; the process ends when it is done.
        for (;;) pause();
    }
    CrashInfo& info = g_info;
    info.signal = sig;
    info.code = si != nullptr ? si->si_code : 0;
    info.address = si != nullptr ? reinterpret_cast<uint64_t>(si->si_addr) : 0;
    info.ip = 0;
#if defined(__x86_64__)
    if (context != nullptr) {
        info.ip = static_cast<uint64_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    }
#endif
    info.pid = getpid();
    info.tid = tid;
    CopyBounded(info.reportProgram, sizeof info.reportProgram, g_reportProgram);
    CopyBounded(info.closingLine, sizeof info.closingLine, g_closingLine);
    WriteDump(info);
    HandOver(info);
    errno = saved;
    EndBySignal(sig, tid);
}

// The helper: waits for a crash of its parent, runs the reporting step in the crashed process's
// current folder, answers and ends. The parent's end closing (a normal exit) ends it too.
[[noreturn]] void HelperMain(int sock, int parent) {
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    // Hold nothing of the parent's open files (lock files among them) beyond the standard ones.
    if (sock > 3) close_range(3, static_cast<unsigned>(sock - 1), 0);
    close_range(static_cast<unsigned>(sock + 1), ~0U, 0);
    prctl(PR_SET_NAME, "crash-helper", 0, 0, 0);

    static CrashInfo info;
    for (;;) {
        ssize_t n = recv(sock, &info, sizeof info, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(0);
        if (n != static_cast<ssize_t>(sizeof info) || info.pid != parent) continue;
        info.dumpName[sizeof info.dumpName - 1] = '\0';
        info.reportProgram[sizeof info.reportProgram - 1] = '\0';
        info.closingLine[sizeof info.closingLine - 1] = '\0';
        char cwd[64];
        snprintf(cwd, sizeof cwd, "/proc/%d/cwd", parent);
        if (chdir(cwd) != 0) {
            // The crashed process's folder cannot be reached: report from where we are.
        }
        if (g_report != nullptr) g_report(info);
        char done = 1;
        send(sock, &done, 1, MSG_NOSIGNAL);
        _exit(0);
    }
}

}  // namespace

const char* CrashSignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

void SetCrashDumpName(const char* name) { CopyBounded(g_dumpName, sizeof g_dumpName, name); }

void SetCrashReportProgram(const char* path) { CopyBounded(g_reportProgram, sizeof g_reportProgram, path); }

void SetCrashClosingLine(const char* text) { CopyBounded(g_closingLine, sizeof g_closingLine, text); }

bool InstallCrashHandler(CrashReportFn report) {
    if (g_installed.exchange(true)) return g_installResult;
    g_report = report;

    // The first backtrace loads the unwinder; doing it here keeps that out of the handler.
    void* frames[2];
    backtrace(frames, 2);

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) == 0) {
        int parent = getpid();
        pid_t child = fork();
        if (child == 0) {
            close(pair[0]);
            HelperMain(pair[1], parent);
        }
        close(pair[1]);
        if (child > 0) {
            g_helperSocket = pair[0];
        } else {
            close(pair[0]);
        }
    }

    stack_t ss;
    memset(&ss, 0, sizeof ss);
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);

    bool ok = true;
    for (int sig : kFatalSignals) {
        struct sigaction sa;
        memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = OnFatalSignal;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        if (sigaction(sig, &sa, nullptr) != 0) ok = false;
    }
    g_installResult = ok;
    return ok;
}
