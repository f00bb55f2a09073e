#pragma once
// One server group of server.lst as the server list keeps it.
#include <cstdint>

constexpr int kMaxServerGroups = 100;
constexpr int kMaxGroupServers = 30;
constexpr int kServerTextSize = 20;  // names, addresses and probe hosts: at most 19 characters

// Load states as shown: 0 Free, 1 Good, 2 Busy, 3 Full; any other value shows no state.
constexpr int32_t kLoadFree = 0;
constexpr int32_t kLoadGood = 1;
constexpr int32_t kLoadBusy = 2;
constexpr int32_t kLoadFull = 3;

struct ServerGroupEntry {
    int32_t id;                      // from the probe line; matched against the load file's areas
    char name[kServerTextSize];
    char probeHost[kServerTextSize];
    int32_t serverIds[kMaxGroupServers];  // matched against the load file's servers
    char serverNames[kMaxGroupServers][kServerTextSize];
    int32_t serverCount;             // 0 .. 30
    char addresses[kMaxGroupServers][kServerTextSize];
    int32_t ports[kMaxGroupServers][5];  // the fifth stays 0
    int32_t loadStates[kMaxGroupServers];  // written by the load thread while the page draws
};
