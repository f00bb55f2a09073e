#pragma once
// Fatal-signal handling: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT the crashing process writes
// a dump file (signal, faulting address, backtrace, memory map) with plain write(2) calls and
// hands the crash over to a helper process that was made at installation. The helper runs the
// reporting step (packing, starting the report program) in a sound process of its own, tells
// the crashing process that it is done, and the crashing process then ends by its signal.
#include <cstdint>

// Bounded text sizes of the values the crashing process hands over.
constexpr int kCrashPathSize = 260;

// What the reporting step learns about a crash.
struct CrashInfo {
    int signal = 0;           // the signal number
    int code = 0;             // its si_code (how it was raised)
    uint64_t address = 0;     // the faulting address (si_addr)
    uint64_t ip = 0;          // the instruction pointer when the signal came
    int pid = 0;              // the crashed process
    int tid = 0;              // the crashed thread
    char dumpName[kCrashPathSize] = {};       // the dump as written (relative to the crashed
                                              // process's current folder); empty when none
    char reportProgram[kCrashPathSize] = {};  // the program the reporting step should start
    char closingLine[kCrashPathSize] = {};    // the report text's last line, in the player's
                                              // language; empty for the built-in one
};

// The reporting step; it runs in the helper process, whose current folder is the crashed
// process's current folder at the time of the crash.
using CrashReportFn = void (*)(const CrashInfo& info);

// Makes the helper process and installs the handlers, once per process (later calls only
// replace nothing and return the first result). Call it first thing in main, before any thread
// exists: the helper is a fork of the calling process. Returns false when the handlers could not
// be installed; without a helper (fork failed) the dump is still written.
bool InstallCrashHandler(CrashReportFn report);

// The name of the dump file the handler writes (bounded copy, cut to 259 bytes). When the name is
// taken by a file that is already there, the handler writes "<name without .dmp>_<pid>.dmp".
void SetCrashDumpName(const char* name);
// The program the reporting step is to start (bounded copy, cut to 259 bytes).
void SetCrashReportProgram(const char* path);

// The last line of the report text, in the player's language (bounded copy, cut to 259 bytes).
// The helper is made before the language texts are loaded, so the text travels with the crash.
void SetCrashClosingLine(const char* text);

// Name of a fatal signal ("SIGSEGV"), or "signal" for any other number.
const char* CrashSignalName(int signal);
