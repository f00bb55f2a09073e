#pragma once
// The social windows' command lines: a format with its arguments, followed by CR LF, sent when
// it fits the 128-byte line (a longer one is dropped rather than cut mid-field).
#include <cstdio>

#include "client/net/send_command.h"

template <typename... Args>
void SendSocialLine(const char* format, Args... args) {
    char line[128];
    // A line without arguments is sent as it is: a '%' in it is text, not a conversion.
    int n;
    if constexpr (sizeof...(args) == 0)
        n = std::snprintf(line, sizeof line - 2, "%s", format);
    else
        n = std::snprintf(line, sizeof line - 2, format, args...);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof line - 2) return;
    line[n] = '\r';
    line[n + 1] = '\n';
    line[n + 2] = 0;
    SendCommand(line, n + 2);
}
