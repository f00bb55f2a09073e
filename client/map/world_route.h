#pragma once
// The data of walks across maps: the region tables (which maps of a region join which, at what
// cost), the links between neighbouring regions, and the jump points of a map (the cells that
// lead to another map). The readers take whole texts and never read past them.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace world_route {

constexpr int kMaxTableMaps = 13;   // the largest region table
constexpr int kUnreachable = 255;
constexpr int kLinkRegions = 9;     // regions 1 to 9 have links
constexpr int kLinksPerRegion = 5;

// map/auto/<region>.mif: N, N map ids, N x N costs (row i: from map i); 0 is read as 255.
struct RegionTable {
    int32_t count = 0;
    int32_t maps[kMaxTableMaps] = {};
    int32_t cost[kMaxTableMaps][kMaxTableMaps] = {};
};
// Reads a region table; false (and an empty table) when the text does not hold a count of 1 to
// 13 followed by all its numbers.
bool ReadRegionTable(const char* text, RegionTable* table);
// The index of `map` in the table (first match), or -1.
int TableIndex(const RegionTable& table, int map);
// The cheapest chain from map index `start` to map index `target`: the indices after the start,
// the target last, into `route` (room for kMaxTableMaps); its length, 0 when the target cannot
// be reached. Equal costs settle the lower index first.
int ShortestRoute(const RegionTable& table, int start, int target, int* route);

// The links of each region (index region - 1): pairs (map in this region, map in a neighbour).
struct RegionLink {
    int32_t from = -1, to = -1;
};
struct RegionLinks {
    RegionLink slots[kLinkRegions][kLinksPerRegion];
    bool Loaded() const { return slots[0][0].from != -1; }
};
// Reads link.mif: lines "a,b", each stored in a's region as (a, b) and in b's as (b, a) while
// the region has a free slot. Reading stops at a line without two numbers or with an id below
// 100; ids above 999 are skipped.
void ReadRegionLinks(const char* text, RegionLinks* links);

// One jump line of a map's .jmp table: "kind n word a,b,x,y c target n"; a jump point when the
// kind begins with 'J' or '>'.
struct JumpPoint {
    int32_t x = 0, y = 0, target = 0;
};
// False when the line is not a jump point of all ten fields.
bool ParseJumpLine(const char* line, JumpPoint* out);
// The first jump point of a .jmp text (lines end at CR, LF or 0xFF; at most 999 characters of
// a line are read) that leads to `target`; false when none does.
bool FindJump(const char* text, size_t length, int target, JumpPoint* out);

}  // namespace world_route

// A first-in-first-out queue of ints: the maps a route passes through.
class CIntQueue {
public:
    void Push(int value) { m_values.push_back(value); }
    // The first value, removed; 0 when the queue is empty.
    int Pop();
    bool IsEmpty() const { return m_values.empty(); }
    // Empties `to`, then gives it this queue's values in order.
    void CopyTo(CIntQueue& to) const { to.m_values = m_values; }
    size_t Size() const { return m_values.size(); }

private:
    std::deque<int> m_values;
};
