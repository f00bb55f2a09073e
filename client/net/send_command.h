#pragma once
// The one way a command line leaves the client. Until the full sender (word check, login
// hold-back) is in place, the line goes to the network client as it is, or to a hook that
// tests set; callers already use this name and signature.
#include <functional>

#include "client/net/net_client.h"

// When set, receives the line (changed in place by the sender) and the caller's length instead
// of the network client.
inline std::function<void(char* line, int length)> g_sendCommandHook;

inline void SendCommand(char* line, int length) {
    if (g_sendCommandHook)
        g_sendCommandHook(line, length);
    else if (g_netClient)
        g_netClient->Send(line, length);
}
