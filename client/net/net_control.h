#pragma once
// The network client's close, suspend and resume operations as the connection status handling
// calls them: they go to the one network client when there is one, and are recorded for tests.
#include "client/net/net_client.h"
#include "client/stubs/stub_log.h"

inline void NetClientDisconnect() {
    STUB_CALL("CNetClient::Disconnect");
    if (g_netClient) g_netClient->Disconnect();
}
inline void NetClientSuspend() {
    STUB_CALL("CNetClient::Suspend");
    if (g_netClient) g_netClient->Suspend();
}
inline void NetClientResume() {
    STUB_CALL("CNetClient::Resume");
    if (g_netClient) g_netClient->Resume();
}
