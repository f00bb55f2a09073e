#pragma once
// Stand-in: the port list, the reconnection and the login timer.
#include "client/shell/connection_settings.h"
#include "client/stubs/stub_log.h"

// Moves to the next configured port; false (and back to the first) when there is none.
inline bool NextServerPort() {
    ++g_serverPortIndex;
    if (g_serverPortIndex >= kServerPortCount || g_serverPorts[g_serverPortIndex] == 0) {
        g_serverPortIndex = 0;
        return false;
    }
    return true;
}
inline int ReconnectToServer() {
    STUB_CALL("ReconnectToServer", stub_log::Int(g_serverPorts[g_serverPortIndex]));
    return 1;
}
inline void StartLoginTimer() { STUB_CALL("StartLoginTimer"); }
