#include "client/shell/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "client/shell/settings.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

namespace {
ChatOutputFn g_chatOutput = nullptr;

void AppendText(const char* path, const char* text) {
    FILE* f = OpenResolvedFile(path, "ab");
    if (!f) return;
    std::fwrite(text, 1, std::strlen(text), f);
    std::fclose(f);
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
