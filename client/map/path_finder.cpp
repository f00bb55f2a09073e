/*
 * Searches for a cheapest path by taking the lowest-cost entry from a sorted list, pushing its
 * passable neighbours and repeating until the goal is taken, the list is empty or the pool is
 * full. Search does this over cells and CoarseSearch over blocks, and both share the list, the
 * route storage and the fallback to the nearest node. Each starts with Reset, which wipes the
 * nodes, costs and route of the search before, so a route must be read before the next search.
 * Nodes link back to their parents, and StoreRoute turns that chain into a route from which the
 * step digits are made.
 */
#include "client/map/path_finder.h"

#include <cstdlib>
#include <memory>

#include "client/map/map_grid.h"
#include "client/game/win_game.h"

namespace {

// Step neighbours in the order they are tried: straight ones first.
struct Step {
    // A diagonal at 3 is cheaper than the two straight steps it replaces at 4, but dearer than one
    // straight step.
    int dx, dy, cost;
};
// The order matters on ties: Push keeps the first way found to a cell at a given cost, so
// reordering the steps can change the route.
constexpr Step kSteps[8] = {{0, -1, 2}, {0, 1, 2}, {-1, 0, 2}, {1, 0, 2}, {1, 1, 3}, {1, -1, 3}, {-1, 1, 3}, {-1, -1, 3}};

// The digit of a move by (dx, dy), or 0 when the cells are not neighbours.
char Digit(int dx, int dy) {
    // Indexed by dx + 1, then dy + 1: the move (1, -1) reads kDigits[2][0], which is '2'. The zero
    // in the middle makes standing still no move.
    static const char kDigits[3][3] = {
        // dy = -1, 0, +1
        {'4', '5', '6'},   // dx = -1
        {'3', 0, '7'},     // dx = 0
        {'2', '1', '8'},   // dx = +1
    };
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
    return kDigits[dx + 1][dy + 1];
}

constexpr int kMaxDigits = 63;

}  // namespace

// Without a grid set the game screen's map is read, so g_winGame must exist by then.
const CMapGrid& CPathFinder::Grid() const {
    if (m_grid) return *m_grid;
    return g_winGame->m_map;
}

BlockLayer BlockLayer::CopyOf(const CMapGrid& grid) {
    BlockLayer layer;
    // A negative size becomes 0, which gives an empty layer: no cell is inside it and GetBlock
    // answers 0.
    layer.width = grid.m_cellWidth > 0 ? grid.m_cellWidth : 0;
    layer.height = grid.m_cellHeight > 0 ? grid.m_cellHeight : 0;
    layer.kinds.resize(size_t(layer.width) * size_t(layer.height));
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) layer.kinds[size_t(y) * size_t(layer.width) + size_t(x)] = uint8_t(grid.GetBlock(x, y));
    return layer;
}

int BlockLayer::GetBlock(int x, int y) const {
    if (width <= 0 || height <= 0) return 0;
    x = x < 0 ? 0 : x >= width ? width - 1 : x;
    y = y < 0 ? 0 : y >= height ? height - 1 : y;
    return kinds[size_t(y) * size_t(width) + size_t(x)];
}

// A block layer takes precedence over the grid in these four readers, so a search on a copy does
// not touch the live map.
bool CPathFinder::Inside(int x, int y) const { return m_layer ? m_layer->IsCellInside(x, y) : Grid().IsCellInside(x, y); }
int CPathFinder::BlockAt(int x, int y) const { return m_layer ? m_layer->GetBlock(x, y) : Grid().GetBlock(x, y); }
int CPathFinder::CellWidth() const { return m_layer ? m_layer->width : Grid().m_cellWidth; }
int CPathFinder::CellHeight() const { return m_layer ? m_layer->height : Grid().m_cellHeight; }

