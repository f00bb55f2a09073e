#pragma once
// Running a patch program so that its outcome is never taken for more than is known. Before the
// program starts, the launcher writes down the run in the game folder (patchrun.txt: the version,
// the program, what patchlog.ini's CurDatVersion said just before it, and the program's process
// once it is made); it then waits for the program and writes down how it ended. A launcher that
// did not see the end (it was killed, or the system ended it) leaves the record to the next
// launcher of the folder: that one waits while the recorded program still runs, and then reads
// the outcome from what the program left: the patch counts as applied when CurDatVersion changed
// during the run and reached its version, and is offered again otherwise. The program runs in a
// session of its own, inherits no descriptor of the launcher's (its folder lock among them) and
// none of the terminal the launcher was started from: it reads nothing, and what it writes goes
// to the launcher's log.
#include <cstdint>
#include <string>

struct PatchOutcome {
    enum Kind {
        kNoRecord,    // no run is recorded in the folder
        kUnknown,     // a run is recorded whose end no launcher saw
        kExited,      // the program exited with `code`
        kKilled,      // the program was ended by signal `code`
        kNotStarted,  // the program could not be started (`code` is the system's error number)
    };
    Kind kind = kNoRecord;
    int code = 0;
    std::string version;  // the version the program brings
    std::string program;  // its file name in the game folder
    // The program's process once it was started: its id, its start time (clock ticks after the
    // system's start) and the system's boot id, which together tell it from a later process
    // with the same id, before or after a restart.
    int pid = 0;
    uint64_t startTime = 0;
    std::string boot;
    // What patchlog.ini [VERVION] CurDatVersion said as the program started (empty when it named
    // none); `curDatRecorded` false when the record does not tell (a record of an older launcher).
    bool curDatRecorded = false;
    std::string curDatBefore;
};

// Runs `program` (a file in the game folder, made executable for its owner first) in the game
// folder and waits for it. The outcome stays recorded in the folder until ForgetPatchRun;
// kUnknown when the run could not be recorded (the program is then not run).
PatchOutcome RunPatchProgram(const std::string& folder, const std::string& program, const std::string& version);

// True while the process of a recorded run is alive (the same process that was started).
bool RecordedProgramAlive(const PatchOutcome& run);
// The recorded run of the folder (kNoRecord when none, or when the record cannot be read as one).
PatchOutcome RecordedPatchRun(const std::string& folder);
// Removes the record once its outcome has been recorded where it belongs (the installed version).
void ForgetPatchRun(const std::string& folder);
// What the folder's patchlog.ini [VERVION] CurDatVersion says; empty when it names none.
std::string CurDatVersion(const std::string& folder);
// True when the recorded run whose end nobody saw put its version in place: CurDatVersion
// changed while it ran and has reached its version. False when that is not known (the record
// does not say what CurDatVersion said before the run).
bool UnseenRunApplied(const std::string& folder, const PatchOutcome& run);
// True when `installed` is at or past `version`, both versions of numbers separated by "."
// compared number by number from the first (a number missing at the end counts as 0). False
// when either is no such version.
bool VersionReached(const std::string& installed, const std::string& version);
