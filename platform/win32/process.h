#pragma once
// Other programs: finding a running one by name, ending it, starting one with an argument
// vector (never through a shell) and waiting for it with a bound.
// Program names may be given in their Windows form ("play.exe"); they go through ProgramFileName.
#include <cstdint>
#include <string>
#include <vector>

struct ProcessEntry {
    int pid = 0;
    std::string exeName;  // file name of the running program, e.g. "play"
    std::string exePath;  // its full path when the system tells it, else empty
};

// A snapshot of the running processes; `ok` false when the process list cannot be read.
std::vector<ProcessEntry> ListProcesses(bool* ok = nullptr);

// The id of the first running process whose program file name equals ProgramFileName(name)
// exactly (letter case counts), or 0 when none runs. `ok` as above.
int FindProcessByName(const char* name, bool* ok = nullptr);

// Ends the process at once, as a hard termination does. True when the signal was delivered.
bool EndProcess(int pid);

struct StartOptions {
    const char* workDir = nullptr;  // folder the program starts in; nullptr: the current one
    bool searchPath = false;        // a bare name is also looked for on PATH (for system tools)
    // The child's 0, 1 and 2 are /dev/null, not this process's: what it starts (a browser that
    // outlives it, say) holds nothing of the terminal or pipe this process was started with.
    bool detached = false;
    // With `detached`: 1 and 2 append to this file (created when missing) in place of /dev/null,
    // so that what the child says stays in a log of the program's.
    const char* outputFile = nullptr;
};

// Starts `program` (its name mapped by ProgramFileName and looked up by ResolvePath; a bare name
// means the current folder) with argv = { program, args... }. The child gets no descriptor but
// 0, 1 and 2 (this process's, or /dev/null when `detached`), and default signal handling. Returns its id, or -1 when it could not be started.
int StartProcess(const char* program, const std::vector<std::string>& args, const StartOptions& options = {});

enum class WaitResult { Exited, TimedOut, Failed };

// Waits up to `timeoutMs` for the process to end. For a child of this process the exit code
// (or 128 + signal number) goes to `exitCode` and the child is reaped; for another process the
// code is unknown (-1). `killed` tells whether a child ended by a signal rather than by exiting
// itself (an exit code of 137 may be either).
WaitResult WaitProcess(int pid, uint32_t timeoutMs, int* exitCode = nullptr, bool* killed = nullptr);

// Full path of this program's own file; empty when the system does not tell it.
std::string ProgramPath();

// The ids of the other processes that run the program file `path`: as their program, or as the
// script that an interpreter runs (the interpreter that the file's first line "#!" names, or any
// shell or script interpreter, with the file as its first argument that is neither an option nor
// the value of one, as in `bash -o errexit FILE`). A process that only names the file (an editor,
// `tail -f`, `less`) does not run it. Empty when none does (or the file does not exist). Another
// account's process, whose program and folder the system does not tell, is judged by its command
// line; one that names a file of this name relative to its folder may run it: it counts, and
// `unsure` (when given) gets the ids of such processes.
std::vector<int> ProcessesRunningFile(const std::string& path, std::vector<int>* unsure = nullptr);
