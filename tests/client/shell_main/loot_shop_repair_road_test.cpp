// The loot window's offers, a hot-sale entry dragged onto the bag window and the repair window's
// empty equipment places, as a player meets them in the real program against the test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"
#include "tests/support/scripted_server.h"
#include "tools/mkgame/language_text.h"

namespace {

// A team of three and its loot (team_loot.scenario). The loot window (145 x 200, centred at
// 327, 200) lists only the candidates who are in the team; resting on the icon asks for the
// description once, and again only after ten seconds of the wall clock; once the answer is there
// it is not asked for again. Each give is answered with the next offer, which comes with no row
// chosen: Give sends nothing until the leader clicks a row of the new list. The PNG shots are
// kept in the build folder (loot_*.png) to look at.
TEST_F(PlayerRoad, TheLootWindowOffersTheTeamsCandidatesAndGivesOnlyARowChosenForTheOffer) {
    auto shot = [](const char* name, int after = 100) {
        return "+" + std::to_string(after) + " shot " + std::string(TOVARIN_BUILD_DIR) + "/loot_" + name +
               ".png\n+100 key PRINTSCREEN\n";
    };
    const char* give = "click left 404 381\n";
    const std::string seen = PlayRoad(Scenario("team_loot.scenario"), [&](const std::string& log) {
        return EnterTheGame(log) +
            "p46 move 430 240\n" + shot("offer") +
            // The icon: one request, none on the way back within ten seconds, one after them.
            "+300 move 352 225\n"
            "+0 until " + log + " demo: answered desc ? 2a7f# (group 1)\n"
            "+300 move 430 240\n"
            "+300 move 352 226\n"
            "+300 wallclock 11\n"
            "+100 move 353 225\n"
            "+0 until " + log + " demo: answered desc ? 2a7f# (group 2)\n"
            // Once the description is there, no time asks for it again.
            "+500 wallclock 11\n"
            "+100 move 352 226\n"
            "+300 move 352 225\n" + shot("description", 800) +
            // Cy (row 1) gets the ring.
            "+300 click left 387 279\n"
            "+300 " + give +
            "+0 until " + log + " line: team give 7003 2a7f#\n"
            // The herb for Ann and Bo: row 1 was chosen for the ring, not for the herb. Give sends
            // nothing and the herb stays on offer; row 1 (Bo) clicked, Give.
            "p31 move 430 240\n" + shot("second") +
            "+300 " + give +
            "+700 move 430 240\n" + shot("still_second") +
            "+300 click left 387 279\n"
            "+300 " + give +
            "+0 until " + log + " line: team give 7002 2b00#\n"
            // The tonic for Ann alone: Give sends nothing; row 0 (Ann) clicked, Give.
            "p31 " + give +
            "+300 click left 387 263\n"
            "+300 " + give +
            "+0 until " + log + " line: team give 7001 2c00#\n"
            "+500 move 430 240\n" + shot("closed") +
            "+300 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    EXPECT_EQ(LinesAfterEntering(seen), (std::vector<std::string>{"desc ? 2a7f#", "desc ? 2a7f#", "team give 7003 2a7f#",
                                                                  "team give 7002 2b00#", "team give 7001 2c00#"}))
        << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 5u) << seen;
    const Screenshot offer{ReadText(names[0])}, second{ReadText(names[2])}, stillSecond{ReadText(names[3])},
        closed{ReadText(names[4])};
    ASSERT_TRUE(offer.Valid() && second.Valid() && stillSecond.Valid() && closed.Valid());
    // Two rows of names (Bo, Cy) at y 255..287 and none in the third row's place.
    EXPECT_GT(offer.BrightIn(347, 256, 450, 270), 5);
    EXPECT_GT(offer.BrightIn(347, 272, 450, 286), 5);
    EXPECT_EQ(offer.BrightIn(347, 289, 450, 302), 0);
    // The item's name beside the icon.
    EXPECT_GT(offer.BrightIn(380, 214, 470, 236), 5);
    // The second offer's rows are other names; the Give without a row of its own left the
    // herb and its two rows on offer (the tonic has one row and another name).
    EXPECT_TRUE(second.DiffersIn(offer, 347, 256, 450, 286));
    EXPECT_FALSE(stillSecond.DiffersIn(second, 347, 214, 470, 302));
    // After the last give the window (its gold bottom edge at y 398) is gone.
    EXPECT_GT(offer.BrightIn(330, 397, 470, 400), 100);
    EXPECT_EQ(closed.BrightIn(330, 397, 470, 400), 0);
}

