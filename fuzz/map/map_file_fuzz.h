#pragma once
// The map loader over one fuzzed file: a small valid map (50 x 50 tiles) is held in an
// in-memory pack with the fuzzed bytes in place of one of its files, and loaded through
// CMapGrid::Load (and, for the extra positions, LoadExtraPositions). Afterwards every table
// count lies within its bounds, every area's rectangle is sorted and every layer read stays
// inside the map.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/map/map_grid.h"
#include "platform/engine/file.h"
#include "tools/mkgame/map_pack.h"

namespace map_fuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// `ext` names the file the bytes replace ("map", "obj", "block", "are", "hlp", "co", "mp",
// "ani", "pos" or "0.pos").
inline int LoadWith(const char* ext, const uint8_t* data, size_t size) {
    static CMapGrid* grid = new CMapGrid();
    static const auto base = mkgame::MapFiles("map/0001", mkgame::MapPackSpec{});
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files(base.begin(), base.end());
    const std::string name = std::string("map/0001/0001") + (ext[0] == '0' ? "" : ".") + ext;
    bool replaced = false;
    for (auto& [file, bytes] : files)
        if (file == name) {
            bytes.assign(data, data + size);
            replaced = true;
        }
    if (!replaced) files.emplace_back(name, std::vector<uint8_t>(data, data + size));
    WFile::OpenMemoryDataFile("map/0001.dat", files);
    grid->Load("map/0001");
    grid->LoadExtraPositions("map/0001");
    WFile::CloseAllDataFiles();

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
    return 0;
}

}  // namespace map_fuzz
