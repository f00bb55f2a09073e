#pragma once
// The one way a command line leaves the client. Until the full sender (word check, hand-over
// to the network client) is in place, the line goes to a replaceable hook; callers already
// use this name and signature.
#include <functional>

// Receives the line (changed in place by the sender) and the caller's length.
inline std::function<void(char* line, int length)> g_sendCommandHook;

inline void SendCommand(char* line, int length) {
    if (g_sendCommandHook) g_sendCommandHook(line, length);
}
