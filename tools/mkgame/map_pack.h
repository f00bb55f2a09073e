#pragma once
// Writes the data pack of a small map: "<name>.dat" holding "<name>/<n>.map", .obj, .block, .are,
// .hlp, .co, .mp, .ani, .pos and "<n>0.pos", where <n> is the name without its first four
// characters ("map/0080" -> "map/0080/0080.map").
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/mkgame/game_art.h"

namespace mkgame {

struct MapPackSpec {
    int width = 50, height = 50;            // tile grid written in the ground file's header
    std::vector<int32_t> tiles;             // width x height words, rows y = 0 first; empty: zeros
    std::vector<int32_t> objects;           // the same for the object layer
    // Cells: x, y, value. Blocks: value 2 goes to the first pass, 1 to the second, 3 to both.
    std::vector<std::tuple<int, int, int>> blocks, areas, helps;
    // Text files written as given; an empty text leaves the file out.
    std::string areaNames, mapPoints, ambient, positions, extraPositions;
    std::string jumps;   // the jump table (.jmp): the cells that lead to other maps
};

// The cell grid of a tile grid (clamped like the client does).
void CellGridSize(int width, int height, int* cellWidth, int* cellHeight);

// Whether the ground the client draws for the map covers cell (x, y) whole: the client draws
// nothing but black outside the tile grid, and the cell grid reaches beyond it at every corner.
bool CellOnGround(const MapPackSpec& spec, int x, int y);
// Blocks (both passes) every cell of the map that does not lie whole on its ground, so that no
// walk or route leads the hero off the drawn map. Every map below has it done.
void BlockBareCells(MapPackSpec& spec);

// File name (inside the pack) -> bytes.
std::map<std::string, std::vector<uint8_t>> MapFiles(const std::string& name, const MapPackSpec& spec);

// Adds the pack "<name>.dat" to the set.
void AddMapPack(PackSet& packs, const std::string& name, const MapPackSpec& spec);

// The demo map of the game folder (map 80): a 60 x 50 grass map with a pond, a few named areas,
// a map point, ambient birds and named positions. Its ground is a diamond of tiles inside the
// 74 x 56 cell grid, and every place the demo names on it or on the maps made from it (help
// links, the NPC finder's entries, world-map places, jump cells, entry cells) lies on a free cell
// of that ground.
MapPackSpec DemoMap();

// The walking map (map 12): a 100 x 100 grass map (cells 134 x 101) whose hero cell (50, 50) has
// free cells all round. A wall runs down x = 57 (y 44..56); a pocket at (44, 56) is ringed by
// blocked cells so that nothing reaches it; and the box at (40, 40) is a free cell shut in by
// eight blocked ones.
MapPackSpec WalkMap();
constexpr int kWalkWallX = 57, kWalkWallTop = 44, kWalkWallBottom = 56;
constexpr int kWalkPocketX = 44, kWalkPocketY = 56;
constexpr int kWalkBoxX = 40, kWalkBoxY = 40;

// The gap map (map 13): a 100 x 100 grass map (cells 134 x 101) with a wall across the whole
// block column kGapWallBlockX (cells 70..76) except the one block row kGapBlockY (cells 25..29):
// a coarse route from one side to the other leads through that block.
MapPackSpec GapMap();
constexpr int kGapWallBlockX = 10, kGapBlockY = 5;

// The scene map (map 31): a 100 x 100 grass map (cells 134 x 101) with a standing tree on the
// tile of cell (52, 48), down and right of the hero's start cell (50, 50), and an object whose
// picture is missing on the tile of cell (48, 50).
MapPackSpec SceneMap();
constexpr int kSceneTreeTileX = 41, kSceneTreeTileY = 37;
constexpr int kSceneMissingTileX = 36, kSceneMissingTileY = 36;

// The world map's region maps (101, 102): the demo map with the named places given (lines of
// the .pos file) and an area of cells named "Meadow".
MapPackSpec WorldMapPlaces(const std::string& positions);

// The maps a walk crosses: 101 - 102 - 103 in region 1, 206 and 210 in region 2, 303 in region
// 3, each the demo map with its jump table; 103 and 210 are linked across their regions, 206 and
// 303 by the fixed crossing. Each entry: the map's id, its places and its jump lines.
struct RouteMap {
    int id;
    const char* positions;
    const char* jumps;
};
extern const RouteMap kRouteMaps[6];
// The region tables (map/auto/<region>.mif) and the region links (map/auto/link.mif) of those
// maps: file name -> text.
std::vector<std::pair<std::string, std::string>> RouteFiles();

}  // namespace mkgame
