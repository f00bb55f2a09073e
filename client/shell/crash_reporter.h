#pragma once
// The crash reporter. When the client dies of a fatal signal, the signal handler writes a dump
// and the reporting step (run in the crash helper process, in the client's current folder):
// saves the tail of record.txt to crash_record.txt, packs that and the dump into the cabinet
// "<data version>_<MMDDhhmm>.cab", removes the loose files, removes record.txt unless the
// developer mode is on, and starts the report program BugReport with a description whose first
// line names the folder and the cabinet. Then the client ends.
#include <cstddef>
#include <cstdint>

#include "platform/crash/crash_handler.h"

constexpr size_t kCrashNameSize = 260;
constexpr size_t kCabinetNameSize = 256;
// How much of the end of record.txt goes into the report.
constexpr long kRecordTailSize = 9999;
// Bounds of the report text and of the report program's whole command line.
constexpr size_t kReportTextMax = 499;
constexpr size_t kReportCommandMax = 599;

// A name as cabinets keep their file names: a path, a number and a flag.
struct CabinetNameRecord {
    char path[kCabinetNameSize] = {};
    uint16_t value = 0;
    uint8_t flag = 0;
};

class CCrashReporter {
public:
    // The reporter, made on the first call: installs the crash handler (once) and sets the
    // default dump name. Call it first thing in main, before any thread starts.
    static CCrashReporter* Instance();

    // The dump name becomes "MMDDhhmm.dmp" from the local time now (a name in the current folder).
    virtual void SetDumpPath();
    // The record's path becomes the dump name; its folder is made.
    virtual void SetDumpPath(const CabinetNameRecord& name);
    // The report program to start after a crash (at most 259 characters kept).
    virtual void SetReportProgram(const char* path);
    // The kind of dump: 0, a normal dump.
    virtual int GetDumpType();

    // The reporting step (runs in the crash helper; see the top of this file).
    static void OnUnhandledException(const CrashInfo& info);

    const char* DumpName() const { return m_dumpName; }
    const char* CabinetName() const { return m_cabName; }
    const char* ReportProgram() const { return m_reportProgram; }

protected:
    // Tests make reporters that install nothing and run the reporting step in their own process.
    explicit CCrashReporter(bool installHandler);
    virtual ~CCrashReporter() = default;
    void Report(const CrashInfo& info);

private:

    CrashInfo m_crash;                          // the crash being handled
    char m_dumpName[kCrashNameSize] = {};
    char m_cabName[kCabinetNameSize] = {};
    char m_programFile[kCrashNameSize] = {};    // this program's file name and folder, filled
    char m_programFolder[kCrashNameSize] = {};  // during the crash
    char m_reportProgram[kCrashNameSize] = {};
};

// Formats (printf rules, 10,240-byte buffer, longer text cut) and appends to `path`, or to
// "_log.txt" when there is none. The format is always the program's own text.
void AppendCrashLog(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends the last 9,999 bytes of the file `path` (all of it when shorter) to crash_record.txt
// in the current folder; the file itself stays as it is. 1 when done, 0 when it could not be.
int CopyRecordTail(const char* path);

// Packs crash_record.txt and the dump `dumpName` of the current folder into the cabinet
// "<patchlog.ini [VERVION] CurDatVersion>_<first 8 characters of dumpName>.cab" in the current
// folder; when that name is taken, "..._2.cab", "..._3.cab" and so on. True when the cabinet was
// made; its file name is then in `out`.
bool MakeCrashCab(const char* dumpName, CabinetNameRecord* out);

// The language line that closes the report text (the request to send the report); without it
// the built-in line closes it.
constexpr int kCrashClosingLine = 990;

// The description handed to the report program (at most kReportTextMax bytes, cut at a
// character boundary): the folder and cabinet on the first line, then the signal, its code and
// the faulting address, and last the crash's closing line (the built-in one when it is empty).
void BuildCrashReportText(const char* folder, const char* cabName, const CrashInfo& info, char* out, size_t size);
