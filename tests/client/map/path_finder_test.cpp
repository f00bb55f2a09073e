/*
 * Checks the route searches of CPathFinder over a map grid and over a coarse grid of block counts.
 * A route comes back as a string with one digit per step, '1' to '8', running from east through
 * north, west and south to south-east, with y growing downward. Most tests compare that string
 * exactly, while the obstacle test replays it step by step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/map/map_grid.h"
#include "client/map/path_finder.h"

namespace {

struct Fixture {
    Fixture() {
        grid->SetSize(700, 500);   // cell grid 700 x 500, all free
        finder->SetGrid(grid.get());
    }
    // The buffer starts zeroed, so a search that writes nothing reads as an empty route.
    std::string Find(int sx, int sy, int gx, int gy, int maxSteps = 100) {
        char out[100] = {};
        finder->FindPath(sx, sy, gx, gy, out, maxSteps);
        return out;
    }
    // Declared before the finder, so it is destroyed after it: the finder is handed only a raw
    // pointer.
    std::unique_ptr<CMapGrid> grid = std::make_unique<CMapGrid>();
    std::unique_ptr<CPathFinder> finder = std::make_unique<CPathFinder>();
};

TEST(PathFinder, RoutesOnOpenAndBlockedGround) {
    struct Case {
        const char* what;
        int dx, dy;                                  // goal relative to the start (200, 200)
        std::vector<std::pair<int, int>> blocked;    // relative cells
        int maxSteps;
        std::string expected;
    };
    std::vector<std::pair<int, int>> wall;
    // 121 cells at x = 205, y 140 to 260, tall enough that the search finds no way round and stops
    // at x = 204.
    for (int y = -60; y <= 60; ++y) wall.emplace_back(5, y);
    const Case cases[] = {
        {"start is goal", 0, 0, {}, 100, ""},
        {"two straight steps", 2, 0, {}, 100, "11"},
        {"one diagonal beats two straight", 1, 1, {}, 100, "8"},
        {"every direction", -1, -1, {}, 100, "4"},
        {"blocked goal next to the start", 1, 0, {{1, 0}}, 100, ""},
        {"blocked goal stops one cell before it", 3, 0, {{3, 0}}, 100, "11"},
        {"goal beyond the window: nearest reached cell", 80, 0, {}, 100, std::string(19, '1')},
        {"goal beyond the window downward", 0, 30, {}, 100, std::string(19, '7')},
        {"wall: ends next to it", 10, 0, wall, 100, "1111"},
        {"max steps cuts the route", 10, 0, {}, 3, "111"},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so blocked cells do not carry over.
        Fixture f;
        for (auto [bx, by] : c.blocked) f.grid->SetBlock(200 + bx, 200 + by, 1);
        EXPECT_EQ(f.Find(200, 200, 200 + c.dx, 200 + c.dy, c.maxSteps), c.expected) << c.what;
    }
}

TEST(PathFinder, GoesAroundAnObstacleAndTheStepsReachTheGoal) {
    Fixture f;
    for (int y = 195; y <= 205; ++y) f.grid->SetBlock(203, y, 2);
    const std::string path = f.Find(200, 200, 206, 200);
    ASSERT_FALSE(path.empty());
    // Indexed by digit minus '1': '8' gives entry 7, which is (1, 1), one cell right and down.
    static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    int x = 200, y = 200;
    for (char d : path) {
        x += kDx[d - '1'];
        y += kDy[d - '1'];
        // Checks just the cells entered, not the corners a diagonal step passes.
        EXPECT_EQ(f.grid->GetBlock(x, y), 0) << path;
    }
    EXPECT_EQ(x, 206);
    EXPECT_EQ(y, 200);
}

TEST(PathFinder, WindowStartsAtTheMapEdgeAndGoalsOutsideTheGridGiveNothing) {
    Fixture f;
    EXPECT_EQ(f.Find(10, 10, 12, 10), "11");
    EXPECT_EQ(f.finder->m_originX, 0);
    EXPECT_EQ(f.finder->m_originY, 0);
    // Nothing lies west of column 0, so the pool reaches further east than in open country.
    EXPECT_EQ(f.Find(10, 10, 95, 10), std::string(25, '1'));
    // Cells run 0 to 699 by 0 to 499, so these goals lie just outside and give no partial route.
    EXPECT_EQ(f.Find(10, 10, -1, 10), "");
    EXPECT_EQ(f.Find(10, 10, 700, 10), "");
    EXPECT_EQ(f.Find(10, 10, 10, 500), "");
}

TEST(PathFinderCoarse, BlocksWithMoreThanHalfTheirCellsBlockedAreClosed) {
    static int32_t counts[101][101];
    CoarseGrid coarse;
    coarse.counts = counts;
    for (int n : {17, 18}) {
        // Start, goal and the blocks between share one count: 17 leaves them open, 18 closes them.
        for (auto& col : counts)
            for (int32_t& c : col) c = n;
        Fixture f;
        f.finder->SetCoarseGrid(coarse);
        char out[100] = {};
        f.finder->FindCoarsePath(10, 10, 14, 10, out, 100, 0);
        EXPECT_EQ(std::string(out), n == 17 ? "1111" : "") << n;
        // The goal block itself is entered whatever its count.
        f.finder->FindCoarsePath(10, 10, 11, 11, out, 100, 0);
        // With 17 the buffer still held "1111", so this also shows that the shorter route is
        // terminated.
        EXPECT_EQ(std::string(out), "8") << n;
    }
}

}  // namespace
