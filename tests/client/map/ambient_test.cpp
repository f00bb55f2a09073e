// Ambient areas with their creatures, and the map points that tell the server the hero came near.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/tcp_cache.h"
#include "client/map/map_grid.h"
#include "client/shell/send_command.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/char_art.h"
#include "tools/mkgame/map_pack.h"
#include "tools/mkgame/pack_writer.h"

namespace {

using mkgame::MapPackSpec;

// A folder with the ambient creature sets (kinds 1 and 2) and the map packs a test writes.
class AmbientFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new test_support::TempDir;
        mkgame::PackSet packs;
        mkgame::AddCharacterPacks(packs, false);
        std::string error;
        std::filesystem::create_directories(std::filesystem::path(s_dir->Path()) / "char");
        ASSERT_TRUE(packs["char/100.dat"].Write(std::filesystem::path(s_dir->Path()) / "char/100.dat", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(s_dir->Path());
        m_grid = std::make_unique<CMapGrid>();
    }
    void TearDown() override {
        m_grid.reset();
        ReleaseTcpCache();
        WFile::CloseAllDataFiles();
        std::filesystem::current_path(m_previous);
    }
    void WriteMap(const std::string& name, const std::string& ambient) {
        MapPackSpec s;
        s.width = 60;
        s.height = 52;   // cells 75 x 57
        s.ambient = ambient;
        mkgame::PackWriter pack;
        for (auto& [file, bytes] : mkgame::MapFiles(name, s)) pack.Add(file, bytes);
        std::string error;
        std::filesystem::create_directories(std::filesystem::path(s_dir->Path()) / "map");
        ASSERT_TRUE(pack.Write(std::filesystem::path(s_dir->Path()) / (name + ".dat"), &error)) << error;
    }
    // Every creature of every area, listed once on the draw list of the tile it stands on.
    void ExpectListedWhereTheyStand() const {
        for (int i = 0; i < m_grid->m_ambientAreaCount; ++i) {
            const CAmbientArea& area = m_grid->m_ambientAreas[i];
            for (int k = 0; k < area.creatureCount; ++k) {
                const CCharacter* c = area.creatures[k];
                ASSERT_TRUE(c);
                int tx = 0, ty = 0;
                m_grid->CellToTile(c->x, c->y, &tx, &ty);
                EXPECT_EQ(c->cur_x2, tx);
                EXPECT_EQ(c->cur_y2, ty);
                int listed = 0;
                for (const OccupantNode* n = m_grid->TileSlot(tx, ty).occupants; n; n = n->next) listed += n->character == c;
                EXPECT_EQ(listed, 1) << "area " << i << " creature " << k;
            }
        }
    }
    // How many draw-list entries the whole tile grid holds.
    int ListedAnywhere() const {
        int n = 0;
        for (int x = 0; x < CMapGrid::kColumns; ++x)
            for (int y = 0; y < CMapGrid::kRows; ++y)
                for (const OccupantNode* p = m_grid->TileSlot(x, y).occupants; p; p = p->next) ++n;
        return n;
    }

    static test_support::TempDir* s_dir;
    std::filesystem::path m_previous;
    std::unique_ptr<CMapGrid> m_grid;
};
test_support::TempDir* AmbientFolder::s_dir = nullptr;

TEST_F(AmbientFolder, TheLoaderMakesTheCreaturesItsLinesAskFor) {
    WriteMap("map/0031",
             "#1\r\n"
             // Six triples inside the rectangle: the line's first six parentheses count.
             "0 (20,20,25,25) (1,20,20) (1,21,21) (2,22,22) (1,23,23) (1,24,24) (1,25,25)\r\n"
             // A triple outside the rectangle, and one whose set does not load: both make none,
             // and the slot goes to the next creature.
             "0 (40,40,50,50) (1,51,45) (9,41,41) (2,42,42)\r\n"
             // The diamond from (30, 30) to (24, 24): its corners lie outside, these two inside.
             "1 (30,30,24,24) (1,27,27) (2,28,27) (1,24,24)\r\n");
    ASSERT_TRUE(m_grid->Load("map/0031"));
    ASSERT_EQ(m_grid->m_ambientAreaCount, 3);
    const CAmbientArea& full = m_grid->m_ambientAreas[0];
    const CAmbientArea& dropped = m_grid->m_ambientAreas[1];
    const CAmbientArea& diamond = m_grid->m_ambientAreas[2];
    EXPECT_EQ(full.creatureCount, 5);
    ASSERT_EQ(dropped.creatureCount, 1);
    EXPECT_EQ(dropped.creatures[0]->hair, 2);
    EXPECT_EQ(dropped.creatures[0]->x, 42);
    EXPECT_FALSE(dropped.creatures[1]);
    ASSERT_EQ(diamond.creatureCount, 2);
    EXPECT_EQ(diamond.creatures[1]->x, 28);

    // Each creature is an ambient figure of its kind, translucent below kind 20, wandering
    // inside its own area.
    const CCharacter* c = full.creatures[2];
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(c->cloth, 100);
    EXPECT_EQ(c->hair, 2);
    EXPECT_EQ(c->m_alpha, 100);
    EXPECT_TRUE(c->IsInArea(25, 25));
    EXPECT_FALSE(c->IsInArea(26, 25));
    EXPECT_FALSE(diamond.creatures[0]->IsInArea(24, 24));
    EXPECT_TRUE(diamond.creatures[0]->IsInArea(27, 24));
    ExpectListedWhereTheyStand();
    EXPECT_EQ(ListedAnywhere(), 8);

    // The next load frees them all; so does Stop (the sanitizer watches the frees).
    WriteMap("map/0032", "0 (21,21,23,23) (1,22,22)\r\n");
    ASSERT_TRUE(m_grid->Load("map/0032"));
    EXPECT_EQ(m_grid->m_ambientAreas[2].creatureCount, 0);
    EXPECT_EQ(ListedAnywhere(), 1);
    m_grid->Stop();
    EXPECT_EQ(m_grid->m_ambientAreaCount, 0);
    EXPECT_EQ(ListedAnywhere(), 0);
}

TEST_F(AmbientFolder, CreaturesWanderInTheirAreasAndMoveBetweenTileLists) {
    WriteMap("map/0033", "0 (30,30,34,33) (1,32,32) (2,30,30)\r\n1 (40,30,50,40) (1,45,35)\r\n");
    ASSERT_TRUE(m_grid->Load("map/0033"));
    RandSeed(7);
    bool moved = false;
    for (int frame = 0; frame < 3000; ++frame) {
        for (int i = 0; i < m_grid->m_ambientAreaCount; ++i) m_grid->m_ambientAreas[i].Update();
        for (int i = 0; i < m_grid->m_ambientAreaCount; ++i) {
            const CAmbientArea& area = m_grid->m_ambientAreas[i];
            for (int k = 0; k < area.creatureCount; ++k) {
                const CCharacter* c = area.creatures[k];
                // A creature steps by the heading it chose on its last cell (the first one by the
                // heading it was made with) and carries half steps over: it may stand one cell
                // past the edge, and turns back from there.
                bool near = false;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) near = near || area.Contains(c->x + dx, c->y + dy);
                ASSERT_TRUE(near) << "frame " << frame << ": (" << c->x << ", " << c->y << ")";
                moved = moved || (i == 0 && k == 0 && c->x != 32);
            }
        }
        if (frame % 500 == 0) ExpectListedWhereTheyStand();
    }
    EXPECT_TRUE(moved);
    ExpectListedWhereTheyStand();
    EXPECT_EQ(ListedAnywhere(), 3);
}

