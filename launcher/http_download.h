#pragma once
// The download slot: fetches a patch program over HTTP (resuming a partial file), runs it,
// records the new version and starts the next check cycle.
#include <cstddef>
#include <string>

class CLauncherState;
struct PatchOutcome;

// Digits of the value with the separator between groups of `group` counted from the right
// (1234567 -> "1,234,567"). Returns the buffer, or null for a null buffer.
char* FormatByteCount(long long value, char* buffer, size_t size, int group, char separator);

// Thread procedure of the slot; `args` is "version address slot cycle".
int HttpDownloadThread(CLauncherState& state, const std::string& args);
// Starts a slot thread with the dialog's slot arguments and keeps its handle.
void StartDownloadSlot(CLauncherState& state);

// Runs the dialog's patch program (its run recorded in the folder, so that a later launcher can
// settle it whatever becomes of this one): never beside another copy of it (it waits for that
// one to end, saying so), never once the launcher quits, and so that a quit asked for while it
// runs waits for it. False when the launcher quit first and nothing ran.
bool RunPatch(CLauncherState& state, const std::string& version, const std::string& path, PatchOutcome* outcome);
// The message a run that did not apply its patch shows; empty when the patch applied.
std::string PatchFailure(const PatchOutcome& outcome);
// The log line of a run's end.
void LogPatchOutcome(const PatchOutcome& outcome, const std::string& path);
// Stores `version` as the installed one (patch.ini [Net] DatVersion) once its program ran to a
// good end. A patch.ini that cannot be written is a failure the player is told of (status line,
// box, log): false, and the cycle stops. The run's record then stays in the folder, so that no
// launcher runs that program again; the first launcher that can write the file stores the
// version from it.
bool StoreInstalledVersion(CLauncherState& state, const std::string& version);
// Waits while another process runs the program file; false when the launcher quits meanwhile.
bool WaitForOtherCopies(CLauncherState& state, const std::string& path);

// SHA-256 of a file as lower-case hex; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path);
