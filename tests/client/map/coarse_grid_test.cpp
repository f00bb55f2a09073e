// The world map object's coarse blocks: counting blocked cells, picking a block's free cell, and
// the checked coarse search that reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game/walk.h"
#include "client/map/map_grid.h"
#include "client/map/path_finder.h"
#include "client/map/world_map_wnd.h"

namespace {

class CoarseBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        m_grid = std::make_unique<CMapGrid>();
        m_grid->SetSize(100, 100);   // cells 134 x 101
        m_world = std::make_unique<CWorldMapWnd>();
        m_world->SetGrid(m_grid.get());
        m_finder = std::make_unique<CPathFinder>();
        m_finder->SetGrid(m_grid.get());
    }
    void BlockAll(int bx, int by) {
        for (int x = 7 * bx; x < 7 * bx + 7; ++x)
            for (int y = 5 * by; y < 5 * by + 5; ++y) m_grid->SetBlock(x, y, 1);
    }
    std::string Coarse(int sx, int sy, int gx, int gy, int mode) {
        m_world->BuildCoarseGrid();
        m_finder->SetCoarseGrid(m_world->MakeCoarseGrid());
        char out[CPathFinder::kPool] = {};
        m_finder->FindCoarsePath(sx, sy, gx, gy, out, CWorldMapWnd::kRouteSize, mode);
        return out;
    }

    std::unique_ptr<CMapGrid> m_grid;
    std::unique_ptr<CWorldMapWnd> m_world;
    std::unique_ptr<CPathFinder> m_finder;
};

TEST_F(CoarseBlocks, PickFreeCellScansColumnsFromTheMiddleOutward) {
    // The scan order: columns x0 + 3, 2, 1, 0, 4, 5, 6; in each the rows y0 + 2, 1, 0, 3, 4.
    std::vector<std::pair<int, int>> order;
    for (int dx : {3, 2, 1, 0, 4, 5, 6})
        for (int dy : {2, 1, 0, 3, 4}) order.emplace_back(14 + dx, 15 + dy);
    BlockAll(2, 3);
    int x = -7, y = -7;
    m_world->PickFreeCell(2, 3, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-7, -7));   // a full block leaves them alone
    // Freed from the last of the order to the first, each freed cell is the one picked.
    for (size_t i = order.size(); i-- > 0;) {
        m_grid->SetBlock(order[i].first, order[i].second, 0);
        m_world->PickFreeCell(2, 3, &x, &y);
        EXPECT_EQ(std::make_pair(x, y), order[i]) << i;
    }
}

TEST_F(CoarseBlocks, BlockedCellsAreCountedOnTheGridAndCellsBeyondItAreShut) {
    BlockAll(3, 4);
    m_grid->SetBlock(50, 12, 2);
    m_world->BuildCoarseGrid();
    EXPECT_EQ(m_world->CountBlockedInBlock(3, 4), 35);
    EXPECT_EQ(m_world->m_coarseGrid[3][4], 35);
    EXPECT_EQ(m_world->m_coarseGrid[3][3], 0);
    EXPECT_EQ(m_world->m_coarseGrid[3][5], 0);
    EXPECT_EQ(m_world->m_coarseGrid[7][2], 1);
    EXPECT_EQ(m_world->m_coarseGrid[7][1], 0);
    // Blocks across the grid's last column (133) and row (100) hold cells beyond it. The coarse
    // grid counts only their cells on the grid (free here, though the edge cells that a clamped
    // read would give are free too); nobody stands on the cells beyond, so they are shut.
    m_grid->SetBlock(133, 25, 1);
    m_world->BuildCoarseGrid();
    const struct { int bx, by, blocked, shut; } blocks[] = {
        {19, 5, 1, 31}, {5, 20, 0, 28}, {19, 20, 0, 34}, {20, 20, 0, 35}, {100, 100, 0, 35}, {3, 4, 35, 35}, {7, 2, 1, 1}};
    for (const auto& b : blocks) {
        EXPECT_EQ(m_world->m_coarseGrid[b.bx][b.by], b.blocked) << b.bx << "," << b.by;
        EXPECT_EQ(m_world->CountShutCellsInBlock(b.bx, b.by), b.shut) << b.bx << "," << b.by;
    }
    // A waypoint of such a block is one of its free cells inside the grid.
    int x = -1, y = -1;
    m_world->PickFreeCell(19, 5, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(133, 27));
    m_world->PickFreeCell(20, 20, &x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(133, 27));   // none: left as they were
}

TEST_F(CoarseBlocks, TheQuickSearchPassesABlockAcrossTheMapsEdge) {
    // A wall of full blocks down block column 7 leaves one way round: block (7, 20), whose
    // one row on the grid (cells 49..55 of row 100) is free.
    for (int by = 0; by < 20; ++by) BlockAll(7, by);
    const std::string route = Coarse(5, 19, 9, 19, 0);
    int bx = 5, by = 19;
    bool edge = false;
    for (char d : route) {
        StepCell(d, &bx, &by);
        edge = edge || (bx == 7 && by == 20);
    }
    EXPECT_EQ(std::make_pair(bx, by), std::make_pair(9, 19)) << route;
    EXPECT_TRUE(edge) << route;
}

TEST_F(CoarseBlocks, TheQuickSearchGoesRoundFullBlocks) {
    BlockAll(6, 5);
    EXPECT_EQ(Coarse(5, 5, 7, 5, 0).size(), 2u);
    EXPECT_NE(Coarse(5, 5, 7, 5, 0), "11");
    // The goal block itself may be full.
    EXPECT_EQ(Coarse(5, 5, 6, 5, 0), "1");
}

TEST_F(CoarseBlocks, TheCheckedSearchStepsOnlyWhereACellPathJoinsTheWaypoints) {
    // While planning is not pending every step is skipped.
    EXPECT_EQ(Coarse(5, 5, 7, 5, 1), "");
    m_world->m_planningPending = 1;
    EXPECT_EQ(Coarse(5, 5, 7, 5, 1), "11");
    // Block (6, 5)'s free cell (45, 27) is shut in: its cells are free enough for the quick
    // search, but no cell path from (38, 27) ends on it, so the checked search goes round.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) m_grid->SetBlock(45 + dx, 27 + dy, 1);
    EXPECT_EQ(Coarse(5, 5, 7, 5, 0), "11");
    const std::string checked = Coarse(5, 5, 7, 5, 1);
    EXPECT_EQ(checked.size(), 2u);
    EXPECT_NE(checked, "11");
    m_world->m_planningPending = 0;
}

TEST_F(CoarseBlocks, CancellingForgetsTheWalkButNotTheGrid) {
    m_world->BuildCoarseGrid();
    m_world->m_targetMap = 12;
    m_world->m_targetX = m_world->m_targetY = 5;
    m_world->m_planningPending = 1;
    std::snprintf(m_world->m_coarseRoute, sizeof m_world->m_coarseRoute, "18");
    m_world->HandOverPlanningResult("77");
    EXPECT_TRUE(m_world->AutoWalkUnderWay());
    m_world->ResetAutoWalk();
    EXPECT_FALSE(m_world->AutoWalkUnderWay());
    EXPECT_FALSE(m_world->HasPlanningResult());
    EXPECT_EQ(m_world->m_targetX, -1);
}

}  // namespace
