#pragma once
// Running a patch program so that its outcome is never lost. A small keeper process (a copy of
// the launcher that only starts the program, waits for it and writes down how it ended) stands
// between the launcher and the program, in a session of its own: a launcher that ends, or is
// killed with its whole process group or session, while the program works leaves the keeper
// behind, and the next launcher of the folder finds the program's
// outcome in the folder (patchrun.txt) instead of running the same patch again. While the
// program runs the keeper holds the folder's lock patchrun.lock.
#include <string>

struct PatchOutcome {
    enum Kind {
        kNoRecord,    // no run is recorded in the folder
        kUnknown,     // a run is recorded whose end nobody saw (its keeper was killed)
        kExited,      // the program exited with `code`
        kKilled,      // the program was ended by signal `code`
        kNotStarted,  // the program could not be started (`code` is the system's error number)
    };
    Kind kind = kNoRecord;
    int code = 0;
    std::string version;  // the version the program brings
    std::string program;  // its file name in the game folder
};

// Runs `program` (a file in the game folder, made executable for its owner first) in the game
// folder through a keeper and waits for it. The outcome stays recorded in the folder until
// ForgetPatchRun; kUnknown when no keeper could be started.
PatchOutcome RunKeptPatch(const std::string& folder, const std::string& program, const std::string& version);

// True while a patch program started through a keeper still runs in the folder.
bool PatchRunGoingOn(const std::string& folder);
// The recorded run of the folder (kNoRecord when none, or when the record cannot be read as one).
PatchOutcome RecordedPatchRun(const std::string& folder);
// Removes the record once its outcome has been recorded where it belongs (the installed version).
void ForgetPatchRun(const std::string& folder);