// The names of the empty equipment places, by bag slot 96..107 (a line each; the two bracelet
// places share one), written into the game folder as runs of "#" of different lengths so that
// the hover box's width tells which name it shows.
struct PlaceName {
    int bagSlot, line, length;
};
constexpr PlaceName kPlaceNames[] = {{96, 845, 2},  {97, 350, 3},   {98, 631, 4},   {99, 632, 5},
                                     {100, 633, 6}, {101, 349, 7},  {102, 634, 8},  {103, 634, 8},
                                     {104, 635, 9}, {105, 630, 10}, {106, 959, 11}, {107, 960, 12}};
// The repair window's equipment places in its order: the cell's corner and its bag slot.
struct Place {
    int x, y, bagSlot;
};
constexpr Place kPlaces[] = {{137, 131, 100}, {78, 53, 96},   {20, 92, 97},   {20, 131, 99},
                             {20, 170, 98},   {78, 209, 101}, {39, 209, 102}, {117, 209, 103},
                             {137, 92, 104},  {117, 53, 105}, {39, 53, 106},  {137, 170, 107}};

// The advanced shop (at 30, 135) of hot_sale_repair.scenario: its third hot-sale entry (goods
// 243, at 390, 355) dragged onto the bag window opens the count window (centred at 309, 245);
// Max and OK buy 30 of that entry, not of the page entry in the same place (goods 3). Closing
// the shop opens the repair window (at 20, 35): resting on each empty equipment place shows that
// place's name under it. The PNG shots are kept in the build folder (hot_sale_repair_*.png).
TEST_F(PlayerRoad, AHotSaleEntryDraggedOntoTheBagIsBoughtAndTheEmptyEquipmentPlacesAreNamed) {
    const int wx = 20, wy = 35;
    auto prepare = [](const std::string& game) {
        std::vector<std::string> lines = mkgame::LanguageLines();
        for (const PlaceName& n : kPlaceNames) lines.at(size_t(n.line)) = std::string(size_t(n.length), '#');
        std::string file;
        for (const std::string& line : lines) file += line + "\r\n";
        std::ofstream(game + "/LanguageData.dat", std::ios::binary) << file;
    };
    const std::string seen = PlayRoad(Scenario("hot_sale_repair.scenario"), [&](const std::string& log) {
        std::string script = EnterTheGame(log) +
            "p46 down left 390 355\n+200 move 300 220\n+200 move 520 300\n+200 up left 520 300\n"
            "+500 click left 468 292\n+300 click left 360 336\n"
            "+0 until " + log + " line: buy_adv\n"
            "+500 click right 150 415\n"
            "+0 until " + log + " line: buy close\n"
            "p31 move 700 560\n"
            "+500 shot " TOVARIN_BUILD_DIR "/hot_sale_repair_none.png\n+100 key PRINTSCREEN\n";
        for (size_t k = 0; k < std::size(kPlaces); ++k) {
            const Place& p = kPlaces[k];
            script += "+300 move " + std::to_string(wx + p.x + 2) + " " + std::to_string(wy + p.y + 2) + "\n+500 shot " +
                      TOVARIN_BUILD_DIR "/hot_sale_repair_" + std::to_string(k) + ".png\n+100 key PRINTSCREEN\n";
        }
        script += "+300 quit\n";
        return script;
    }, prepare);
    EXPECT_EQ(SentLines(seen, "buy_adv"), std::vector<std::string>{"buy_adv 1a2b# 243 30"}) << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 1u + std::size(kPlaces)) << seen;
    const Screenshot none{ReadText(names[0])};
    ASSERT_TRUE(none.Valid());
    // The width of the name under each place: the pixels that differ from the picture without a
    // name, in the line under the cell (centred on it, or starting at its centre near the
    // screen's left edge).
    std::vector<int> widths, lengths;
    for (size_t k = 0; k < std::size(kPlaces); ++k) {
        const Place& p = kPlaces[k];
        const Screenshot shot{ReadText(names[k + 1])};
        ASSERT_TRUE(shot.Valid());
        const int top = wy + p.y + 40, centre = wx + p.x + 20;
        int left = 800, right = -1;
        for (int y = top - 2; y < top + 16; ++y)
            for (int x = std::max(0, centre - 100); x < centre + 100; ++x)
                if (shot.Pixel(x, y) != none.Pixel(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << "no name under place " << k;
        widths.push_back(right - left + 1);
        for (const PlaceName& n : kPlaceNames)
            if (n.bagSlot == p.bagSlot) lengths.push_back(n.length);
    }
    // Each place shows its own name: the widths follow the names' lengths, the same length the
    // same width, each further "#" the same few pixels more.
    const int step = (widths[11] - widths[1]) / (lengths[11] - lengths[1]);   // bag slots 107 and 96
    ASSERT_GT(step, 3);
    for (size_t k = 0; k < widths.size(); ++k)
        EXPECT_LE(std::abs(widths[k] - widths[1] - step * (lengths[k] - lengths[1])), 2)
            << "place " << k << " (bag slot " << kPlaces[k].bagSlot << "): " << widths[k] << " pixels wide, step " << step;
}

}  // namespace