// The window begins 50 cells before the start but not below 0: a start at x 120 gives columns 70
// to 170, a start at x 20 gives 0 to 100. The start must not be negative, or its cell index would
// not fit the window.
void CPathFinder::Reset(int sx, int sy) {
    m_originX = sx - 50 > 0 ? sx - 50 : 0;
    m_originY = sy - 50 > 0 ? sy - 50 : 0;
    m_nodeCount = 0;
    // Two fixed entries bound the list. Real costs lie between -1 and 30000, so each insertion
    // lands between head and tail, and the tail's null node marks the end.
    m_open[0] = OpenEntry{nullptr, -1, &m_open[1]};
    m_open[1] = OpenEntry{nullptr, 30000, nullptr};
    m_openHead = &m_open[0];
    m_openCount = 2;
    // Filling the table with the cap also enforces it, because Push refuses a cost that is not
    // below the stored one.
    for (auto& row : m_best)
        for (int16_t& b : row) b = kCostCap;
    m_route[0][0] = m_route[0][1] = -1;
}

// The entry is only unlinked. It stays in m_open with its node, so Nearest can still consider
// cells that were already expanded.
OpenEntry* CPathFinder::PopOpen() {
    OpenEntry* first = m_openHead->next;
    if (!first || !first->node) return nullptr;   // only the tail is left
    m_openHead->next = first->next;
    return first;
}

bool CPathFinder::PushOpen(PathNode* node, int32_t cost) {
    if (m_openCount >= kPool) return false;
    OpenEntry* e = &m_open[m_openCount++];
    // Stops at the first entry that is not cheaper, so a new entry goes in front of older ones of
    // equal cost and is taken before them.
    OpenEntry* prev = m_openHead;
    while (prev->next && prev->next->cost < cost) prev = prev->next;
    e->node = node;
    e->cost = cost;
    e->next = prev->next;
    prev->next = e;
    return true;
}

// This keeps the search off its own start. The start node is made without Push, so its m_best
// entry stays at 127 and a way back at cost 4 would look like an improvement; as the start is an
// ancestor of every other node, the walk up the parents finds it.
bool CPathFinder::IsAncestor(const PathNode* parent, int32_t cell) const {
    for (const PathNode* n = parent; n; n = n->parent)
        if (n->cell == cell) return true;
    return false;
}

// True means the search may go on, whether or not the cell was added. A cell reached at cost 5 and
// later at 4 gets a second node, and the older entry stays in the list.
bool CPathFinder::Push(int wx, int wy, PathNode* parent, int stepCost) {
    const int32_t cell = wy * kWindow + wx;
    if (IsAncestor(parent, cell)) return true;
    const int32_t cost = parent->cost + stepCost;
    if (cost >= m_best[wx][wy]) return true;
    // Tested before m_best is written, so no cost is recorded without a node. The two fixed
    // entries use up list space, so the list fills first, after 1022 nodes.
    if (m_openCount >= kPool || m_nodeCount >= kPool) return false;
    m_best[wx][wy] = int16_t(cost);
    PathNode* node = &m_nodes[m_nodeCount++];
    *node = PathNode{cost, cell, parent};
    return PushOpen(node, cost);
}

bool CPathFinder::TryNeighbour(int wx, int wy, PathNode* parent, int stepCost) {
    if (wx < 0 || wy < 0 || wx >= kWindow || wy >= kWindow) return true;
    const int ax = wx + m_originX, ay = wy + m_originY;
    if (!Inside(ax, ay)) return true;
    // A blocked goal may still be entered; otherwise a path towards an occupied cell could not be
    // told from one that cannot be reached.
    if (BlockAt(ax, ay) > 0 && !(ax == m_goalX && ay == m_goalY)) return true;
    return Push(wx, wy, parent, stepCost);
}

