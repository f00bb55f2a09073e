#pragma once
// Game files that are there but cannot be read: a cut or garbled data pack, a pack entry that
// does not unpack, a picture that is no picture of its kind. Each is named in kverror.txt once
// per run, however often the windows and the map worker try it again; what can be drawn is
// still drawn.

// "<file>: <why>" to kverror.txt, the first time `file` is reported. Safe on any thread.
void ReportDamagedFile(const char* file, const char* why);
// Whether `file` has been reported in this run.
bool IsReportedDamaged(const char* file);
