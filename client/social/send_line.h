#pragma once
// The social windows' command lines: a format with its arguments, followed by CR LF, sent when
// it fits the 128-byte line (a longer one is dropped rather than cut mid-field).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// A player id typed into a window's id box: a number from 0 to the largest id a line carries.
// Anything else asks for nobody, rather than wrap round to some other player's id.
inline bool ReadPlayerId(const char* text, int* id) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || value < 0 || value > INT32_MAX) return false;
    *id = static_cast<int>(value);
    return true;
}
