#include "client/shell/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "client/shell/settings.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

namespace {
ChatOutputFn g_chatOutput = nullptr;

// A line that cannot reach its file (a folder in its place, a full disk) goes to standard error
// instead, with the file's name and the reason, so that no error is lost.
void AppendText(const char* path, const char* text) {
    const size_t length = std::strlen(text);
    FILE* f = OpenResolvedFile(path, "ab");
    int why = f ? 0 : (errno ? errno : EIO);
    if (f) {
        errno = 0;
        if (std::fwrite(text, 1, length, f) != length) why = errno ? errno : ENOSPC;
        if (std::fclose(f) != 0 && !why) why = errno ? errno : EIO;
    }
    if (!why) return;
    const bool newline = length > 0 && text[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s: %s%s", path, std::strerror(why), text, newline ? "" : "\n");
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

void WriteProgressLog(const char* text) {
    if (g_writeLog) AppendLog("log.txt", "%s\n", text ? text : "");
}
