#pragma once
// A command line of the game screen: the format's last two conversions take CR and LF, and a
// line that does not fit its buffer is not sent at all (never a cut command).
#include <cstdio>

#include "client/shell/send_command.h"

template <class... Args>
void SendGameLine(const char* format, Args... args) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, args..., 13, 10);
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
}
