// Route planning on a 700 x 500-cell maze, in the same run:
// - CWorldMapWnd::BuildCoarseGrid (route planning runs it before every leg, on the main thread);
// - BlockLayer::CopyOf, the copy of the block layer the planning thread is started with (also on
//   the main thread);
// - the planning thread's checked coarse search (FindCoarsePath mode 1 over the copied layer:
//   every coarse step joins two blocks' free cells by a cell search), which stays off the main
//   thread;
// beside a textbook A* over the same map's cells from the same start to the same goal.
// The maze: thin walls down every 21st cell column, each with one gap, above and below the
// start's row in turn, so that the quick coarse search sees open blocks and only the checked one
// finds the way (the goal lies within the coarse search's 63 steps).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/map/textbook_astar.h"
#include "client/map/map_grid.h"
#include "client/map/path_finder.h"
#include "client/map/world_map_wnd.h"

namespace {

constexpr int kStartX = 10, kStartY = 252, kGoalX = 290, kGoalY = 252;

struct Maze {
    std::unique_ptr<CMapGrid> grid = std::make_unique<CMapGrid>();
    std::unique_ptr<CWorldMapWnd> world = std::make_unique<CWorldMapWnd>();
    Maze() {
        grid->SetSize(700, 500);
        bool top = true;
        for (int x = 21; x < grid->m_cellWidth; x += 21, top = !top)
            for (int y = 0; y < grid->m_cellHeight; ++y) {
                const bool gap = top ? (y >= 230 && y < 240) : (y >= 265 && y < 275);
                if (!gap) grid->SetBlock(x, y, 1);
            }
        world->SetGrid(grid.get());
        world->BuildCoarseGrid();
    }
};
Maze& TheMaze() {
    static Maze maze;
    return maze;
}

void BM_BuildCoarseGridMaze(benchmark::State& state) {
    CWorldMapWnd& world = *TheMaze().world;
    for (auto _ : state) {
        world.BuildCoarseGrid();
        benchmark::DoNotOptimize(world.m_coarseGrid);
    }
}
BENCHMARK(BM_BuildCoarseGridMaze);

void BM_CopyBlockLayer(benchmark::State& state) {
    const CMapGrid& grid = *TheMaze().grid;
    for (auto _ : state) {
        BlockLayer layer = BlockLayer::CopyOf(grid);
        benchmark::DoNotOptimize(layer.kinds.data());
    }
}
BENCHMARK(BM_CopyBlockLayer);

void BM_PlanningThreadCheckedSearch(benchmark::State& state) {
    Maze& maze = TheMaze();
    const BlockLayer layer = BlockLayer::CopyOf(*maze.grid);
    maze.world->m_planningPending = 1;   // the checked search stops once nobody waits for it
    auto finder = std::make_unique<CPathFinder>();
    finder->SetBlockLayer(&layer);
    finder->SetCoarseGrid(maze.world->MakeCoarseGrid());
    char out[CPathFinder::kPool];
    for (auto _ : state) {
        finder->FindCoarsePath(kStartX / 7, kStartY / 5, kGoalX / 7, kGoalY / 5, out, CWorldMapWnd::kRouteSize, 1);
        benchmark::DoNotOptimize(out);
    }
    maze.world->m_planningPending = 0;
    state.counters["coarse steps"] = double(std::char_traits<char>::length(out));
    state.counters["nodes"] = finder->m_nodeCount;
}
BENCHMARK(BM_PlanningThreadCheckedSearch)->Unit(benchmark::kMillisecond);

void BM_TextbookMazeCells(benchmark::State& state) {
    const CMapGrid& grid = *TheMaze().grid;
    int expanded = 0;
    for (auto _ : state)
        expanded = TextbookAStar(0, 0, grid.m_cellWidth, grid.m_cellHeight, kStartX, kStartY, kGoalX, kGoalY,
                                 [&](int x, int y) { return grid.GetBlock(x, y) == 0; });
    state.counters["nodes"] = expanded;
}
BENCHMARK(BM_TextbookMazeCells)->Unit(benchmark::kMillisecond);

}  // namespace
