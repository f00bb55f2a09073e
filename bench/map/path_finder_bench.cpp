// The path finder and the other per-frame map work, each beside the plain loop it is measured
// against, in the same run:
// - CPathFinder::Search on open ground with the goal 80 cells away (the search fills its pool
//   of 1,024 nodes), and in a maze whose goal is walled in (the pool runs out), each beside a
//   textbook A* (binary heap, octile distance, the same eight moves and costs 2 and 3) over
//   the same 101 x 101 window;
// - FindCoarsePath mode 0 over a random 101 x 101 block grid beside the same textbook A*;
// - CWorldMapWnd::BuildCoarseGrid on a 700 x 500 map beside one plain pass over the block
//   layer counting the blocked cells of each block;
// - CMapGrid::CheckMapPoints over 100 points and CAmbientArea::Update of ten full areas beside
//   plain loops over the same points and creatures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "client/actor/character.h"
#include "client/map/map_grid.h"
#include "client/map/path_finder.h"
#include "client/map/world_map_wnd.h"
#include "client/shell/send_command.h"
#include "bench/map/textbook_astar.h"

namespace {

// A 700 x 500 map: open ground, then a maze of walls with gaps whose goal cell is ringed in.
struct Maps {
    std::unique_ptr<CMapGrid> open = std::make_unique<CMapGrid>();
    std::unique_ptr<CMapGrid> maze = std::make_unique<CMapGrid>();
    std::unique_ptr<CMapGrid> big = std::make_unique<CMapGrid>();
    Maps() {
        open->SetSize(100, 100);
        maze->SetSize(100, 100);
        for (int x = 10; x < 130; x += 4)
            for (int y = 0; y < 101; ++y)
                if ((y + x) % 23 != 0) maze->SetBlock(x, y, 1);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) maze->SetBlock(90 + dx, 50 + dy, 1);
        big->SetSize(700, 500);
        std::srand(5);
        for (int x = 0; x < big->m_cellWidth; ++x)
            for (int y = 0; y < big->m_cellHeight; ++y)
                if (std::rand() % 3 == 0) big->SetBlock(x, y, 1 + std::rand() % 2);
    }
};
Maps& TheMaps() {
    static Maps maps;
    return maps;
}

void BM_SearchOpenGround(benchmark::State& state) {
    auto finder = std::make_unique<CPathFinder>();
    finder->SetGrid(TheMaps().open.get());
    char out[CPathFinder::kPool];
    for (auto _ : state) {
        finder->Search(10, 50, 90, 50, out, 100);
        benchmark::DoNotOptimize(out);
    }
    state.counters["nodes"] = finder->m_nodeCount;
}
BENCHMARK(BM_SearchOpenGround);

void BM_TextbookOpenGround(benchmark::State& state) {
    const CMapGrid& grid = *TheMaps().open;
    int expanded = 0;
    for (auto _ : state) expanded = TextbookAStarInWindow(10, 50, 90, 50, [&](int x, int y) { return grid.IsCellInside(x, y) && grid.GetBlock(x, y) == 0; });
    state.counters["nodes"] = expanded;
}
BENCHMARK(BM_TextbookOpenGround);

void BM_SearchMazeWalledGoal(benchmark::State& state) {
    auto finder = std::make_unique<CPathFinder>();
    finder->SetGrid(TheMaps().maze.get());
    char out[CPathFinder::kPool];
    for (auto _ : state) {
        finder->Search(5, 50, 90, 50, out, 100);
        benchmark::DoNotOptimize(out);
    }
    state.counters["nodes"] = finder->m_nodeCount;
}
BENCHMARK(BM_SearchMazeWalledGoal);

void BM_TextbookMazeWalledGoal(benchmark::State& state) {
    const CMapGrid& grid = *TheMaps().maze;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextbookAStarInWindow(5, 50, 90, 50, [&](int x, int y) { return grid.IsCellInside(x, y) && grid.GetBlock(x, y) == 0; }));
}
BENCHMARK(BM_TextbookMazeWalledGoal);

// A random block grid over the open map: a quarter of the blocks too full to cross.
struct RandomBlocks {
    std::unique_ptr<CWorldMapWnd> world = std::make_unique<CWorldMapWnd>();
    RandomBlocks() {
        std::srand(9);
        for (auto& column : world->m_coarseGrid)
            for (int32_t& n : column) n = std::rand() % 4 == 0 ? 30 : std::rand() % 10;
        world->m_coarseGrid[5][50] = world->m_coarseGrid[95][50] = 0;
    }
};

