#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "client/map/ini_reader.h"
#include "client/map/map_grid.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/ground_art.h"
#include "tools/mkgame/map_pack.h"
#include "tools/mkgame/pack_writer.h"

namespace {

using mkgame::MapPackSpec;
using test_support::ScopedCurrentDir;
using test_support::TempDir;

// A game folder holding map packs, made the current folder for the test.
class MapFolder {
public:
    MapFolder() : m_cd(m_dir.Path()) {}
    ~MapFolder() { WFile::CloseAllDataFiles(); }
    // Writes "<name>.dat"; `edit` may change or drop files before the pack is written.
    template <class Edit>
    void Write(const std::string& name, const MapPackSpec& spec, Edit edit) {
        auto files = mkgame::MapFiles(name, spec);
        edit(files);
        mkgame::PackWriter pack;
        for (auto& [file, bytes] : files) pack.Add(file, bytes);
        std::string error;
        std::filesystem::create_directories(std::filesystem::path(m_dir / name).parent_path());
        ASSERT_TRUE(pack.Write(m_dir / (name + ".dat"), &error)) << error;
    }
    void Write(const std::string& name, const MapPackSpec& spec) {
        Write(name, spec, [](auto&) {});
    }
    std::string ErrorLog() const {
        std::error_code ec;
        return std::filesystem::exists(m_dir / "kverror.txt", ec) ? m_dir.Read("kverror.txt") : "";
    }

private:
    TempDir m_dir;
    ScopedCurrentDir m_cd;
};

MapPackSpec SmallMap() {
    MapPackSpec s;
    s.width = 60;
    s.height = 52;   // cell grid 75 x 57
    s.tiles.assign(size_t(s.width * s.height), 0);
    s.tiles[size_t(3 * s.width + 2)] = 0x1234;       // tile (2, 3)
    s.objects.assign(size_t(s.width * s.height), 0);
    s.objects[size_t(7 * s.width + 5)] = 0x0410;     // tile (5, 7): group 1, image 1
    s.blocks = {{10, 4, 2}, {11, 4, 1}, {12, 4, 3}};
    s.areas = {{1, 2, 3}};
    s.helps = {{4, 5, 6}};
    std::string longName(150, 'x');
    s.areaNames = "[area]\r\n1=Meadow\r\n2 = Spaced\r\n3=" + longName + "\r\n";
    s.mapPoints = "(1,2) 7\n(3,4)\n(5,6) 8\n";
    s.ambient =
        "#4 #5 #6\r\n"
        "1 (10,10,4,4) (1,7,7) (2,8,7)\r\n"
        "0 (0,0,5,5) (1,9,9) (1,1,1) (1,2,2) (1,3,3) (1,4,4) (1,5,5) (1,0,0)\r\n";
    s.positions = "1 (20,21) Old well\r\n2 (22,23) \r\n3 (1,1) Never read\r\n";
    // A blank line does not start with the three numbers: it ends the reading too.
    s.extraPositions = "9 (30,31) Harbour\r\n\r\n10 (32,33) After the blank\r\n";
    return s;
}

std::unique_ptr<CMapGrid> NewGrid() { return std::make_unique<CMapGrid>(); }

TEST(MapLoader, ReadsEveryLayerAndTableOfAPack) {
    MapFolder folder;
    folder.Write("map/0012", SmallMap());
    auto g = NewGrid();
    ASSERT_TRUE(g->Load("map/0012"));
    EXPECT_EQ(g->m_width, 60);
    EXPECT_EQ(g->m_height, 52);
    EXPECT_EQ(g->m_cellWidth, 75);
    EXPECT_EQ(g->m_cellHeight, 57);
    EXPECT_EQ(g->GetTile(2, 3), 0x1234);
    EXPECT_EQ(g->GetObject(5, 7), 0x0410);
    EXPECT_TRUE(g->TileHoldsAnything(5, 7));
    EXPECT_FALSE(g->TileHoldsAnything(2, 3));
    EXPECT_EQ(g->GetBlock(10, 4), 2);
    EXPECT_EQ(g->GetBlock(11, 4), 1);
    EXPECT_EQ(g->GetBlock(12, 4), 1);   // set in both passes
    EXPECT_EQ(g->GetBlock(13, 4), 0);
    EXPECT_EQ(g->GetArea(1, 2), 3);
    EXPECT_EQ(g->GetHelp(4, 5), 6);

    EXPECT_STREQ(g->m_areaNames[0], "Meadow");
    EXPECT_STREQ(g->m_areaNames[1], "");              // blanks around "=": no match
    EXPECT_EQ(std::string(g->m_areaNames[2]), std::string(99, 'x'));

    ASSERT_EQ(g->m_mapPointCount, 2);                // the two-number line is skipped
    EXPECT_EQ(g->m_mapPoints[1].id, 8);
    EXPECT_EQ(g->m_mapPoints[1].x, 5);

    ASSERT_EQ(g->m_ambientKindCount, 3);
    EXPECT_EQ(g->m_ambientKinds[2], 6);
    ASSERT_EQ(g->m_ambientAreaCount, 2);
    const CAmbientArea& diamond = g->m_ambientAreas[0];
    EXPECT_EQ(diamond.shape, 1);
    EXPECT_EQ(diamond.left, 4);
    EXPECT_EQ(diamond.bottom, 10);
    EXPECT_EQ(g->m_ambientAreas[1].right, 5);

    ASSERT_EQ(g->m_positionCount, 1);                // the empty name ends the reading
    EXPECT_STREQ(g->m_positions[0].name, "Old well");
    EXPECT_EQ(g->m_positions[0].y, 21);

    g->LoadExtraPositions("map/0012");
    ASSERT_EQ(g->m_positionCount, 1);
    EXPECT_STREQ(g->m_positions[0].name, "Harbour");
    EXPECT_EQ(g->GetTile(2, 3), 0x1234);            // nothing else changes
}

TEST(MapLoader, BlockBitsPastTheRowEndMarkTheLastCell) {
    MapFolder folder;
    MapPackSpec s;
    s.width = s.height = 74;   // (148 * 32 / 48 + 1) = 99 cells wide: 7 words a row
    folder.Write("map/0001", s, [](auto& files) {
        auto& block = files["map/0001/0001.block"];
        // Row 0 of pass 1, word 6 (cells 90..104): bit 3 stands for cell 101, past the end.
        block[8 + 6 * 2] = 1 << 3;
    });
    auto g = NewGrid();
    ASSERT_TRUE(g->Load("map/0001"));
    ASSERT_EQ(g->m_cellWidth, 99);
    EXPECT_EQ(g->GetBlock(98, 0), 2);
}

TEST(MapLoader, LargeTablesKeepTheirFirstEntries) {
    MapFolder folder;
    MapPackSpec s;
    for (int i = 0; i < 120; ++i) s.mapPoints += "(" + std::to_string(i) + ",1) " + std::to_string(i) + "\n";
    for (int i = 0; i < 12; ++i) s.ambient += "0 (1,1,9,9)\n";
    for (int i = 0; i < 120; ++i) s.positions += std::to_string(i) + " (1,2) P" + std::to_string(i) + "\n";
    folder.Write("map/0002", s);
    auto g = NewGrid();
    ASSERT_TRUE(g->Load("map/0002"));
    EXPECT_EQ(g->m_mapPointCount, 100);
    EXPECT_EQ(g->m_mapPoints[99].id, 99);
    EXPECT_EQ(g->m_ambientAreaCount, 10);
    EXPECT_EQ(g->m_positionCount, 100);
}

TEST(MapLoader, MissingOrBrokenRequiredLayersKeepThePreviousMap) {
    MapFolder folder;
    folder.Write("map/0012", SmallMap());
    struct Case {
        const char* what;
        void (*edit)(std::map<std::string, std::vector<uint8_t>>&);
    };
    const Case cases[] = {
        {"no object file", [](auto& f) { f.erase("map/0003/0003.obj"); }},
        {"no ground file", [](auto& f) { f.erase("map/0003/0003.map"); }},
        {"ground file cut in the header", [](auto& f) { f["map/0003/0003.map"].resize(6); }},
        {"ground file one word short", [](auto& f) { f["map/0003/0003.map"].resize(8 + 4 * 100 * 100 - 4); }},
        {"header larger than the rows", [](auto& f) { f["map/0003/0003.map"][0] = 200; }},
        {"object file shorter than the ground size", [](auto& f) { f["map/0003/0003.obj"].resize(100); }},
    };
    for (const Case& c : cases) {
        MapPackSpec big;
        big.width = big.height = 100;
        folder.Write("map/0003", big, c.edit);
        auto g = NewGrid();
        ASSERT_TRUE(g->Load("map/0012"));
        const std::string logBefore = folder.ErrorLog();
        EXPECT_FALSE(g->Load("map/0003")) << c.what;
        EXPECT_EQ(g->m_width, 60) << c.what;
        EXPECT_EQ(g->GetTile(2, 3), 0x1234) << c.what;
        EXPECT_EQ(g->GetBlock(10, 4), 2) << c.what;
        EXPECT_GT(folder.ErrorLog().size(), logBefore.size()) << c.what;
    }
    auto g = NewGrid();
    EXPECT_FALSE(g->Load("map/9999"));   // no pack at all
    EXPECT_FALSE(g->Load("map"));        // too short to name a map
}

TEST(MapLoader, BrokenOptionalLayersAreLeftEmptyAndTheMapStillLoads) {
    MapFolder folder;
    folder.Write("map/0004", SmallMap(), [](auto& f) {
        f["map/0004/0004.block"].resize(20);
        f["map/0004/0004.are"].resize(10);
        f.erase("map/0004/0004.hlp");
    });
    auto g = NewGrid();
    g->SetBlock(10, 4, 1);   // left over from an earlier map
    ASSERT_TRUE(g->Load("map/0004"));
    EXPECT_EQ(g->GetBlock(10, 4), 0);
    EXPECT_EQ(g->GetArea(1, 2), 0);
    EXPECT_EQ(g->GetHelp(4, 5), 0);
    EXPECT_EQ(g->GetTile(2, 3), 0x1234);
    EXPECT_NE(folder.ErrorLog().find("0004.block"), std::string::npos);
    EXPECT_NE(folder.ErrorLog().find("0004.are"), std::string::npos);
}

TEST(MapLoader, LoadingFreesTheListsOfThePreviousMap) {
    MapFolder folder;
    folder.Write("map/0012", SmallMap());
    auto g = NewGrid();
    CCharacter a;
    a.id = 5;
    g->SetSize(60, 52);
    g->AddToCell(3, 3, &a, 1);
    g->MoveToTile(3, 3, &a);
    ASSERT_TRUE(g->Load("map/0012"));
    EXPECT_EQ(g->CellSlot(3, 3).occupants, nullptr);
    EXPECT_EQ(g->TileSlot(a.cur_x2, a.cur_y2).occupants, nullptr);
    EXPECT_FALSE(g->TileHoldsAnything(a.cur_x2, a.cur_y2));
}

// A map's objects replace the previous map's over the new map's size.
TEST(MapLoader, TheNextMapsObjectsReplaceThePreviousOnes) {
    MapFolder folder;
    folder.Write("map/0012", SmallMap());
    MapPackSpec moved = SmallMap();
    moved.objects[size_t(7 * moved.width + 5)] = 0;
    moved.objects[size_t(8 * moved.width + 9)] = 0x0410;
    folder.Write("map/0013", moved);
    auto g = NewGrid();
    ASSERT_TRUE(g->Load("map/0012"));
    ASSERT_TRUE(g->Load("map/0013"));
    EXPECT_FALSE(g->TileHoldsAnything(5, 7));
    EXPECT_TRUE(g->TileHoldsAnything(9, 8));
}

// A load clears only the cell grid it replaces: what the cells of a larger grid held, read from
// a map or set since, never shows when the grid grows again.
TEST(MapLoader, CellsOfALargerGridAreClearWhenTheGridGrowsAgain) {
    MapFolder folder;
    MapPackSpec big = SmallMap();
    big.width = big.height = 200;   // cell grid 267 x 201
    big.tiles.clear();
    big.objects.clear();
    big.blocks = {{250, 190, 2}};
    big.areas = {{250, 190, 4}};
    big.helps = {{250, 190, 5}};
    folder.Write("map/0012", big);
    folder.Write("map/0013", SmallMap());   // cell grid 75 x 57
    auto g = NewGrid();
    ASSERT_TRUE(g->Load("map/0012"));
    ASSERT_EQ(g->GetBlock(250, 190), 2);
    ASSERT_TRUE(g->Load("map/0013"));
    g->SetSize(200, 200);
    EXPECT_EQ(g->GetBlock(250, 190), 0);
    EXPECT_EQ(g->GetArea(250, 190), 0);
    EXPECT_EQ(g->GetHelp(250, 190), 0);

    g->SetBlock(260, 10, 2);
    g->SetArea(260, 10, 1);
    g->SetBlock(5, 5, 1);
    g->SetSize(60, 52);   // the grid shrinks before the next load
    EXPECT_EQ(g->GetBlock(5, 5), 1);
    ASSERT_TRUE(g->Load("map/0013"));
    g->SetSize(200, 200);
    EXPECT_EQ(g->GetBlock(260, 10), 0);
    EXPECT_EQ(g->GetArea(260, 10), 0);
    EXPECT_EQ(g->GetBlock(5, 5), 0);
}

// The loader closes the map's pack when it opened it, and leaves it open when it was open.
TEST(MapLoader, APackThatWasOpenStaysOpen) {
    MapFolder folder;
    folder.Write("map/0012", SmallMap());
    auto g = NewGrid();
    for (bool openBefore : {false, true}) {
        if (openBefore) { ASSERT_EQ(WFile::OpenDataFile("map/0012.dat"), 0); }
        ASSERT_TRUE(g->Load("map/0012"));
        g->LoadExtraPositions("map/0012");
        EXPECT_EQ(g->m_positionCount, 1);
        EXPECT_EQ(WFile::IsDataFileOpen("map/0012.dat"), openBefore);
    }
}

TEST(IniReader, FindsSectionsAndKeysByExactName) {
    MapFolder folder;
    MapPackSpec s;
    s.areaNames = "[other]\r\nk=no\r\n[area]\r\nk=yes\r\nK=case\r\nempty=\r\nlong=abcdefgh\r\n[tail\r\nt=1\nlast=";
    folder.Write("map/0005", s);
    WFile::OpenDataFile("map/0005.dat");
    CIniReader ini;
    ASSERT_TRUE(ini.Load("map/0005/0005.co"));
    char buf[6];
    struct Case { const char* section; const char* key; bool found; const char* value; };
    const Case cases[] = {
        {"area", "k", true, "yes"},       {"area", "K", true, "case"},  {"other", "k", true, "no"},
        {"area", "empty", true, ""},      {"area", "long", true, "abcde"}, {"tail", "t", true, "1"},
        {"area", "missing", false, ""},   {"Area", "k", false, ""},     {"are", "k", false, ""},
        {"tail", "last", false, ""},
    };
    for (const Case& c : cases) {
        std::memset(buf, '?', sizeof buf);
        EXPECT_EQ(ini.GetString(c.section, c.key, buf, sizeof buf), c.found) << c.section << "/" << c.key;
        if (c.found) { EXPECT_STREQ(buf, c.value) << c.section << "/" << c.key; }
    }
    EXPECT_FALSE(ini.Load("map/0005/none.co"));
    ini.Close();
    EXPECT_FALSE(ini.GetString("area", "k", buf, sizeof buf));
}

// Ground under every cell a hero can stand on, in each map the game folder writer makes: the
// client draws a cell's 48 x 32 box centred across on its point (48 x, 32 y) of the ground's
// picture and above it (on the screen), and black where a point of the picture lies on no tile
// of the grid (the cell grid reaches past the tiles' diamond at every corner). Each cell the
// loaded map leaves free lies whole on tiles.
TEST(MapLoader, EveryFreeCellOfTheWritersMapsLiesOnItsGround) {
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const struct { const char* name; MapPackSpec spec; } kMaps[] = {
        {"map/0080", mkgame::DemoMap()}, {"map/0012", mkgame::WalkMap()},  {"map/0013", mkgame::GapMap()},
        {"map/0031", mkgame::SceneMap()}, {"map/0101", mkgame::WorldMapPlaces(mkgame::kRouteMaps[0].positions)},
        {"map/080", mkgame::CheckMap()}};
    for (const auto& m : kMaps) {
        MapFolder folder;
        folder.Write(m.name, m.spec);
        auto g = NewGrid();
        ASSERT_TRUE(g->Load(m.name)) << m.name;
        int free = 0, bare = 0;
        std::string first;
        for (int x = 0; x < g->m_cellWidth; ++x)
            for (int y = 0; y < g->m_cellHeight; ++y) {
                if (g->GetBlock(x, y) != 0) continue;
                ++free;
                bool whole = true;
                for (int dx : {-24, 0, 23})
                    for (int dy : {0, 16, 31}) {
                        const int px = 48 * x + dx, py = 32 * y + dy;
                        const int tx = floorDiv(px + 32 * g->m_width - 2 * py, 64);
                        const int ty = floorDiv(px + 2 * py - 32 * g->m_width, 64);
                        whole = whole && tx >= 0 && ty >= 0 && tx < g->m_width && ty < g->m_height;
                    }
                if (!whole && bare++ == 0) first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_GT(free, g->m_cellWidth * g->m_cellHeight / 3) << m.name;
        EXPECT_EQ(bare, 0) << m.name << ": free cells off the ground, the first " << first;
    }
}

}  // namespace
