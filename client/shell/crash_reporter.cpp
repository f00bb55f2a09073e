#include "client/shell/crash_reporter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/shell/settings.h"
#include "platform/crash/cabinet.h"
#include "platform/crash/crash_message.h"
#include "platform/engine/message_box.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "platform/win32/program_name.h"

namespace {

constexpr const char* kCrashLogFile = "_log.txt";
constexpr const char* kCrashRecordFile = "crash_record.txt";
constexpr const char* kRecordFile = "record.txt";
constexpr size_t kCrashLogBufferSize = 10240;
// patchlog.ini's version is read into a 30-character buffer, as everywhere else.
constexpr uint32_t kVersionReadSize = 30;
// How many numbered names a cabinet may try when its plain name is taken.
constexpr int kCabinetNameTries = 99;

void CopyBounded(char* dst, size_t size, const char* src) {
    if (size == 0) return;
    size_t i = 0;
    if (src != nullptr) {
        for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    }
    dst[i] = '\0';
}

// Cuts `text` to at most `max` bytes without splitting a UTF-8 character.
void CutText(char* text, size_t max) {
    size_t len = std::strlen(text);
    if (len <= max) return;
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text[cut] = '\0';
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string CurrentFolder() {
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    return ec ? std::string(".") : folder;
}

// The data version as it may appear in a file name: a separator in it would point the cabinet
// into another folder, so separators become underscores.
void VersionForFileName(char* version) {
    for (char* p = version; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') *p = '_';
    }
}

}  // namespace

void AppendCrashLog(const char* path, const char* format, ...) {
    char buffer[kCrashLogBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    size_t len = std::strlen(buffer);
    FILE* f = std::fopen(path != nullptr ? path : kCrashLogFile, "ab");
    if (f == nullptr) return;
    std::fwrite(buffer, 1, len, f);
    std::fclose(f);
}

int CopyRecordTail(const char* path) {
    if (path == nullptr) return 0;
    FILE* in = OpenResolvedFile(path, "rb");
    if (in == nullptr) return 0;
    std::vector<char> tail;
    bool ok = std::fseek(in, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(in) : -1;
    if (size >= 0) {
        long start = size > kRecordTailSize ? size - kRecordTailSize : 0;
        tail.resize(static_cast<size_t>(size - start));
        ok = std::fseek(in, start, SEEK_SET) == 0 && std::fread(tail.data(), 1, tail.size(), in) == tail.size();
    } else {
        ok = false;
    }
    std::fclose(in);
    if (!ok) return 0;
    FILE* out = std::fopen(kCrashRecordFile, "ab");
    if (out == nullptr) return 0;
    ok = tail.empty() || std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
    ok = std::fclose(out) == 0 && ok;
    return ok ? 1 : 0;
}

namespace {

// The cabinet of a crash: named by the first 8 characters of `stamp8`, holding crash_record.txt
// and the dump `dumpName` of the current folder, each when it is there.
bool PackCrashFiles(const char* stamp8, const char* dumpName, CabinetNameRecord* out) {
    char version[kVersionReadSize];
    GetPrivateProfileString("VERVION", "CurDatVersion", "unknown version", version, sizeof version, ".\\patchlog.ini");
    VersionForFileName(version);
    char stamp[9];
    CopyBounded(stamp, sizeof stamp, stamp8 != nullptr ? stamp8 : "");

    std::string folder = CurrentFolder();
    std::string dumpPath = dumpName != nullptr && *dumpName != '\0' ? folder + "/" + dumpName : std::string();
    std::string recordPath = folder + "/" + kCrashRecordFile;
    // Each file that is there goes in; a missing record tail does not cost the dump.
    std::vector<std::string> files;
    if (FileExists(recordPath)) files.push_back(recordPath);
    if (!dumpPath.empty() && FileExists(dumpPath)) files.push_back(dumpPath);
    if (files.empty()) return false;

    for (int n = 1; n <= kCabinetNameTries; ++n) {
        char name[kCabinetNameSize];
        if (n == 1) {
            std::snprintf(name, sizeof name, "%s_%s.cab", version, stamp);
        } else {
            // Another crash of the same minute made the plain name already: never overwrite it.
            std::snprintf(name, sizeof name, "%s_%s_%d.cab", version, stamp, n);
        }
        if (FileExists(name)) continue;
        CCabinet cab;
        if (!cab.Create(name)) return false;
        bool added = true;
        for (const std::string& file : files) added = added && cab.AddFile(file.c_str());
        if (!added) return false;
        if (cab.Flush() && FileExists(name)) {
            if (out != nullptr) {
                *out = CabinetNameRecord{};
                CopyBounded(out->path, sizeof out->path, name);
            }
            return true;
        }
        if (!FileExists(name)) return false;  // failed for another reason than the name
    }
    return false;
}

}  // namespace

bool MakeCrashCab(const char* dumpName, CabinetNameRecord* out) { return PackCrashFiles(dumpName, dumpName, out); }

void BuildCrashReportText(const char* folder, const char* cabName, const CrashInfo& info, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    const char* cab = cabName != nullptr ? cabName : "";
    while (*cab == '/' || *cab == '\\') ++cab;
    // The address in all 16 digits: a 64-bit address cut to 8 would point somewhere else.
    static const char kFormat[] =
        "##%s/%s\n*** Unhandled Exception! ***\n   ExpCode: 0x%8.8X\n   ExpFlags: %d\n"
        "   ExpAddress: 0x%16.16llX\n   %s";
    // The closing line as the player's language table has it; a table without it gets the
    // built-in line.
    char closing[kCrashPathSize];
    CopyBounded(closing, sizeof closing, info.closingLine[0] != '\0' ? info.closingLine : "请发送错误报告!");
    const char* where = folder != nullptr ? folder : "";
    unsigned code = static_cast<unsigned>(info.signal);
    unsigned long long address = info.address;
    int need = std::snprintf(nullptr, 0, kFormat, where, cab, code, info.code, address, closing);
    if (need < 0) {
        out[0] = '\0';
        return;
    }
    std::vector<char> whole(static_cast<size_t>(need) + 1);
    std::snprintf(whole.data(), whole.size(), kFormat, where, cab, code, info.code, address, closing);
    CutText(whole.data(), kReportTextMax < size - 1 ? kReportTextMax : size - 1);
    CopyBounded(out, size, whole.data());
}

namespace {
// The reporter that handles crashes. Set before the handler is installed: the crash helper is
// made during installation and must find it already there.
CCrashReporter* g_crashReporter = nullptr;
}  // namespace

CCrashReporter* CCrashReporter::Instance() {
    // Made once and never destroyed: the handler needs it until the very end.
    static CCrashReporter* instance = new CCrashReporter(true);
    return instance;
}

CCrashReporter::CCrashReporter(bool installHandler) {
    SetDumpPath();
    if (installHandler) {
        g_crashReporter = this;
        InstallCrashHandler(&CCrashReporter::OnUnhandledException);
    }
}

void CCrashReporter::SetDumpPath() {
    std::tm now = LocalTime(WallTime());
    std::snprintf(m_dumpName, sizeof m_dumpName, "%02d%02d%02d%02d.dmp", (now.tm_mon + 1) % 100, now.tm_mday % 100,
                  now.tm_hour % 100, now.tm_min % 100);
    SetCrashDumpName(m_dumpName);
}

void CCrashReporter::SetDumpPath(const CabinetNameRecord& name) {
    char path[kCabinetNameSize];
    CopyBounded(path, sizeof path, name.path);
    std::string normal = NormalizeSeparators(path);
    CopyBounded(m_dumpName, sizeof m_dumpName, normal.c_str());
    std::filesystem::path folder = std::filesystem::path(normal).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    SetCrashDumpName(m_dumpName);
}

void CCrashReporter::SetReportProgram(const char* path) {
    CopyBounded(m_reportProgram, sizeof m_reportProgram, path);
    SetCrashReportProgram(m_reportProgram);
}

int CCrashReporter::GetDumpType() { return 0; }

void CCrashReporter::OnUnhandledException(const CrashInfo& info) {
    if (g_crashReporter != nullptr) g_crashReporter->Report(info);
}

void CCrashReporter::Report(const CrashInfo& info) {
    // One report at a time per folder: two clients of one folder crashing together would
    // otherwise share crash_record.txt.
    int folderLock = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock >= 0) flock(folderLock, LOCK_EX);

    m_crash = info;
    if (info.reportProgram[0] != '\0') CopyBounded(m_reportProgram, sizeof m_reportProgram, info.reportProgram);
    std::string program = ProgramPath();
    size_t slash = program.rfind('/');
    CopyBounded(m_programFolder, sizeof m_programFolder,
                slash == std::string::npos ? "" : program.substr(0, slash + 1).c_str());
    CopyBounded(m_programFile, sizeof m_programFile,
                slash == std::string::npos ? program.c_str() : program.c_str() + slash + 1);

    // The dump as the handler wrote it (its name may carry the process id when the usual name
    // was taken); without one, the cabinet is still named by the set dump name.
    char dumpFile[kCrashNameSize];
    CopyBounded(dumpFile, sizeof dumpFile, info.dumpName);
    char cabStamp[kCrashNameSize];
    CopyBounded(cabStamp, sizeof cabStamp, dumpFile[0] != '\0' ? dumpFile : m_dumpName);

    // The end of the recording.
    std::string record = std::string(m_programFolder) + kRecordFile;
    if (CopyRecordTail(record.c_str()) == 1) AppendCrashLog(nullptr, "**Creat Crash record success!\n");

    // The cabinet; the loose files go once it holds them, and stay when it could not be made.
    CabinetNameRecord cab;
    m_cabName[0] = '\0';
    std::string folder = CurrentFolder();
    bool packed = PackCrashFiles(cabStamp, dumpFile, &cab);
    if (packed) CopyBounded(m_cabName, sizeof m_cabName, cab.path);
    if (packed) {
        std::remove(kCrashRecordFile);
        if (dumpFile[0] != '\0') std::remove(dumpFile);
    }

    // The recording is kept only for developers.
    int gmMode = 0;
    ReadSettingInt("LOGIN", "I_am_a_gm_yo", "0", &gmMode);
    if (gmMode == 0 && FileExists(kRecordFile)) std::remove(kRecordFile);

    AppendCrashLog(nullptr, "%s\n", m_reportProgram);
    if (m_reportProgram[0] != '\0') {
        char text[kReportTextMax + 1];
        BuildCrashReportText(folder.c_str(), m_cabName, m_crash, text, sizeof text);
        std::string mapped = NormalizeSeparators(ProgramFileName(m_reportProgram));
        size_t nameAt = mapped.rfind('/');
        std::string name = nameAt == std::string::npos ? mapped : mapped.substr(nameAt + 1);
        // The whole command line, name and text, stays within its bound.
        if (name.size() + 1 < kReportCommandMax) CutText(text, kReportCommandMax - name.size() - 1);
        AppendCrashLog(nullptr, "%s %s\n", name.c_str(), text);
        // The report window stays for the player after the game has gone: it holds nothing of
        // the terminal or pipe the game was started with, and what it says (the report itself
        // where there is no display) goes to the crash log.
        StartOptions detached;
        detached.detached = true;
        detached.outputFile = kCrashLogFile;
        int pid = StartProcess(m_reportProgram, {std::string(text)}, detached);
        AppendCrashLog(nullptr, "run -- %d\n", pid > 0 ? 1 : 0);
        if (pid <= 0) {
            int error = access(ResolvePath(mapped).c_str(), X_OK) != 0 ? errno : ENOEXEC;
            char message[kCrashNameSize + 64];
            std::snprintf(message, sizeof message, "%s %s\n%s %d", name.c_str(), "run error!", "Error Code return:",
                          error);
            // The program's own box where there is a display (the system's when it cannot be
            // made), else standard error. This runs in the crash helper, a sound process.
            if (!WMessageBox("", message)) ShowCrashMessage("", message);
        }
    }
    if (folderLock >= 0) close(folderLock);
}
