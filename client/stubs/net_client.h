#pragma once
// Stand-in: the operations of the network client that the record dispatcher calls.
#include <cstdint>

#include "client/stubs/stub_log.h"

class CNetClient {
public:
    void Connect(const char* text) { STUB_CALL("CNetClient::Connect", stub_log::Str(text)); }
    void Disconnect() { STUB_CALL("CNetClient::Disconnect"); }
    void Suspend() { STUB_CALL("CNetClient::Suspend"); }
    void Resume() { STUB_CALL("CNetClient::Resume"); }
};

extern CNetClient* g_netClient;
extern uint8_t g_netStop;   // 1 = the network thread must end
