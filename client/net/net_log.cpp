/*
 * Formats a line into a 512-byte stack buffer, cutting longer text, and passes it to the installed
 * output or the error log.
 */
#include "client/net/net_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "client/shell/log.h"

namespace {
std::atomic<NetLogOutputFn> g_netLogOutput{nullptr};
}

void SetNetLogOutput(NetLogOutputFn output) { g_netLogOutput = output; }

void NetLog(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Loaded once, so the pointer tested is the one called.
    if (NetLogOutputFn output = g_netLogOutput.load())
        output(line);
    else
        AppendLog("kverror.txt", "net: %s\n", line);
}
