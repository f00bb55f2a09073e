// Test program for the crash handler.
//
//   crasher [--dump=NAME] [--program=PATH] [--chdir=DIR] --crash=segv|bus|fpe|ill|abrt|none
//   crasher --client [--wall=SECONDS] --crash=...
//
// Installs the handler with a reporting step that writes what it was handed to "handover.txt"
// in the crashed process's current folder, then crashes. --chdir moves to DIR after the
// installation, as the client moves to its own folder.
// With --client it starts as the client does instead: the crash reporter with the report
// program in the current folder, then the program's own folder made current. --wall sets the
// wall clock (calendar seconds) first.
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/shell/crash_reporter.h"
#include "platform/crash/crash_handler.h"
#include "platform/win32/clock.h"
#include "platform/win32/process.h"

namespace {

void WriteHandover(const CrashInfo& info) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = '\0';
    FILE* f = std::fopen("handover.txt", "w");
    if (f == nullptr) return;
    std::fprintf(f, "signal=%d\ncode=%d\naddress=%016llx\npid=%d\ntid=%d\ndump=%s\nprogram=%s\ncwd=%s\n", info.signal,
                 info.code, static_cast<unsigned long long>(info.address), info.pid, info.tid, info.dumpName,
                 info.reportProgram, cwd);
    std::fclose(f);
}

const char* Option(int argc, char** argv, const char* name) {
    size_t len = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, len) == 0 && argv[i][len] == '=') return argv[i] + len + 1;
    }
    return nullptr;
}

[[noreturn]] void Crash(const std::string& how) {
    if (how == "segv") {
        // A store to a small, never mapped address (not null: that would be caught earlier).
        volatile uintptr_t where = 16;
        *reinterpret_cast<volatile int*>(where) = 1;
    } else if (how == "bus") {
        // Touching a mapped page past the end of an empty file.
        FILE* f = std::tmpfile();
        void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(f), 0);
        if (page != MAP_FAILED) *static_cast<volatile char*>(page) = 1;
        raise(SIGBUS);
    } else if (how == "fpe") {
        raise(SIGFPE);
    } else if (how == "ill") {
        __builtin_trap();
    } else if (how == "abrt") {
        std::abort();
    }
    std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    // A test crash leaves no core file behind.
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);

    bool client = false;
    for (int i = 1; i < argc; ++i) client = client || std::strcmp(argv[i], "--client") == 0;
    if (client) {
        if (const char* wall = Option(argc, argv, "--wall")) {
            int64_t seconds = std::strtoll(wall, nullptr, 10);
            clock_facade::SetWallSource([seconds] { return seconds; });
        }
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) return 2;
        CCrashReporter::Instance()->SetReportProgram((std::string(cwd) + "\\BugReport.exe").c_str());
        std::string program = ProgramPath();
        if (chdir(program.substr(0, program.rfind('/')).c_str()) != 0) return 2;
    } else if (!InstallCrashHandler(WriteHandover)) {
        return 2;
    }
    if (const char* dump = Option(argc, argv, "--dump")) SetCrashDumpName(dump);
    if (const char* program = Option(argc, argv, "--program")) SetCrashReportProgram(program);
    if (const char* dir = Option(argc, argv, "--chdir")) {
        if (chdir(dir) != 0) return 2;
    }
    const char* how = Option(argc, argv, "--crash");
    if (how == nullptr || std::strcmp(how, "none") == 0) return 0;
    Crash(how);
}