// Map points, with the clock in the test's hand and every sent line kept.
class MapPoints : public ::testing::Test {
protected:
    void SetUp() override {
        m_hero = std::make_unique<CHero>();
        m_hero->m_mapId = 80;
        g_hero = m_hero.get();
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, size_t(length)); };
        m_grid = std::make_unique<CMapGrid>();
        m_grid->SetSize(60, 52);
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        g_hero = nullptr;
    }
    void AddPoint(int x, int y, int id) { m_grid->m_mapPoints[m_grid->m_mapPointCount++] = MapPoint{x, y, id, 0, 0}; }
    static std::string Happen(int id, int x, int y) {
        return "happen " + std::to_string(id) + " 80 " + std::to_string(x) + " " + std::to_string(y) + "\n\r";
    }

    clock_facade::ManualClock m_clock{50000};
    std::unique_ptr<CHero> m_hero;
    std::unique_ptr<CMapGrid> m_grid;
    std::vector<std::string> m_sent;
};

TEST_F(MapPoints, AHeroNearAPointTellsTheServerOnceEveryThreeSeconds) {
    AddPoint(30, 30, 7);
    m_grid->CheckMapPoints(27, 30);   // three cells away: nothing
    m_grid->CheckMapPoints(30, 33);
    EXPECT_TRUE(m_sent.empty());
    m_grid->CheckMapPoints(32, 28);
    ASSERT_EQ(m_sent, std::vector<std::string>{Happen(7, 30, 30)});
    m_clock.Advance(2999);
    m_grid->CheckMapPoints(32, 28);
    EXPECT_EQ(m_sent.size(), 1u);
    // The first check 3 seconds on unlocks the point; the next one sends again.
    m_clock.Advance(1);
    m_grid->CheckMapPoints(32, 28);
    EXPECT_EQ(m_sent.size(), 1u);
    m_clock.Advance(16);
    m_grid->CheckMapPoints(31, 31);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1], Happen(7, 30, 30));
}

TEST_F(MapPoints, OfTwoPointsInRangeOnlyTheFirstTriggersPerCheck) {
    AddPoint(10, 10, 1);
    AddPoint(11, 11, 2);
    m_grid->CheckMapPoints(11, 10);
    ASSERT_EQ(m_sent, std::vector<std::string>{Happen(1, 10, 10)});
    m_grid->CheckMapPoints(11, 10);
    EXPECT_EQ(m_sent, (std::vector<std::string>{Happen(1, 10, 10), Happen(2, 11, 11)}));
}

}  // namespace
