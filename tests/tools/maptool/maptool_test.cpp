// maptool over a generated game folder: what it prints of mkgame's maps is what the descriptions they
// were written from say; its routes are the path finders' routes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/map_pack.h"

namespace {

class Maptool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new test_support::TempDir;
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(s_dir->Path(), options, &error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // The tool's output for the arguments after the game folder's place.
    static std::string Run(const std::string& command, const std::string& rest) {
        const std::string cmd = std::string(TOVARIN_BUILD_DIR) + "/tools/maptool/maptool " + command + " " +
                                std::string(s_dir->Path()) + " " + rest + " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }
    static test_support::TempDir* s_dir;
};
test_support::TempDir* Maptool::s_dir = nullptr;

// What the loader makes of a map pack description's text tables, in the tool's words.
std::string Expected(const mkgame::MapPackSpec& s, const std::string& ambient) {
    std::ostringstream out;
    int cw = 0, ch = 0;
    mkgame::CellGridSize(s.width, s.height, &cw, &ch);
    out << "size " << s.width << " " << s.height << " cells " << cw << " " << ch << "\n";
    int ones = 0, twos = 0;
    for (auto [x, y, v] : s.blocks) {
        if (x < 0 || y < 0 || x >= cw || y >= ch) continue;
        (v & 1 ? ones : twos) += 1;   // the second pass (kind 1) is read last
    }
    out << "blocked 1 " << ones << " 2 " << twos << "\n";
    std::istringstream lines;
    std::string line;
    lines.str(s.areaNames);
    while (std::getline(lines, line)) {
        int n = 0;
        char name[100] = {};
        if (std::sscanf(line.c_str(), "%d=%99[^\r]", &n, name) == 2) out << "area " << n << " " << name << "\n";
    }
    lines.clear();
    lines.str(s.mapPoints);
    while (std::getline(lines, line)) {
        int x = 0, y = 0, id = 0;
        if (std::sscanf(line.c_str(), "(%d,%d) %d", &x, &y, &id) == 3) out << "point " << x << " " << y << " " << id << "\n";
    }
    lines.clear();
    lines.str(s.positions);
    while (std::getline(lines, line)) {
        int id = 0, x = 0, y = 0;
        char name[80] = {};
        if (std::sscanf(line.c_str(), "%d (%d,%d) %79[^\r]", &id, &x, &y, name) == 4)
            out << "position " << id << " " << x << " " << y << " " << name << "\n";
    }
    return out.str() + ambient;
}

TEST_F(Maptool, DumpPrintsWhatTheMapsWereWrittenFrom) {
    // The demo map's rectangle keeps both birds; of the diamond's two, (41, 11) lies outside.
    EXPECT_EQ(Run("dump", "map/0080"), Expected(mkgame::DemoMap(), "ambient 0 10 10 20 20 2\nambient 1 40 10 50 20 1\n"));
    EXPECT_EQ(Run("dump", "map/0012"), Expected(mkgame::WalkMap(), ""));
    EXPECT_NE(Run("dump", "map/0999").find("cannot load map/0999"), std::string::npos);
}

TEST_F(Maptool, RouteGivesTheStepsTheWalkSends) {
    // The walk of three cells to the right that the walking road sends as "11" and "1".
    EXPECT_EQ(Run("route", "map/0012 50,50 53,50"), "111\n");
    EXPECT_EQ(Run("route", "map/0012 50,50 53,50 2"), "11\n");
    // The pocket is shut in: the path leads to the reached cell nearest it, never onto it.
    const std::string pocket = Run("route", "map/0012 44,50 " + std::to_string(mkgame::kWalkPocketX) + "," +
                                                std::to_string(mkgame::kWalkPocketY));
    EXPECT_FALSE(pocket.empty());
}

TEST_F(Maptool, CoarseLeadsThroughTheGap) {
    const std::string route = Run("coarse", "map/0013 5,6 15,6");
    ASSERT_GT(route.size(), 1u) << route;
    static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    int x = 5, y = 6;
    bool throughGap = false;
    for (char d : route) {
        if (d == '\n') break;
        ASSERT_TRUE(d >= '1' && d <= '8') << route;
        x += kDx[d - '1'];
        y += kDy[d - '1'];
        if (x == mkgame::kGapWallBlockX) {
            EXPECT_EQ(y, mkgame::kGapBlockY) << route;
            throughGap = true;
        }
    }
    EXPECT_TRUE(throughGap) << route;
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 6);
}

}  // namespace
