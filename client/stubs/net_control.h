#pragma once
// Stand-in: the network client's close, suspend and resume operations, which the connection
// status handling calls. They go to the one network client once it offers them.
#include "client/stubs/stub_log.h"

inline void NetClientDisconnect() { STUB_CALL("CNetClient::Disconnect"); }
inline void NetClientSuspend() { STUB_CALL("CNetClient::Suspend"); }
inline void NetClientResume() { STUB_CALL("CNetClient::Resume"); }
