#include "client/actor/tcp_cache.h"

#include <cstring>
#include <string>

#include "client/actor/pack_scope.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/dir_animation.h"

TcpCacheEntry g_tcpCache[kTcpCacheSize];

namespace {

constexpr int kCacheFullLine = 88;

struct NameNode {
    char name[kTcpNodeName] = {};
    int32_t slot = 0;
    int32_t serial = 0;   // 0: the node is empty
    int32_t uses = 0;
    NameNode* next = nullptr;
};

NameNode g_buckets[kTcpNameBuckets];
int g_cursor = 0;
int32_t g_serial = 0;
int32_t g_loads = 0;

int32_t FrameCounter() { return g_winGame ? g_winGame->m_frameCount : 0; }

// Whether entry i may take another file for a request stamped `stamp`: nobody asked for it in
// this frame or the two before, by the requester's stamp and by the screen's frame counter.
bool OldEnough(int i, int64_t stamp) {
    const int64_t s = g_tcpCache[i].stamp;
    return s < stamp - 2 && s < int64_t(FrameCounter()) - 2;
}

NameNode* FindNode(NameNode& head, const char* name) {
    for (NameNode* n = &head; n; n = n->next)
        if (n->serial != 0 && std::strcmp(n->name, name) == 0) return n;
    return nullptr;
}

void StoreName(NameNode* node, const char* name) {
    std::memset(node->name, 0, sizeof node->name);
    std::strncpy(node->name, name, kTcpNodeNameChars);
}

void FreeChains() {
    for (NameNode& head : g_buckets) {
        NameNode* n = head.next;
        while (n) {
            NameNode* next = n->next;
            delete n;
            n = next;
        }
        head = NameNode{};
    }
}

}  // namespace

uint32_t TcpNameBucket(const char* name) {
    uint32_t h = 0;
    for (const char* p = name; *p; ++p) h = h * 16 + uint32_t(int32_t(static_cast<signed char>(*p)));
    return h % kTcpNameBuckets;
}

int GetCachedTcp(const char* name, int32_t stamp) {
    if (!name) return -1;
    NameNode& head = g_buckets[TcpNameBucket(name)];
    // An empty inline node means the bucket has never held a name.
    NameNode* node = head.serial == 0 ? nullptr : FindNode(head, name);
    if (node && node->slot >= 0 && node->slot < kTcpCacheSize && node->serial == g_tcpCache[node->slot].serial) {
        g_tcpCache[node->slot].stamp = stamp;
        return node->slot;
    }

    // An entry to load into: the cursor's when it is not in use this frame or the last, else
    // the next one nobody asked for lately.
    int entry = g_cursor;
    if (!(int64_t(g_tcpCache[entry].stamp) + 1 < stamp)) {
        for (int step = 0; step < kTcpCacheSize - 1 && !OldEnough(entry, stamp); ++step)
            entry = (entry + 1) % kTcpCacheSize;
        g_cursor = entry;
        if (!OldEnough(entry, stamp) && stamp > 0) {
            if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(kCacheFullLine));
            return -1;
        }
    }

    TcpCacheEntry& e = g_tcpCache[entry];
    e.serial = 0;
    e.stamp = 0;
    if (!e.animation) e.animation = new CDirAnimation();
    const std::string file = std::string(name) + ".tcp";
    ++g_loads;
    LazyPackScope::OpenWanted();   // the packs the loading figure named, now that a file is read
    if (e.animation->LoadTcp(file.c_str(), 0, 0) != 0 || !e.animation->m_frames) return -1;
    e.serial = ++g_serial;
    e.stamp = stamp;
    g_cursor = (entry + 1) % kTcpCacheSize;

    if (!node) {
        if (head.serial == 0) {
            node = &head;
        } else {
            NameNode* last = &head;
            while (last->next) last = last->next;
            node = last->next = new NameNode();
        }
        StoreName(node, name);
    }
    if (!node->name[0]) StoreName(node, name);
    node->slot = entry;
    node->serial = e.serial;
    ++node->uses;
    return entry;
}

bool IsTcpCached(const char* name) {
    if (!name) return false;
    NameNode& head = g_buckets[TcpNameBucket(name)];
    return head.serial != 0 && FindNode(head, name) != nullptr;
}

int32_t TcpNameUses(const char* name) {
    if (!name) return 0;
    NameNode* node = FindNode(g_buckets[TcpNameBucket(name)], name);
    return node ? node->uses : 0;
}

TcpCacheCounters TcpCacheState() { return {g_loads, g_cursor, g_serial}; }

void CreateTcpCache() {
    ReleaseTcpCache();
    for (TcpCacheEntry& e : g_tcpCache) e.animation = new CDirAnimation();
}

void ReleaseTcpCache() {
    FreeChains();
    for (TcpCacheEntry& e : g_tcpCache) {
        delete e.animation;
        e = TcpCacheEntry{};
    }
    g_cursor = 0;
    g_serial = 0;
    g_loads = 0;
}
