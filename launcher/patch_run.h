#pragma once
// Running a patch program so that its outcome is never lost. A small keeper process stands
// between the launcher and the program: it starts the program, waits for it and writes down how
// it ended (patchrun.txt in the game folder). The keeper is the launcher's own program run as a
// separate image named "patchkeeper", in a session of its own: a launcher that ends, or is
// killed with its process group or session, or together with every process named like it,
// leaves the keeper behind, and the next launcher of the folder finds the program's outcome in
// the folder instead of running the same patch again. A keeper killed alone leaves the program
// to the launcher that started it, which takes the orphan over and writes its end down itself.
// While the program runs the keeper holds the folder's lock patchrun.lock, and the record names
// the program's process, so that a launcher can tell it still runs when nothing watches it.
#include <cstdint>
#include <string>

struct PatchOutcome {
    enum Kind {
        kNoRecord,    // no run is recorded in the folder
        kUnknown,     // a run is recorded whose end nobody saw (its keeper was killed)
        kExited,      // the program exited with `code`
        kKilled,      // the program was ended by signal `code`
        kNotStarted,  // the program could not be started (`code` is the system's error number)
        kEndedUnseen, // the program was seen running after its keepers were gone, and then ended:
                      // it was not cut off, but how it ended is not known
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
// folder through a keeper and waits for it. The outcome stays recorded in the folder until
// ForgetPatchRun; kUnknown when no keeper could be started.
PatchOutcome RunKeptPatch(const std::string& folder, const std::string& program, const std::string& version);

// True while a patch program started through a keeper still runs in the folder, watched or not.
bool PatchRunGoingOn(const std::string& folder);
// True while the process of a recorded run is alive (the same process that was started).
bool RecordedProgramAlive(const PatchOutcome& run);
// True when the run's program was started on the system's current boot (not before a restart).
bool RecordedOnThisBoot(const PatchOutcome& run);
// The recorded run of the folder (kNoRecord when none, or when the record cannot be read as one).
PatchOutcome RecordedPatchRun(const std::string& folder);
// Removes the record once its outcome has been recorded where it belongs (the installed version).
void ForgetPatchRun(const std::string& folder);
// Records that the program of a run whose keepers were gone was seen to end (kEndedUnseen).
void RecordUnseenEnd(const std::string& folder, const PatchOutcome& run);

// The launcher's program started as a keeper: the first argument is this word.
constexpr const char kPatchKeeperArg[] = "--patch-keeper";
// The keeper's work; returns its exit code.
int RunPatchKeeper(int argc, char** argv);
