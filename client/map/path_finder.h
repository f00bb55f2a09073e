#pragma once
// Walking paths on the cell grid: a search in a 101 x 101-cell window around the start with a
// fixed pool of 1,024 nodes, step costs 2 (straight) and 3 (diagonal) and a cost cap below 127
// (so at most 63 steps). When the goal cannot be reached the path leads to the reached cell
// nearest the goal. The result is a string of step digits "1".."8" (1 = x + 1, 2 = x + 1 y - 1,
// 3 = y - 1, 4 = x - 1 y - 1, 5 = x - 1, 6 = x - 1 y + 1, 7 = y + 1, 8 = x + 1 y + 1).
//
// The same search also runs over coarse blocks of 7 x 5 cells for long walks, reading a
// 101 x 101 grid of blocked-cell counts that the world map keeps for the current map.
// One instance is used by one thread at a time; a search allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

class CMapGrid;

// A copy of a map's cell block kinds, for a search on another thread while the map may change.
struct BlockLayer {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> kinds;   // [y * width + x]
    static BlockLayer CopyOf(const CMapGrid& grid);
    bool IsCellInside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Clamped to the grid like CMapGrid::GetBlock.
    int GetBlock(int x, int y) const;
};

struct PathNode {
    int32_t cost = 0;
    int32_t cell = 0;   // window index: row * 101 + column
    PathNode* parent = nullptr;
};

struct OpenEntry {
    PathNode* node = nullptr;
    int32_t cost = 0;
    OpenEntry* next = nullptr;
};

// What the coarse search reads of the world map: the blocked-cell count of each block and,
// for the checked mode, whether planning is still wanted and a free waypoint cell of a block.
struct CoarseGrid {
    static constexpr int kSize = 101;
    const int32_t (*counts)[kSize] = nullptr;   // [block x][block y]
    bool (*planningPending)(void* context) = nullptr;
    void (*pickFreeCell)(void* context, int blockX, int blockY, int* cellX, int* cellY) = nullptr;
    void* context = nullptr;
};

class CPathFinder {
public:
    static constexpr int kWindow = 101;
    static constexpr int kPool = 1024;
    static constexpr int kCostCap = 127;

    CPathFinder() = default;
    // The grid searched; without one the game screen's map grid is used.
    void SetGrid(const CMapGrid* grid) { m_grid = grid; }
    // A copied block layer searched in place of a grid (null: the grid again).
    void SetBlockLayer(const BlockLayer* layer) { m_layer = layer; }
    void SetCoarseGrid(const CoarseGrid& coarse) { m_coarse = coarse; }

    // Writes the digits of a path from (sx, sy) to (gx, gy), at most maxSteps of them and never
    // more than 63, NUL-terminated: `out` must hold min(maxSteps, 63) + 1 bytes. A goal outside
    // the cell grid gives an empty string.
    void FindPath(int sx, int sy, int gx, int gy, char* out, int maxSteps);
    void Search(int sx, int sy, int gx, int gy, char* out, int maxSteps);
    // The same over coarse blocks. Mode 0: a block with at most 17 of its 35 cells blocked is
    // passable; mode 1: a step is taken only when a cell path joins the two blocks' waypoints.
    void FindCoarsePath(int sx, int sy, int gx, int gy, char* out, int maxSteps, int mode);
    void CoarseSearch(int sx, int sy, int gx, int gy, char* out, int maxSteps, int mode);

    // The cells of the last route, start first, ended by (-1, -1).
    const int32_t* Route() const { return &m_route[0][0]; }

    PathNode m_nodes[kPool];
    int32_t m_nodeCount = 0;
    OpenEntry m_open[kPool];
    int32_t m_openCount = 0;
    int16_t m_best[kWindow][kWindow] = {};
    OpenEntry* m_openHead = nullptr;
    int32_t m_goalX = 0, m_goalY = 0;
    int32_t m_route[kPool][2] = {};
    int32_t m_originX = 0, m_originY = 0;
    uint8_t m_busy = 0;

private:
    const CMapGrid& Grid() const;
    bool Inside(int x, int y) const;
    int BlockAt(int x, int y) const;
    int CellWidth() const;
    int CellHeight() const;
    void Reset(int sx, int sy);
    OpenEntry* PopOpen();
    bool PushOpen(PathNode* node, int32_t cost);
    bool IsAncestor(const PathNode* parent, int32_t cell) const;
    // false when the pool is full.
    bool Push(int wx, int wy, PathNode* parent, int stepCost);
    bool TryNeighbour(int wx, int wy, PathNode* parent, int stepCost);
    bool TryCoarseNeighbour(int wx, int wy, PathNode* parent, int stepCost);
    bool TryCheckedNeighbour(int wx, int wy, PathNode* parent, int stepCost);
    PathNode* Nearest() const;
    // Stores the route ending at `end`; returns its cell count.
    int StoreRoute(const PathNode* end);
    bool InCoarseWindow(int wx, int wy) const;

    const CMapGrid* m_grid = nullptr;
    const BlockLayer* m_layer = nullptr;
    CoarseGrid m_coarse;
    // The cell search of the checked coarse steps (made on first use).
    std::unique_ptr<CPathFinder> m_check;
};
