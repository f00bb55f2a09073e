#pragma once
// The loaded-animation cache: 400 directional animations shared by every figure's part slots,
// found by name through a 1,000-bucket index so that a name loaded once is never looked up in
// the packs again while it stays loaded.
//
// An entry is reused for another file only when nobody asked for it in the last two frames; a
// part slot remembers the load serial of its entry, so a slot whose entry was taken over sees
// the change (its serial no longer matches).
#include <cstdint>

class CDirAnimation;

struct TcpCacheEntry {
    CDirAnimation* animation = nullptr;  // made on first use of the entry and reused
    int32_t serial = 0;                  // load serial of the file held; 0 while loading or empty
    int32_t stamp = 0;                   // frame stamp of the last request
};

constexpr int kTcpCacheSize = 400;
constexpr int kTcpNameBuckets = 1000;
constexpr int kTcpNodeName = 32;     // a node keeps the first 29 characters of a name
constexpr int kTcpNodeNameChars = 29;

extern TcpCacheEntry g_tcpCache[kTcpCacheSize];

// The entry index (0-399) holding "<name>.tcp", loading it when needed; -1 when the file cannot
// be loaded or, for stamp above 0, when every entry was asked for in the last two frames (then
// the notice pop-up shows language line 88).
int GetCachedTcp(const char* name, int32_t stamp);
// True when the name was loaded at some time (the index has a used node for it); no file access.
bool IsTcpCached(const char* name);
// The index bucket of a name.
uint32_t TcpNameBucket(const char* name);

// The main window's construction: an empty animation in every entry, the index cleared.
void CreateTcpCache();
// Shutdown: the index's chained nodes are freed, then every entry's animation.
void ReleaseTcpCache();

// What the cache has done since it was made, for tests and the benchmark.
struct TcpCacheCounters {
    int32_t loads = 0;    // files read
    int32_t cursor = 0;   // the replacement cursor
    int32_t serial = 0;   // the last load serial handed out
};
TcpCacheCounters TcpCacheState();
// The use count of a name's node (loads of that name), 0 when the index has none.
int32_t TcpNameUses(const char* name);
