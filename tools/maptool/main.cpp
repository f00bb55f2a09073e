// maptool dump GAMEDIR MAPNAME
//     loads the map through the client's loader and prints, one item a line:
//     "size W H cells CW CH", "blocked 1 N1 2 N2", "area N NAME", "point X Y ID",
//     "position ID X Y NAME", "ambient SHAPE LEFT TOP RIGHT BOTTOM CREATURES"
// maptool route GAMEDIR MAPNAME SX,SY GX,GY [MAX]
//     the step digits of the cell path finder (an empty line when there are none)
// maptool coarse GAMEDIR MAPNAME SBX,SBY GBX,GBY
//     counts the blocked cells per block, then the coarse route between two blocks
// MAPNAME is as the client names it ("map/0012"). Exits with 1 when the map cannot be loaded.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "client/actor/character.h"
#include "client/actor/tcp_cache.h"
#include "client/map/map_grid.h"
#include "client/map/path_finder.h"
#include "client/map/world_map_wnd.h"
#include "client/shell/language_text.h"
#include "platform/win32/clock.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: maptool dump GAMEDIR MAPNAME\n"
                 "       maptool route GAMEDIR MAPNAME SX,SY GX,GY [MAX]\n"
                 "       maptool coarse GAMEDIR MAPNAME SBX,SBY GBX,GBY\n");
    return 2;
}

bool Pair(const char* text, int* a, int* b) {
    char tail = 0;
    return std::sscanf(text, "%d,%d%c", a, b, &tail) == 2;
}

void Dump(const CMapGrid& grid) {
    std::printf("size %d %d cells %d %d\n", grid.m_width, grid.m_height, grid.m_cellWidth, grid.m_cellHeight);
    int kinds[4] = {};
    for (int x = 0; x < grid.m_cellWidth; ++x)
        for (int y = 0; y < grid.m_cellHeight; ++y) ++kinds[grid.GetBlock(x, y)];
    std::printf("blocked 1 %d 2 %d\n", kinds[1], kinds[2]);
    for (int i = 0; i < CMapGrid::kAreaNames; ++i)
        if (grid.m_areaNames[i][0]) std::printf("area %d %s\n", i + 1, grid.m_areaNames[i]);
    for (int i = 0; i < grid.m_mapPointCount; ++i)
        std::printf("point %d %d %d\n", grid.m_mapPoints[i].x, grid.m_mapPoints[i].y, grid.m_mapPoints[i].id);
    for (int i = 0; i < grid.m_positionCount; ++i)
        std::printf("position %d %d %d %s\n", grid.m_positions[i].id, grid.m_positions[i].x, grid.m_positions[i].y,
                    grid.m_positions[i].name);
    for (int i = 0; i < grid.m_ambientAreaCount; ++i) {
        const CAmbientArea& a = grid.m_ambientAreas[i];
        std::printf("ambient %d %d %d %d %d %d\n", a.shape, a.left, a.top, a.right, a.bottom, a.creatureCount);
    }
}

int Run(int argc, char** argv) {
    const std::string command = argv[1];
    const bool dump = command == "dump", route = command == "route", coarse = command == "coarse";
    if ((dump && argc != 4) || (route && argc != 6 && argc != 7) || (coarse && argc != 6) || !(dump || route || coarse))
        return Usage();
    int sx = 0, sy = 0, gx = 0, gy = 0, max = 63;
    if (!dump && (!Pair(argv[4], &sx, &sy) || !Pair(argv[5], &gx, &gy))) return Usage();
    if (route && argc == 7) max = std::atoi(argv[6]);

    std::error_code ec;
    std::filesystem::current_path(argv[2], ec);
    if (ec) {
        std::fprintf(stderr, "maptool: cannot enter %s\n", argv[2]);
        return 1;
    }
    LoadLanguageText("LanguageData.dat");
    auto grid = std::make_unique<CMapGrid>();
    if (!grid->Load(argv[3])) {
        std::fprintf(stderr, "maptool: cannot load %s (see kverror.txt)\n", argv[3]);
        return 1;
    }
    if (dump) {
        Dump(*grid);
    } else if (route) {
        auto finder = std::make_unique<CPathFinder>();
        finder->SetGrid(grid.get());
        char digits[CPathFinder::kPool] = {};
        finder->FindPath(sx, sy, gx, gy, digits, max);
        std::printf("%s\n", digits);
    } else {
        auto world = std::make_unique<CWorldMapWnd>();
        world->SetGrid(grid.get());
        world->BuildCoarseGrid();
        auto finder = std::make_unique<CPathFinder>();
        finder->SetGrid(grid.get());
        finder->SetCoarseGrid(world->MakeCoarseGrid());
        char digits[CPathFinder::kPool] = {};
        finder->FindCoarsePath(sx, sy, gx, gy, digits, CWorldMapWnd::kRouteSize, 0);
        std::printf("%s\n", digits);
    }
    grid->Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    clock_facade::ManualClock clock(100000);
    RandSeed(1);
    const int code = Run(argc, argv);
    ReleaseTcpCache();
    return code;
}
