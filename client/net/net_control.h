#pragma once
// The network client's close, suspend and resume operations as the connection status handling
// calls them: they go to the one network client when there is one, and do nothing without one.
void NetClientDisconnect();
void NetClientSuspend();
void NetClientResume();