void BM_CoarseSearchRandomBlocks(benchmark::State& state) {
    RandomBlocks blocks;
    auto finder = std::make_unique<CPathFinder>();
    finder->SetGrid(TheMaps().open.get());
    finder->SetCoarseGrid(blocks.world->MakeCoarseGrid());
    char out[CPathFinder::kPool];
    for (auto _ : state) {
        finder->FindCoarsePath(5, 50, 95, 50, out, 100, 0);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CoarseSearchRandomBlocks);

void BM_TextbookRandomBlocks(benchmark::State& state) {
    RandomBlocks blocks;
    const auto& counts = blocks.world->m_coarseGrid;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextbookAStarInWindow(5, 50, 95, 50, [&](int x, int y) {
            return x < 101 && y < 101 && (counts[x][y] < 18 || (x == 95 && y == 50));
        }));
}
BENCHMARK(BM_TextbookRandomBlocks);

void BM_BuildCoarseGrid(benchmark::State& state) {
    auto world = std::make_unique<CWorldMapWnd>();
    world->SetGrid(TheMaps().big.get());
    for (auto _ : state) {
        world->BuildCoarseGrid();
        benchmark::DoNotOptimize(world->m_coarseGrid);
    }
}
BENCHMARK(BM_BuildCoarseGrid);

void BM_PlainBlockCount(benchmark::State& state) {
    const CMapGrid& grid = *TheMaps().big;
    static int32_t counts[101][101];
    for (auto _ : state) {
        std::memset(counts, 0, sizeof counts);
        for (int x = 0; x < grid.m_cellWidth && x < 707; ++x)
            for (int y = 0; y < grid.m_cellHeight && y < 505; ++y)
                counts[x / 7][y / 5] += (grid.m_blocks[x * CMapGrid::kRows + y] & 3) != 0;
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_PlainBlockCount);

// 100 map points, none of them near the hero.
void BM_CheckMapPoints(benchmark::State& state) {
    auto grid = std::make_unique<CMapGrid>();
    grid->SetSize(100, 100);
    for (int i = 0; i < 100; ++i) grid->m_mapPoints[i] = MapPoint{i, 7 * (i % 10), i, 0, 0};
    grid->m_mapPointCount = 100;
    g_sendCommandHook = [](char*, int) {};
    for (auto _ : state) grid->CheckMapPoints(55, 120);
    g_sendCommandHook = nullptr;
}
BENCHMARK(BM_CheckMapPoints);

void BM_PlainPointLoop(benchmark::State& state) {
    MapPoint points[100];
    for (int i = 0; i < 100; ++i) points[i] = MapPoint{i, 7 * (i % 10), i, 0, 0};
    for (auto _ : state) {
        int near = 0;
        for (const MapPoint& p : points) near += std::abs(55 - p.x) <= 2 && std::abs(120 - p.y) <= 2;
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_PlainPointLoop);

// Ten areas of five creatures each, made by hand (no pictures are needed to wander).
struct Creatures {
    std::unique_ptr<CMapGrid> grid = std::make_unique<CMapGrid>();
    Creatures() {
        grid->SetSize(100, 100);
        for (int a = 0; a < 10; ++a) {
            CAmbientArea& area = grid->m_ambientAreas[a];
            area.shape = a % 2;
            area.SetRect(10 * a + 2, 10, 10 * a + 9, 20);
            for (int k = 0; k < CAmbientArea::kMaxCreatures; ++k) {
                CCharacter* c = new CCharacter();
                c->id = 0;
                c->iFlag = CCharacter::kPerson;
                c->cloth = 100;
                c->hair = 1;
                c->maxframe = 4;
                c->maxdir = 16;
                c->x = c->end_x = 10 * a + 3 + k;
                c->y = c->end_y = 15;
                c->rush_index = area.shape;
                c->rush_bx = area.left, c->rush_by = area.top, c->rush_ex = area.right, c->rush_ey = area.bottom;
                grid->MoveToTile(c->x, c->y, c, 1);
                area.creatures[area.creatureCount++] = c;
            }
        }
        grid->m_ambientAreaCount = 10;
    }
};

void BM_AmbientUpdate(benchmark::State& state) {
    Creatures world;
    for (auto _ : state)
        for (int a = 0; a < 10; ++a) world.grid->m_ambientAreas[a].Update();
}
BENCHMARK(BM_AmbientUpdate);

void BM_PlainCreatureLoop(benchmark::State& state) {
    Creatures world;
    for (auto _ : state)
        for (int a = 0; a < 10; ++a) {
            CAmbientArea& area = world.grid->m_ambientAreas[a];
            for (int k = 0; k < area.creatureCount; ++k) {
                CCharacter* c = area.creatures[k];
                c->CountChar = (c->CountChar + 10) % (16 * 4);
                c->deltax = 48 * (c->CountChar / 16) / 4;
                benchmark::DoNotOptimize(c->deltax);
            }
        }
}
BENCHMARK(BM_PlainCreatureLoop);

}  // namespace
