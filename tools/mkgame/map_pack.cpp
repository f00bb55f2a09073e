#include "tools/mkgame/map_pack.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tools/mkgame/ground_art.h"

namespace mkgame {

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

std::vector<uint8_t> Layer(int w, int h, const std::vector<int32_t>& words) {
    std::vector<uint8_t> out;
    PutInt32(out, w);
    PutInt32(out, h);
    for (int i = 0; i < w * h; ++i) PutInt32(out, i < int(words.size()) ? words[size_t(i)] : 0);
    return out;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A map of width x height cells whose tile word at (x, y) is tile(x, y).
template <typename Tile>
MapPackSpec TiledMap(int width, int height, Tile tile) {
    MapPackSpec s;
    s.width = width;
    s.height = height;
    s.tiles.assign(size_t(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.tiles[size_t(y * width + x)] = tile(x, y);
    return s;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool CellOnGround(const MapPackSpec& s, int x, int y) {
    const int w = std::clamp(s.width, 50, 700), h = std::clamp(s.height, 50, 500);
    // The cell's 48 x 32 box: centred on its point (48 x, 32 y) across, above it (on the screen)
    // up; a point (px, py) of the ground lies on the tile the client's cell-to-tile rule gives.
    for (int dx : {-24, 0, 23})
        for (int dy : {0, 16, 31}) {
            const int px = 48 * x + dx, py = 32 * y + dy;
            const int tx = FloorDiv(px + 32 * w - 2 * py, 64), ty = FloorDiv(px + 2 * py - 32 * w, 64);
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) return false;
        }
    return true;
}

void BlockBareCells(MapPackSpec& s) {
    int cw = 0, ch = 0;
    CellGridSize(s.width, s.height, &cw, &ch);
    std::set<std::pair<int, int>> listed;
    for (auto [x, y, kind] : s.blocks) listed.emplace(x, y);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (!CellOnGround(s, x, y) && !listed.count({x, y})) s.blocks.emplace_back(x, y, 3);
}

void CellGridSize(int width, int height, int* cellWidth, int* cellHeight) {
    const int w = std::clamp(width, 50, 700), h = std::clamp(height, 50, 500);
    *cellWidth = std::clamp((w + h) * 32 / 48 + 1, 50, 700);
    *cellHeight = std::clamp((w + h) / 2 + 1, 50, 500);
}

std::map<std::string, std::vector<uint8_t>> MapFiles(const std::string& name, const MapPackSpec& s) {
    const std::string stem = name.size() > 4 ? name.substr(4) : name;
    const std::string base = name + "/" + stem;
    std::map<std::string, std::vector<uint8_t>> files;
    files[base + ".map"] = Layer(s.width, s.height, s.tiles);
    files[base + ".obj"] = Layer(s.width, s.height, s.objects);

    int cw = 0, ch = 0;
    CellGridSize(s.width, s.height, &cw, &ch);
    const int wordsPerRow = (cw + 14) / 15;
    std::vector<uint16_t> passes(size_t(2 * ch * wordsPerRow), 0);
    for (auto [x, y, kind] : s.blocks) {
        if (x < 0 || y < 0 || x >= cw || y >= ch) continue;
        const int bit = 14 - x % 15;
        if (kind & 2) passes[size_t((0 * ch + y) * wordsPerRow + x / 15)] |= uint16_t(1 << bit);
        if (kind & 1) passes[size_t((1 * ch + y) * wordsPerRow + x / 15)] |= uint16_t(1 << bit);
    }
    std::vector<uint8_t> block;
    PutInt32(block, cw);
    PutInt32(block, ch);
    for (uint16_t w : passes) {
        block.push_back(uint8_t(w));
        block.push_back(uint8_t(w >> 8));
    }
    files[base + ".block"] = block;

    auto bytes = [&](const std::vector<std::tuple<int, int, int>>& cells) {
        std::vector<uint8_t> out(size_t(cw * ch), 0);
        for (auto [x, y, v] : cells)
            if (x >= 0 && y >= 0 && x < cw && y < ch) out[size_t(y * cw + x)] = uint8_t(v);
        return out;
    };
    if (!s.areas.empty()) files[base + ".are"] = bytes(s.areas);
    if (!s.helps.empty()) files[base + ".hlp"] = bytes(s.helps);
    if (!s.areaNames.empty()) files[base + ".co"] = Text(s.areaNames);
    if (!s.mapPoints.empty()) files[base + ".mp"] = Text(s.mapPoints);
    if (!s.ambient.empty()) files[base + ".ani"] = Text(s.ambient);
    if (!s.positions.empty()) files[base + ".pos"] = Text(s.positions);
    if (!s.extraPositions.empty()) files[base + "0.pos"] = Text(s.extraPositions);
    if (!s.jumps.empty()) files[base + ".jmp"] = Text(s.jumps);
    return files;
}

void AddMapPack(PackSet& packs, const std::string& name, const MapPackSpec& spec) {
    PackWriter& pack = packs[name + ".dat"];
    for (auto& [file, bytes] : MapFiles(name, spec)) pack.Add(file, bytes);
}

MapPackSpec DemoMap() {
    MapPackSpec s = TiledMap(60, 50, [](int x, int y) {
        // Grass (tile 1) with a pond of water (tile 2) in the middle; variants vary.
        const bool water = (x - 30) * (x - 30) + (y - 25) * (y - 25) < 25;
        const int t = water ? 1 : 0;
        return ((x + y) % 13) << 10 | t << 5 | t;
    });
    s.objects.assign(size_t(s.width * s.height), 0);
    s.objects[size_t(10 * s.width + 12)] = 1 << 10 | 1 << 4;   // group 1, image 1
    for (int y = 50; y < 56; ++y) s.blocks.emplace_back(40, y, 2);
    for (int x = 5; x < 20; ++x)
        for (int y = 5; y < 20; ++y) s.areas.emplace_back(x, y, 1);
    s.helps.emplace_back(12, 12, 1);
    // The last cell of ground on the entry's side of the map (a walk there ends on it): a named
    // area of one cell, with a help tip, so that the hero arriving there is told its name.
    s.areas.emplace_back(43, 46, 3);
    s.helps.emplace_back(43, 46, 2);
    // Named apart from the map itself (the demo server calls it "Meadow"): the world map shows a
    // hovered cell's area beside the map's name.
    s.areaNames = "[area]\r\n1=Clover\r\n2=Pond\r\n3=East End\r\n";
    s.mapPoints = "(30,30) 1\r\n";
    s.ambient = "#1 #2\r\n0 (10,10,20,20) (1,12,12) (1,15,15)\r\n1 (40,10,50,20) (2,45,15) (2,41,11)\r\n";
    s.positions = "1 (20,20) Well\r\n2 (35,40) Gate\r\n";
    BlockBareCells(s);
    return s;
}

MapPackSpec WalkMap() {
    MapPackSpec s = TiledMap(100, 100, [](int x, int y) {
        // Grass, with patches of the second surface scattered so that no two places look
        // alike (a moving view can be measured against the ground).
        const int t = (x * 7 + y * 11) % 6 == 0 || (x * y) % 17 == 3 ? 1 : 0;
        return ((x * 3 + y) % 13) << 10 | t << 5 | t;
    });
    for (int y = kWalkWallTop; y <= kWalkWallBottom; ++y) s.blocks.emplace_back(kWalkWallX, y, 3);
    // A ring round a free cell, once round the pocket and once round the box.
    for (auto [cx, cy] : {std::pair{kWalkPocketX, kWalkPocketY}, std::pair{kWalkBoxX, kWalkBoxY}})
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) s.blocks.emplace_back(cx + dx, cy + dy, 3);
    s.areaNames = "[area]\r\n1=Field\r\n";
    BlockBareCells(s);
    return s;
}

MapPackSpec WorldMapPlaces(const std::string& positions) {
    MapPackSpec s = DemoMap();
    s.positions = positions;
    s.extraPositions.clear();
    return s;
}

// Heroes enter each map at (12, 30); the jump cells lie 16 cells east of it, so that a walk
// there takes coarse legs.
const RouteMap kRouteMaps[6] = {
    {101, "0 (60,30) Stone Town,East gate\r\n1 (20,20) Well\r\n4 (50,15) Smithy\r\n12 (45,42) Old Tower\r\n", "J 1 east 0,0,36,25 a 102 0\r\n"},
    {102, "0 (10,30) Green Field,West gate\r\n", "J 1 west 0,0,10,30 a 101 0\r\nJ 1 east 0,0,28,30 a 103 0\r\n"},
    {103, "0 (10,30) Stone Town,West gate\r\n", "J 1 west 0,0,10,30 a 102 0\r\nJ 1 north 0,0,30,34 a 210 0\r\n"},
    {206, "1 (20,20) Ford\r\n", "J 1 river 0,0,12,30 a 210 0\r\nJ 1 bridge 0,0,30,20 a 303 0\r\n"},
    {210, "1 (20,20) River Gate\r\n", "J 1 south 0,0,12,30 a 103 0\r\nJ 1 river 0,0,28,30 a 206 0\r\n"},
    {303, "1 (20,20) Bridge\r\n", "J 1 bridge 0,0,20,20 a 206 0\r\n"},
};

std::vector<std::pair<std::string, std::string>> RouteFiles() {
    return {
        {"map/auto/1.mif", "3\r\n101 102 103\r\n0 1 0\r\n1 0 1\r\n0 1 0\r\n"},
        {"map/auto/2.mif", "2\r\n206 210\r\n0 1\r\n1 0\r\n"},
        {"map/auto/3.mif", "1\r\n303\r\n0\r\n"},
        {"map/auto/link.mif", "103,210\r\n"},
    };
}

MapPackSpec GapMap() {
    MapPackSpec s = TiledMap(100, 100, [](int x, int y) { return ((x + 2 * y) % 13) << 10; });
    int cw = 0, ch = 0;
    CellGridSize(s.width, s.height, &cw, &ch);
    for (int x = 7 * kGapWallBlockX; x < 7 * kGapWallBlockX + 7; ++x)
        for (int y = 0; y < ch; ++y)
            if (y / 5 != kGapBlockY) s.blocks.emplace_back(x, y, 3);
    s.areaNames = "[area]\r\n1=Gap\r\n";
    BlockBareCells(s);
    return s;
}

MapPackSpec SceneMap() {
    MapPackSpec s = TiledMap(100, 100, [](int x, int y) { return ((x + y) % 13) << 10; });
    s.objects.assign(size_t(s.width * s.height), 0);
    auto object = [](int group, int image) { return int32_t(image << 10 | (group & 63) << 4); };
    s.objects[size_t(kSceneTreeTileY * s.width + kSceneTreeTileX)] = object(kTreeGroup, kTreeImage);
    s.objects[size_t(kSceneMissingTileY * s.width + kSceneMissingTileX)] = object(kTreeGroup, kMissingObjectImage);
    s.areaNames = "[area]\r\n1=Glade\r\n";
    BlockBareCells(s);
    return s;
}

}  // namespace mkgame
