/*
 * Turns the texts of region tables, region links and jump tables into plain structures and finds
 * the cheapest chain of maps through a region. ShortestRoute works on table indices, so map ids go
 * through TableIndex first, and the route it fills holds indices too. FindJump gives the cell of a
 * map that leads on to a given next map. Nothing is kept between calls; results go into the
 * caller's objects.
 */
#include "client/map/world_route.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// 0 is also a valid map index, so ShortestRoute tests IsEmpty before each call.
int CIntQueue::Pop() {
    if (m_values.empty()) return 0;
    const int v = m_values.front();
    m_values.pop_front();
    return v;
}

namespace world_route {

namespace {

// The next decimal number of a whitespace-separated text; false at the end or at a word that
// is no number.
bool NextNumber(const char*& p, long* out) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) return false;
    char* end = nullptr;
    // strtol never resets errno, so an old ERANGE would reject a good number.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    p = end;
    *out = v;
    return true;
}

// Map 312 belongs to region 3; ids below 100 give 0, for which Store has no slots.
int Region(long map) { return int(map / 100); }

// Duplicates are not detected: a repeated pair takes another of the region's five slots, and once
// these are full further links are dropped.
void Store(RegionLinks* links, long from, long to) {
    const int r = Region(from);
    if (r < 1 || r > kLinkRegions) return;
    for (RegionLink& slot : links->slots[r - 1])
        if (slot.from == -1) {
            slot.from = int32_t(from);
            slot.to = int32_t(to);
            return;
        }
}

}  // namespace

bool ReadRegionTable(const char* text, RegionTable* table) {
    *table = RegionTable{};
    if (!text) return false;
    const char* p = text;
    long n = 0;
    if (!NextNumber(p, &n) || n < 1 || n > kMaxTableMaps) return false;
    // Filled locally, so that a text that breaks off halfway leaves the caller the empty table.
    RegionTable t;
    t.count = int32_t(n);
    long v = 0;
    for (int i = 0; i < n; ++i) {
        if (!NextNumber(p, &v)) return false;
        t.maps[i] = int32_t(v);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (!NextNumber(p, &v)) return false;
            // No link is 0; a cost outside 1..255 counts as none too, so sums cannot overflow.
            t.cost[i][j] = v <= 0 || v > kUnreachable ? kUnreachable : int32_t(v);
        }
    *table = t;
    return true;
}

int TableIndex(const RegionTable& table, int map) {
    for (int i = 0; i < table.count && i < kMaxTableMaps; ++i)
        if (table.maps[i] == map) return i;
    return -1;
}

// Dijkstra's search; through[j] holds the maps strictly between the start and j. With costs 0 to 1
// = 2, 1 to 2 = 3 and 0 to 2 = 9, map 1 settles first, dist[2] falls from 9 to 5 and through[2]
// becomes {1}, so the route from 0 to 2 is {1, 2}, length 2.
int ShortestRoute(const RegionTable& table, int start, int target, int* route) {
    const int n = table.count;
    if (n < 1 || n > kMaxTableMaps || start < 0 || start >= n || target < 0 || target >= n) return 0;
    // Already there: no chain, even where a damaged table gives a map a link to itself.
    if (start == target) return 0;
    int dist[kMaxTableMaps];
    bool visited[kMaxTableMaps] = {};
    CIntQueue through[kMaxTableMaps];
    for (int j = 0; j < n; ++j) dist[j] = table.cost[start][j];
    visited[start] = true;
    for (int round = 1; round < n; ++round) {
        int pick = -1;
        for (int j = 0; j < n; ++j)
            if (!visited[j] && dist[j] < kUnreachable && (pick < 0 || dist[j] < dist[pick])) pick = j;
        if (pick < 0) break;   // nothing more is reachable
        visited[pick] = true;
        for (int j = 0; j < n; ++j)
            if (!visited[j] && dist[pick] + table.cost[pick][j] < dist[j]) {
                dist[j] = dist[pick] + table.cost[pick][j];
                // The copy replaces the chain of the dearer way; pick is settled, so its own chain
                // no longer changes.
                through[pick].CopyTo(through[j]);
                through[j].Push(pick);
            }
    }
    // A chain whose costs add up to 255 or more counts as unreachable too.
    if (dist[target] >= kUnreachable) return 0;
    // The loop stops at 12 entries, which leaves room for the target in a route of 13.
    int length = 0;
    while (!through[target].IsEmpty() && length < kMaxTableMaps - 1) route[length++] = through[target].Pop();
    route[length++] = target;
    return length;
}

// Links are added to those already held; nothing is cleared first.
void ReadRegionLinks(const char* text, RegionLinks* links) {
    if (!text) return;
    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, '\n');
        const size_t len = end ? size_t(end - p) : std::strlen(p);
        char line[64];
        // A longer line is cut to 63 characters for parsing, but p still moves past all of it.
        const size_t n = len < sizeof line - 1 ? len : sizeof line - 1;
        std::memcpy(line, p, n);
        line[n] = 0;
        p = end ? end + 1 : p + len;
        long a = 0, b = 0;
        // A blank line ends the reading as well; links stored before it stay.
        if (std::sscanf(line, "%ld,%ld", &a, &b) != 2 || a < 100 || b < 100) return;
        if (a > 999 || b > 999) continue;   // no region has a slot for them
        Store(links, a, b);
        Store(links, b, a);
    }
}

bool ParseJumpLine(const char* line, JumpPoint* out) {
    char kind[64] = {}, word[64] = {}, letter = 0;
    int n1 = 0, a = 0, b = 0, x = 0, y = 0, target = 0, n2 = 0;
    // The widths of 63 keep both words inside their buffers with the closing zero, and %3d takes
    // three digits of the target at most.
    if (std::sscanf(line, "%63s %d %63s %d,%d,%d,%d %c %3d %d", kind, &n1, word, &a, &b, &x, &y, &letter, &target, &n2) != 10)
        return false;
    if (kind[0] != 'J' && kind[0] != '>') return false;
    out->x = x;
    out->y = y;
    out->target = target;
    return true;
}

bool FindJump(const char* text, size_t length, int target, JumpPoint* out) {
    if (!text) return false;
    size_t i = 0;
    char line[1000];
    while (i < length) {
        size_t n = 0;
        while (i < length && text[i] != '\r' && text[i] != '\n' && static_cast<unsigned char>(text[i]) != 0xFF) {
            // A zero byte becomes a space, since it would end the line early for sscanf.
            if (n < sizeof line - 1) line[n++] = text[i] == 0 ? ' ' : text[i];
            ++i;
        }
        line[n] = 0;
        if (i < length) ++i;   // the line's end
        JumpPoint jump;
        // The LF of a CR LF pair yields an empty line, which n == 0 skips.
        if (n && ParseJumpLine(line, &jump) && jump.target == target) {
            *out = jump;
            return true;
        }
    }
    return false;
}

}  // namespace world_route