// Looks at every node pushed, expanded or not, starting behind the two fixed entries. Distance is
// the sum of the x and y differences, and the earliest node wins a tie. The start is among them,
// so with nothing else reachable the result is the start and the path is empty.
PathNode* CPathFinder::Nearest() const {
    PathNode* best = nullptr;
    long long bestDistance = 0;
    for (int i = 2; i < m_openCount; ++i) {
        PathNode* n = m_open[i].node;
        const int x = n->cell % kWindow + m_originX, y = n->cell / kWindow + m_originY;
        const long long d = std::llabs(1LL * x - m_goalX) + std::llabs(1LL * y - m_goalY);
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

// Parents lead from the end to the start, so the chain is counted first and then written
// backwards. Three cells fill entries 0 to 2 and the (-1, -1) goes to 3; the count stops at kPool
// - 1 to leave room for it.
int CPathFinder::StoreRoute(const PathNode* end) {
    int length = 0;
    for (const PathNode* n = end; n && length < kPool - 1; n = n->parent) ++length;
    int i = length;
    m_route[i][0] = m_route[i][1] = -1;
    for (const PathNode* n = end; n && i > 0; n = n->parent) {
        --i;
        m_route[i][0] = n->cell % kWindow + m_originX;
        m_route[i][1] = n->cell / kWindow + m_originY;
    }
    return length;
}

void CPathFinder::FindPath(int sx, int sy, int gx, int gy, char* out, int maxSteps) {
    if (!out) return;
    out[0] = 0;
    if (gx < 0 || gy < 0 || !Inside(gx, gy)) return;
    Search(sx, sy, gx, gy, out, maxSteps);
}

void CPathFinder::Search(int sx, int sy, int gx, int gy, char* out, int maxSteps) {
    if (!out) return;
    out[0] = 0;
    Reset(sx, sy);
    m_goalX = gx;
    m_goalY = gy;
    // A start at (120, 80) has the origin (70, 30) and becomes cell 50 * 101 + 50 = 5100.
    const int startCell = (sy - m_originY) * kWindow + (sx - m_originX);
    PathNode* start = &m_nodes[m_nodeCount++];
    *start = PathNode{0, startCell, nullptr};
    PushOpen(start, 0);

    PathNode* end = nullptr;
    for (;;) {
        OpenEntry* e = PopOpen();
        if (!e) break;
        PathNode* cur = e->node;
        const int wx = cur->cell % kWindow, wy = cur->cell / kWindow;
        // The goal is tested when taken from the list, not when pushed, because a cheaper way to
        // it may still turn up in between.
        if (wx + m_originX == gx && wy + m_originY == gy) {
            end = cur;
            break;
        }
        bool full = false;
        for (const Step& s : kSteps)
            if (!TryNeighbour(wx + s.dx, wy + s.dy, cur, s.cost)) {
                full = true;
                break;
            }
        // A full pool ends the search early. If the goal was already pushed, Nearest still finds
        // it at distance 0.
        if (full) break;
    }
    if (!end) {
        end = Nearest();
        if (!end || end->cost < 0 || end->cost > 1000) return;
    }
    const int cells = StoreRoute(end);
    int written = 0;
    const int limit = maxSteps < kMaxDigits ? maxSteps : kMaxDigits;
    for (int i = 1; i < cells && written < limit; ++i) {
        const int nx = m_route[i][0], ny = m_route[i][1];
        // The goal can be a blocked cell on the route, so the digits stop in front of it and the
        // walk ends beside it.
        if (BlockAt(nx, ny) != 0) break;
        const char d = Digit(nx - m_route[i - 1][0], ny - m_route[i - 1][1]);
        if (!d) break;
        out[written++] = d;
    }
    out[written] = 0;
}

// ---- coarse blocks ----

bool CPathFinder::InCoarseWindow(int wx, int wy) const {
    if (wx < 0 || wy < 0 || wx >= kWindow || wy >= kWindow) return false;
    const int ax = wx + m_originX, ay = wy + m_originY;
    // Block coordinates index the counts table directly, so they must stay below its 101 entries
    // per side even where the window reaches further.
    if (ax < 0 || ay < 0 || ax >= CoarseGrid::kSize || ay >= CoarseGrid::kSize) return false;
    return ax < CellWidth() && ay < CellHeight();
}

bool CPathFinder::TryCoarseNeighbour(int wx, int wy, PathNode* parent, int stepCost) {
    if (!InCoarseWindow(wx, wy) || !m_coarse.counts) return true;
    const int ax = wx + m_originX, ay = wy + m_originY;
    const int n = m_coarse.counts[ax][ay];
    // More than half of the 35 cells must be free: 17 blocked against 18 free passes, 18 against
    // 17 does not. The goal block is exempt.
    if (!(n < 35 - n) && !(ax == m_goalX && ay == m_goalY)) return true;
    return Push(wx, wy, parent, stepCost);
}

bool CPathFinder::TryCheckedNeighbour(int wx, int wy, PathNode* parent, int stepCost) {
    if (!InCoarseWindow(wx, wy)) return true;
    // Once planning is no longer wanted every neighbour is skipped, so the list soon runs empty
    // and the search ends with what it has reached.
    if (!m_coarse.planningPending || !m_coarse.planningPending(m_coarse.context) || !m_coarse.pickFreeCell)
        return true;
    const int fromX = parent->cell % kWindow + m_originX, fromY = parent->cell / kWindow + m_originY;
    const int toX = wx + m_originX, toY = wy + m_originY;
    int sx = 0, sy = 0, tx = 0, ty = 0;
    m_coarse.pickFreeCell(m_coarse.context, fromX, fromY, &sx, &sy);
    m_coarse.pickFreeCell(m_coarse.context, toX, toY, &tx, &ty);
    if (BlockAt(tx, ty) != 0) return true;
    // The cell search needs its own finder: running it on this one would reset the nodes and list
    // of the coarse search in progress.
    if (!m_check) m_check = std::make_unique<CPathFinder>();
    CPathFinder& check = *m_check;
    check.SetGrid(m_grid);
    check.SetBlockLayer(m_layer);
    char digits[100] = {};
    check.FindPath(sx, sy, tx, ty, digits, 99);
    int x = sx, y = sy;
    // FindPath also returns a path when it gets only part of the way, so the digits are walked to
    // see where they end. From (10, 10) the string "18" leads through (11, 10) to (12, 11); any
    // end other than the target waypoint rejects the step.
    for (const char* p = digits; *p; ++p) {
        static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static const int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        const int d = *p - '1';
        x += kDx[d];
        y += kDy[d];
    }
    if (x != tx || y != ty) return true;
    return Push(wx, wy, parent, stepCost);
}

void CPathFinder::FindCoarsePath(int sx, int sy, int gx, int gy, char* out, int maxSteps, int mode) {
    if (!out) return;
    out[0] = 0;
    if (gx < 0 || gy < 0 || gx >= CellWidth() || gy >= CellHeight()) return;
    CoarseSearch(sx, sy, gx, gy, out, maxSteps, mode);
}

// The step limit is not applied here: up to 63 digits and a NUL are written, so `out` must hold 64
// bytes.
void CPathFinder::CoarseSearch(int sx, int sy, int gx, int gy, char* out, int /*maxSteps*/, int mode) {
    if (!out) return;
    out[0] = 0;
    Reset(sx, sy);
    m_goalX = gx;
    m_goalY = gy;
    PathNode* start = &m_nodes[m_nodeCount++];
    *start = PathNode{0, (sy - m_originY) * kWindow + (sx - m_originX), nullptr};
    PushOpen(start, 0);

    PathNode* end = nullptr;
    for (;;) {
        OpenEntry* e = PopOpen();
        if (!e) {
            m_busy = 0;
            break;
        }
        PathNode* cur = e->node;
        const int wx = cur->cell % kWindow, wy = cur->cell / kWindow;
        if (wx + m_originX == gx && wy + m_originY == gy) {
            end = cur;
            break;
        }
        bool full = false;
        for (const Step& s : kSteps) {
            const bool go = mode == 1 ? TryCheckedNeighbour(wx + s.dx, wy + s.dy, cur, s.cost)
                                      : TryCoarseNeighbour(wx + s.dx, wy + s.dy, cur, s.cost);
            if (!go) {
                full = true;
                break;
            }
        }
        if (full) break;
    }
    if (!end) {
        end = Nearest();
        if (!end || end->cost < 0 || end->cost > 1000) return;
    }
    const int cells = StoreRoute(end);
    int written = 0;
    for (int i = 1; i < cells && written < kMaxDigits; ++i) {
        // Unlike Search, no block is tested again here, so a goal block that is too full stays in
        // the path as its last step.
        const char d = Digit(m_route[i][0] - m_route[i - 1][0], m_route[i][1] - m_route[i - 1][1]);
        if (!d) break;
        out[written++] = d;
    }
    out[written] = 0;
}
