#include "client/shell/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "client/shell/settings.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

namespace {
ChatOutputFn g_chatOutput = nullptr;

// The files whose last write failed and that standard error has named already. A file that fails
// every frame (the progress log in a folder named log.txt, a full disk) is named once; after a
// write that reaches it, the next failure is named again.
std::mutex g_failedLock;
std::set<std::string> g_failedFiles;

// Whether the failure of `path` is new: true once, until a write to it succeeds.
bool NewFailure(const char* path, bool failed) {
    std::lock_guard<std::mutex> lock(g_failedLock);
    if (!failed) {
        if (!g_failedFiles.empty()) g_failedFiles.erase(path);
        return false;
    }
    return g_failedFiles.insert(path).second;
}

// A line that cannot reach its file (a folder in its place, a full disk) is named on standard
// error with the file and the reason, so that the error is not lost without a word; the lines
// that follow it to the same file are left out until the file can be written again.
void AppendText(const char* path, const char* text) {
    const size_t length = std::strlen(text);
    FILE* f = OpenResolvedFile(path, "ab");
    int why = f ? 0 : (errno ? errno : EIO);
    if (f) {
        errno = 0;
        if (std::fwrite(text, 1, length, f) != length) why = errno ? errno : ENOSPC;
        if (std::fclose(f) != 0 && !why) why = errno ? errno : EIO;
    }
    if (!NewFailure(path, why != 0)) return;
    const int shown = int(length > 0 && text[length - 1] == '\n' ? length - 1 : length);
    std::fprintf(stderr, "%s: %s: %.*s (further lines to it are left out until it can be written)\n", path,
                 std::strerror(why), shown, text);
}
}  // namespace

void SetChatOutput(ChatOutputFn output) { g_chatOutput = output; }
bool HasChatOutput() { return g_chatOutput != nullptr; }

void AppendLog(const char* path, const char* format, ...) {
    if (!format) return;
    if (!path && !g_chatOutput) return;
    char text[kLogBufferSize];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (n < 0) return;
    if (path)
        AppendText(path, text);
    else
        g_chatOutput(text);
}

void AppendTempLog(const char* text) { AppendLog("templog.txt", "%x %s\n", timeGetTime(), text ? text : ""); }

namespace {
bool g_progressHeld = false;
bool g_heldDropped = false;
std::string g_heldProgress;
}  // namespace

void WriteProgressLog(const char* text) {
    if (!g_writeLog) return;
    if (g_progressHeld) {
        if (!g_heldDropped && g_heldProgress.size() < kLogBufferSize) g_heldProgress += std::string(text ? text : "") + "\n";
        return;
    }
    AppendLog("log.txt", "%s\n", text ? text : "");
}

CProgressLogHold::CProgressLogHold(bool hold) {
    g_progressHeld = hold;
    g_heldDropped = false;
    g_heldProgress.clear();
}

CProgressLogHold::~CProgressLogHold() {
    if (!g_progressHeld) return;
    g_progressHeld = false;
    if (!g_heldProgress.empty()) AppendLog("log.txt", "%s", g_heldProgress.c_str());
    g_heldProgress.clear();
}

void CProgressLogHold::Drop() {
    g_heldDropped = true;  // the lines still to come go as well
    g_heldProgress.clear();
}
