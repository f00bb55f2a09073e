#pragma once
// The map loader over one fuzzed file: a small valid map (50 x 50 tiles) is held in memory
// with the fuzzed bytes in place of one of its files, and loaded through CMapGrid::Load (and,
// for the extra positions, LoadExtraPositions). Afterwards every table count lies within its
// bounds, every area's rectangle is sorted and every layer read stays inside the map.
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/map/map_grid.h"
#include "platform/engine/file.h"
#include "tools/mkgame/char_art.h"
#include "tools/mkgame/map_pack.h"

namespace map_fuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Packs the loader reads by file name. The map's own pack stays open in memory for the whole
// run (the loader leaves a pack open that it did not open); each input's file goes into a pack
// of its own, opened last so that it is found first. The ambient creatures' pictures (kinds 1
// and 2) stay open too.
constexpr const char* kBasePack = "map/0001.dat";
constexpr const char* kInputPack = "fuzz/input.dat";

// What every input shares, made once: the grid (some sixteen megabytes of layers) and the
// packs.
struct Setup {
    CMapGrid grid;
    uint32_t inputs = 0;
    Setup() {
        // Every file the loader reads is there, so that no input looks for one on disk.
        mkgame::MapPackSpec map;
        map.areas = map.helps = {{1, 1, 1}};
        map.areaNames = "[area]\r\n";
        map.mapPoints = map.ambient = map.positions = map.extraPositions = "\r\n";
        const auto files = mkgame::MapFiles("map/0001", map);
        WFile::OpenMemoryDataFile(kBasePack, {files.begin(), files.end()});
        mkgame::PackSet packs;
        mkgame::AddAmbientCreatures(packs);
        const auto& creatures = packs["char/100.dat"].Files();
        WFile::OpenMemoryDataFile("char/100.dat", {creatures.begin(), creatures.end()});
    }
};

// `ext` names the file the bytes replace ("map", "obj", "block", "are", "hlp", "co", "mp",
// "ani", "pos" or "0.pos").
inline int LoadWith(const char* ext, const uint8_t* data, size_t size) {
    static Setup* setup = new Setup();
    CMapGrid* grid = &setup->grid;
    const bool extra = std::string(ext) == "0.pos";
    const std::string name = std::string("map/0001/0001") + (extra ? "" : ".") + ext;
    WFile::OpenMemoryDataFile(kInputPack, {{name, std::vector<uint8_t>(data, data + size)}});
    grid->Load("map/0001");
    if (extra) grid->LoadExtraPositions("map/0001");
    WFile::CloseDataFile(kInputPack);
    // Bad files are logged: the log is emptied now and then so that a long run does not fill
    // the disk.
    if (++setup->inputs % 4096 == 0) (void)truncate("kverror.txt", 0);

    Check(grid->m_width >= CMapGrid::kMinWidth && grid->m_width <= CMapGrid::kMaxWidth);
    Check(grid->m_height >= CMapGrid::kMinHeight && grid->m_height <= CMapGrid::kMaxHeight);
    Check(grid->m_cellWidth <= CMapGrid::kColumns && grid->m_cellHeight <= CMapGrid::kRows);
    Check(grid->m_mapPointCount >= 0 && grid->m_mapPointCount <= CMapGrid::kMaxMapPoints);
    Check(grid->m_positionCount >= 0 && grid->m_positionCount <= CMapGrid::kMaxPositions);
    Check(grid->m_ambientAreaCount >= 0 && grid->m_ambientAreaCount <= CMapGrid::kMaxAmbientAreas);
    Check(grid->m_ambientKindCount >= 0 && grid->m_ambientKindCount <= 10);
    for (int i = 0; i < grid->m_ambientAreaCount; ++i) {
        const CAmbientArea& a = grid->m_ambientAreas[i];
        Check(a.left <= a.right && a.top <= a.bottom);
        Check(a.creatureCount >= 0 && a.creatureCount <= CAmbientArea::kMaxCreatures);
    }
    for (int i = 0; i < grid->m_positionCount; ++i) Check(grid->m_positions[i].name[sizeof grid->m_positions[i].name - 1] == 0);
    for (int i = 0; i < CMapGrid::kAreaNames; ++i) Check(grid->m_areaNames[i][CMapGrid::kAreaNameSize - 1] == 0);

    // The creatures an input made go with it, so that every input frees what it allocates
    // (the next load would free them anyway).
    for (CAmbientArea& area : grid->m_ambientAreas) area.Release();
    return 0;
}

}  // namespace map_fuzz
