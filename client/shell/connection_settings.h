#pragma once
// The server the client talks to: written by the server list and by LoadLoginSettings, read by
// the connection and the command sender.

constexpr int kServerHostSize = 40;
constexpr int kServerPortCount = 5;
constexpr int kServerNameSize = 64;

extern char g_serverHost[kServerHostSize];       // address text
extern int g_serverPorts[kServerPortCount];      // ports to try in turn; 0 ends the list
extern int g_serverPortIndex;                    // the port in use
extern char g_serverGroupName[kServerNameSize];  // chosen server group
extern char g_serverName[kServerNameSize];       // chosen server
