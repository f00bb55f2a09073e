// Walks across maps: the region tables and their cheapest chains, the links between regions,
// the jump tables of the maps, and how the world map object plans a route from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/actor/hero.h"
#include "client/map/world_map_wnd.h"
#include "client/map/world_route.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"

namespace {

using world_route::JumpPoint;
using world_route::RegionLinks;
using world_route::RegionTable;

std::vector<int> Chain(const char* table, int start, int target) {
    RegionTable t;
    EXPECT_TRUE(world_route::ReadRegionTable(table, &t)) << table;
    int route[world_route::kMaxTableMaps];
    const int n = world_route::ShortestRoute(t, start, target, route);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(t.maps[route[i]]);
    return out;
}

TEST(RegionTables, TheCheapestChainSettlesTiesOnTheLowerIndexAndZeroMeansNoLink) {
    // Four maps: 0 -> 1 -> 3 and 0 -> 2 -> 3 cost the same; the chain through index 1 wins.
    const char* square = "4\n101 102 103 104\n0 1 1 0\n1 0 0 1\n1 0 0 1\n0 1 1 0\n";
    EXPECT_EQ(Chain(square, 0, 3), (std::vector<int>{102, 104}));
    // A neighbour reached directly needs no map between.
    EXPECT_EQ(Chain(square, 0, 1), (std::vector<int>{102}));
    // From a map to itself there is no chain, even where the table links a map to itself.
    EXPECT_EQ(Chain(square, 2, 2), std::vector<int>{});
    EXPECT_EQ(Chain("2\n101 102\n5 1\n1 5\n", 0, 0), std::vector<int>{});
    // The cheaper way round beats the dear direct link.
    EXPECT_EQ(Chain("3 101 102 103  0 1 9  1 0 1  9 1 0", 0, 2), (std::vector<int>{102, 103}));
    // A map whose row is all zeros leads nowhere: what lies only behind it cannot be reached.
    EXPECT_TRUE(Chain("3 101 102 103  0 1 0  0 0 0  0 1 0", 0, 2).empty());
    // Costs summing to 255 or more count as unreachable.
    EXPECT_TRUE(Chain("3 101 102 103  0 200 0  0 0 60  0 0 0", 0, 2).empty());
}

TEST(RegionTables, AreRefusedWhenTheyDoNotHoldAllTheirNumbers) {
    RegionTable t;
    const char* bad[] = {"", "0", "14 1 2 3 4 5 6 7 8 9 10 11 12 13 14", "2 101 102 0 1 1", "2 101 x 0 1 1 0", "-3"};
    for (const char* text : bad) {
        EXPECT_FALSE(world_route::ReadRegionTable(text, &t)) << text;
        EXPECT_EQ(t.count, 0) << text;
    }
    ASSERT_TRUE(world_route::ReadRegionTable("2\r\n101 102\r\n0 -4\r\n300 0\r\n", &t));
    // 0, negative and oversized costs are all "no link".
    EXPECT_EQ(t.cost[0][0], world_route::kUnreachable);
    EXPECT_EQ(t.cost[0][1], world_route::kUnreachable);
    EXPECT_EQ(t.cost[1][0], world_route::kUnreachable);
    EXPECT_EQ(world_route::TableIndex(t, 102), 1);
    EXPECT_EQ(world_route::TableIndex(t, 103), -1);
}

TEST(RegionLinks, EachLinkIsKeptInBothRegionsWhileTheyHaveRoom) {
    RegionLinks links;
    // Region 1 gets six links: the sixth finds no slot. A line with an id of 1000 or more is
    // skipped; a line below 100 ends the file.
    world_route::ReadRegionLinks("101,201\r\n102,202\n103,203\n104,204\n105,205\n106,206\n150,1200\n"
                                 "301,401\n50,150\n160,260\n",
                                 &links);
    ASSERT_TRUE(links.Loaded());
    for (int i = 0; i < world_route::kLinksPerRegion; ++i) {
        EXPECT_EQ(links.slots[0][i].from, 101 + i) << i;
        EXPECT_EQ(links.slots[0][i].to, 201 + i) << i;
    }
    // Region 2 holds the far sides of the first five; the sixth finds it full too.
    EXPECT_EQ(links.slots[1][4].from, 205);
    EXPECT_EQ(links.slots[1][4].to, 105);
    EXPECT_EQ(links.slots[2][0].from, 301);
    EXPECT_EQ(links.slots[3][0].to, 301);
    // Nothing after the stop line.
    EXPECT_EQ(links.slots[5][0].from, -1);
    RegionLinks empty;
    world_route::ReadRegionLinks("not a link\n101,201\n", &empty);
    EXPECT_FALSE(empty.Loaded());
}

TEST(JumpTables, TheFirstJumpLineToTheMapWins) {
    struct Case {
        const char* line;
        bool jump;
        int x, y, target;
    };
    const Case cases[] = {
        {"J 1 gate 0,0,12,34 a 102 0", true, 12, 34, 102},
        {">door 7 w 5,6,7,8 z 999 1", true, 7, 8, 999},
        {"N 1 gate 0,0,12,34 a 102 0", false, 0, 0, 0},      // not a jump kind
        {"J 1 gate 0,0,12,34", false, 0, 0, 0},              // seven fields name no map
        {"J 1 gate 0,0,12,34 a 1020", true, 12, 34, 102},    // the map id has three digits at most
        {"J 1 gate 0,0,12 a 102 0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        JumpPoint j;
        EXPECT_EQ(world_route::ParseJumpLine(c.line, &j), c.jump) << c.line;
        if (c.jump) { EXPECT_EQ(std::make_tuple(j.x, j.y, j.target), std::make_tuple(c.x, c.y, c.target)) << c.line; }
    }
    // Lines end at CR, LF or 0xFF; the first line in file order that leads to the map wins.
    const std::string table = "J 1 a 0,0,1,1 a 103 0\xff" "J 1 b 0,0,2,2 a 102 0\r\nJ 1 c 0,0,3,3 a 102 0\n";
    JumpPoint j;
    ASSERT_TRUE(world_route::FindJump(table.data(), table.size(), 102, &j));
    EXPECT_EQ(std::make_pair(j.x, j.y), std::make_pair(2, 2));
    EXPECT_FALSE(world_route::FindJump(table.data(), table.size(), 104, &j));
    // An overlong line is read up to its 999th character and does not spill into the next.
    const std::string longLine = std::string(2000, 'x') + "\nJ 1 d 0,0,4,4 a 104 0";
    ASSERT_TRUE(world_route::FindJump(longLine.data(), longLine.size(), 104, &j));
    EXPECT_EQ(j.x, 4);
}

// The world map object over a folder with region tables and link.mif and jump tables held in
// memory: region 1 chains 101 - 102 - 103; region 2 holds 206 and 210; region 3 303 and 305.
class RoutePlanning : public ::testing::Test {
protected:
    void SetUp() override {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
        m_dir.Write("map/auto/1.mif", "3\n101 102 103\n0 1 0\n1 0 1\n0 1 0\n");
        m_dir.Write("map/auto/link.mif", "103,201\n");
        Jumps(101, "J 1 east 0,0,60,30 a 102 0\n");
        Jumps(102, "J 1 west 0,0,10,30 a 101 0\nJ 1 east 0,0,70,20 a 103 0\n");
        Jumps(103, "J 1 north 0,0,5,5 a 201 0\n");
        Jumps(206, "J 1 bridge 0,0,33,44 a 303 0\n");
        Jumps(303, "J 1 bridge 0,0,22,11 a 206 0\n");
        m_hero = std::make_unique<CHero>();
        g_hero = m_hero.get();
        m_world = std::make_unique<CWorldMapWnd>();
    }
    void TearDown() override {
        m_world.reset();
        g_hero = nullptr;
        WFile::CloseAllDataFiles();
    }
    static void Jumps(int map, const std::string& text) {
        char pack[32], file[32];
        std::snprintf(pack, sizeof pack, "map/%04d.dat", map);
        std::snprintf(file, sizeof file, "map/%04d/%04d.jmp", map, map);
        WFile::OpenMemoryDataFile(pack, {{file, std::vector<uint8_t>(text.begin(), text.end())}});
    }
    std::vector<int> Route() const { return {m_world->m_routeMaps, m_world->m_routeMaps + m_world->m_routeLength}; }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<CHero> m_hero;
    std::unique_ptr<CWorldMapWnd> m_world;
};

TEST_F(RoutePlanning, AChainInTheRegionLeadsFromJumpPointToJumpPointToTheFinalCell) {
    m_hero->m_mapId = 101;
    m_world->GoToMapPos(103, 40, 41);
    EXPECT_EQ(Route(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(std::make_pair(m_world->m_finalX, m_world->m_finalY), std::make_pair(40, 41));
    EXPECT_EQ(m_world->m_routeActive, 1);
    int x = -1, y = -1;
    // The leg on 101 leads to its jump point toward 102.
    ASSERT_TRUE(m_world->FindJumpPoint(0, &x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(60, 30));
    // On the last map the final cell is the answer and the route ends.
    ASSERT_TRUE(m_world->FindJumpPoint(2, &x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(40, 41));
    EXPECT_EQ(m_world->m_routeActive, 0);
    // Beyond the route nothing is given.
    x = y = -7;
    EXPECT_FALSE(m_world->FindJumpPoint(3, &x, &y));
    EXPECT_EQ(x, -7);
}

TEST_F(RoutePlanning, AMissingJumpPointClearsTheRoute) {
    m_hero->m_mapId = 101;
    m_world->GoToMapPos(103, 40, 41);
    // On 102 the jump table has no line toward 104.
    m_world->m_routeMaps[2] = 104;
    m_hero->m_mapId = 102;
    int x = -7, y = -7;
    EXPECT_FALSE(m_world->FindJumpPoint(1, &x, &y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(m_world->m_routeActive, 0);
    EXPECT_EQ(m_world->m_routeLength, 0);
}

TEST_F(RoutePlanning, RegionLinksFollowTheFixedCrossingFirstAndThenLinkMif) {
    struct Case {
        int hero, target;
        int linkMap, nextMap, x, y;
    };
    const Case cases[] = {
        {210, 303, 206, 303, 33, 44},   // whatever link.mif says: 206 toward 303
        {210, 405, 206, 303, 33, 44},
        {305, 150, 303, 206, 22, 11},   // and back: 303 toward 206
        {102, 250, 103, 201, 5, 5},     // link.mif: region 1's link up
    };
    for (const Case& c : cases) {
        m_hero->m_mapId = c.hero;
        int map = c.target, x = 0, y = 0;
        m_world->LoadRegionLinks(&map, &x, &y);
        EXPECT_EQ(std::make_tuple(map, m_world->m_nextRegionMap, x, y), std::make_tuple(c.linkMap, c.nextMap, c.x, c.y))
            << c.hero << " -> " << c.target;
    }
    // No link leads down from region 1: the route is cleared and the target left as it was.
    m_hero->m_mapId = 102;
    int map = 50, x = 3, y = 4;
    m_world->m_nextRegionMap = 7;
    m_world->LoadRegionLinks(&map, &x, &y);
    EXPECT_EQ(std::make_tuple(map, x, y), std::make_tuple(50, 3, 4));
    EXPECT_EQ(m_world->m_nextRegionMap, -1);
}

TEST_F(RoutePlanning, ATargetInTheNextRegionWalksTheChainToItsLink) {
    m_hero->m_mapId = 101;
    m_world->GoToMapPos(250, 8, 9);
    // The target stays what was asked for; the chain ends on the link's map at its jump cell.
    EXPECT_EQ(std::make_tuple(m_world->m_targetMap, m_world->m_targetX, m_world->m_targetY), std::make_tuple(250, 8, 9));
    EXPECT_EQ(Route(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(std::make_pair(m_world->m_finalX, m_world->m_finalY), std::make_pair(5, 5));
    EXPECT_EQ(m_world->m_nextRegionMap, 201);
}

}  // namespace
