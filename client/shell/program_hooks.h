#pragma once
// The hooks through which the lower layers (toolkit, focus, cursor, logs) call the screens and
// the main window above them. The program installs its own at start-up, and every hook is
// checked then: one left unset is a fault, and its name goes to kverror.txt.
#include <string>
#include <vector>

// Installs every hook whose owner exists: the main window's input routing (focused field,
// hover leave, wheel receiver), the multi-line edit's focus operations, the cursor's
// button-held flag and the chat output of the logs.
void InstallProgramHooks();
// Puts every hook that InstallProgramHooks set back to null (shutdown and tests).
void RemoveProgramHooks();

struct HookSeam {
    const char* name;        // "g_mainWindowHooks.wheelReceiver"
    bool installed;          // set right now
};
// Every hook the running program calls, with its state now.
std::vector<HookSeam> ProgramHookSeams();
// The names of the hooks that are unset.
std::vector<std::string> MissingProgramHooks();
// Writes "hook NAME is not installed" to kverror.txt for each missing hook; their count.
int ReportMissingProgramHooks();
