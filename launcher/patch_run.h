#pragma once
// Running a patch program so that its outcome is never taken for more than is known. Before the
// program starts, the launcher writes down the run in the game folder (patchrun.txt: the version,
// the program, and the program's process once it is made); it then waits for the program and
// writes down how it ended. A launcher that did not see the end (it was killed, or the system
// ended it) leaves the record to the next launcher of the folder: that one waits while the
// recorded program still runs, and then reads the outcome from what the program left, as after a
// program run by hand: the patch counts as applied once patchlog.ini's CurDatVersion has reached
// its version, and is offered again otherwise. The program runs in a session of its own and
// inherits no descriptor of the launcher's (its folder lock among them).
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
// True when the folder's patchlog.ini [VERVION] CurDatVersion has reached `version` (the number
// after the last "." of each, as for a program run by hand); false when it names none.
bool PatchInPlace(const std::string& folder, const std::string& version);
