#pragma once
// A textbook A* over a rectangle of cells (binary heap, octile distance, the eight moves of the
// path finder with costs 2 and 3): what the path finder and the route planning are measured
// against.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>

// Searches from (sx, sy) to (gx, gy) inside the w x h cells from (ox, oy); returns the number of
// expanded nodes, 0 when the goal was not reached.
inline int TextbookAStar(int ox, int oy, int w, int h, int sx, int sy, int gx, int gy,
                         const std::function<bool(int, int)>& passable) {
    static std::vector<int> cost;
    cost.assign(size_t(w) * size_t(h), 1 << 30);
    struct Entry {
        int f, g, cell;
        bool operator<(const Entry& o) const { return f > o.f; }
    };
    auto estimate = [&](int x, int y) {
        const int dx = std::abs(x - gx), dy = std::abs(y - gy);
        return 2 * std::max(dx, dy) + std::min(dx, dy);
    };
    std::priority_queue<Entry> open;
    const int start = (sy - oy) * w + (sx - ox);
    cost[size_t(start)] = 0;
    open.push({estimate(sx, sy), 0, start});
    static const int kMoves[8][3] = {{0, -1, 2}, {0, 1, 2}, {-1, 0, 2}, {1, 0, 2}, {1, 1, 3}, {1, -1, 3}, {-1, 1, 3}, {-1, -1, 3}};
    int expanded = 0;
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        if (e.g > cost[size_t(e.cell)]) continue;
        ++expanded;
        const int wx = e.cell % w, wy = e.cell / w;
        if (wx + ox == gx && wy + oy == gy) return expanded;
        for (const auto& m : kMoves) {
            const int nx = wx + m[0], ny = wy + m[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !passable(nx + ox, ny + oy)) continue;
            const int g = e.g + m[2], cell = ny * w + nx;
            if (g >= cost[size_t(cell)]) continue;
            cost[size_t(cell)] = g;
            open.push({g + estimate(nx + ox, ny + oy), g, cell});
        }
    }
    return 0;
}

// The path finder's own window: 101 x 101 cells around the start.
inline int TextbookAStarInWindow(int sx, int sy, int gx, int gy, const std::function<bool(int, int)>& passable) {
    return TextbookAStar(std::max(sx - 50, 0), std::max(sy - 50, 0), 101, 101, sx, sy, gx, gy, passable);
}
