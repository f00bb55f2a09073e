#pragma once
// The download slot: fetches a patch program over HTTP (resuming a partial file), runs it,
// records the new version and starts the next check cycle.
#include <cstddef>
#include <string>

class CPlayDlg;

// Digits of the value with the separator between groups of `group` counted from the right
// (1234567 -> "1,234,567"). Returns the buffer, or null for a null buffer.
char* FormatByteCount(long long value, char* buffer, size_t size, int group, char separator);

// Thread procedure of the slot; `args` is "version address slot cycle".
int HttpDownloadThread(CPlayDlg* dlg, const std::string& args);
// Starts a slot thread with the dialog's slot arguments and keeps its handle.
void StartDownloadSlot(CPlayDlg* dlg);

// Runs a downloaded patch program and waits for it. Returns its exit code, or -1 when it could
// not be started; `killed` tells whether it was ended by a signal (its patch then stands half
// applied, whatever the code). The file is made executable for its owner first.
int RunPatchProgram(const std::string& path, bool* killed = nullptr);

// Runs the dialog's patch program: never beside another copy of it (it waits for that one to
// end, saying so), never once the launcher quits, and so that a quit asked for while it runs
// waits for it. Returns as RunPatchProgram, or kPatchNotRun when the launcher quit first.
constexpr int kPatchNotRun = -2;
int RunPatch(CPlayDlg* dlg, const std::string& path, bool* killed = nullptr);
// Waits while another process runs the program file; false when the launcher quits meanwhile.
bool WaitForOtherCopies(CPlayDlg* dlg, const std::string& path);

// SHA-256 of a file as lower-case hex; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path);

// The number after the last "." of a version text (of the whole text when it has none).
int VersionTail(const char* version);
