// The world map in the real program: its views, its walks across maps and regions (the route
// planner's thread) and the travel map the server opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "client/map/world_map_wnd.h"
#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/shell_test_support.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

// The world map in the real program (tools/testserver/scenarios/world_map.scenario): the hero
// stands on map 101, a map of region 3. The world-map button opens the map view of the hero's
// map (its tips rolled out, the hero's marker at its cell, the task target's mark); a click on
// the map walks there, also when it is held (600 ms: the hero walks on to the clicked cell, never
// by the pointer's direction on the screen, which lies west of the hero, and stops there once
// the button is up); Alt names the places of kinds 1 to 10 and hides the hover label; typed
// coordinates place their marker, and a typed 1000 leaves it; a double click beside the exit to
// Stone Town opens Stone Town's view. A right click goes back to region
// 3's view, which asks the server for its info text as a whole line: the text shows in its six
// colours over the region and over its map Lord's Keep, which a click opens after a click on
// Hill, a map without its picture, left the region's page as it was. The overview names the
// hovered region.
// A click on a cell of River Gate (210, in the next region) walks the hero there across 101, 102
// and 103: each walk line that ends on a jump cell moves the hero on (the server's "arrive"
// steps). There the server opens the travel map, whose places the player clicks. Pictures in
// the build folder: world_map_view.png, world_map_alt.png, world_map_typed.png, world_map_kept.png,
// world_map_named.png, world_map_region.png, world_map_region4.png, world_map_keep.png, world_map_overview.png, world_map_arrived.png (the
// chat says the hero has arrived) and travel_map.png (the open travel map, the hero's place
// marked).
TEST_F(PlayerRoad, TheWorldMapOpensOnTheHerosMapAndItsRegionAsksForItsText) {
    const std::string view = std::string(TOVARIN_BUILD_DIR) + "/world_map_view.png";
    const std::string arrived = std::string(TOVARIN_BUILD_DIR) + "/world_map_arrived.png";
    const std::string travel = std::string(TOVARIN_BUILD_DIR) + "/travel_map.png";
    const auto picture = [](const char* name) { return std::string(TOVARIN_BUILD_DIR) + "/world_map_" + name + ".png"; };
    // Map 101's places (Well kind 1, Smithy kind 4, Old Tower kind 12), the task target (30, 40)
    // and the typed cell (20, 30), as the map view projects them.
    const auto point = [](int x, int y) {
        int px = 0, py = 0;
        world_map::CellToPoint(74, 56, x, y, &px, &py);
        return std::make_pair(px, py);
    };
    const auto well = point(20, 20), smithy = point(50, 15), tower = point(45, 42), task = point(30, 40), typed = point(20, 30);
    const auto besideTower = point(43, 42);   // within the place's reach, the cursor clear of its label
    const auto besideExit = point(59, 29);    // next to the exit to Stone Town (60, 30)
    const auto westGate = point(10, 30);      // Stone Town's exit back to Green Field
    int px = 0, py = 0, tx = 0, ty = 0;
    world_map::CellToPoint(74, 56, 16, 30, &px, &py);
    ASSERT_TRUE(world_map::PointToCell(74, 56, px, py, &tx, &ty));
    const std::string target = std::to_string(px) + " " + std::to_string(py);
    // The first click's walk ends on the cell under (300, 300) before the next walk starts.
    int fx = 0, fy = 0;
    ASSERT_TRUE(world_map::PointToCell(74, 56, 300, 300, &fx, &fy));
    const std::string firstWalk = std::to_string(fx) + "," + std::to_string(fy);
    // A click in a coordinate box keeps its number; Ctrl+A selects it for the next digits to replace.
    std::filesystem::remove(picture("kept"));
    const std::string selectAll = "+100 keydown CTRL\n+50 key A\n+50 keyup CTRL\n";
    const std::string log = PlayRoad(Scenario("world_map.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "p46 move 780 30\n"
            "+300 click left 780 30\n"
            "+500 move 300 300\n"
            "+300 down left 300 300\n"
            "+600 up left 300 300\n"
            "p9 shot " + view + "\n"
            // M closes the map view (asking for no region text: no region page shows), the button
            // opens it again.
            "+200 key M\n+300 click left 780 30\n"
            // Alt over the Old Tower.
            "+200 move " + std::to_string(besideTower.first) + " " + std::to_string(besideTower.second) + "\n"
            "+200 keydown ALT\n"
            "p9 shot " + picture("alt") + "\n"
            "+100 keyup ALT\n"
            // The coordinate boxes: x 20, y 30, go; then y 1000 over the 30 the box keeps (Ctrl+A
            // selects it), go.
            "+200 click left 77 531\n+200 text 20\n+200 click left 138 531\n+200 text 30\n+200 click left 100 556\n"
            "+200 click left 138 531\n" + selectAll + "+200 text 1000\n+200 click left 100 556\n"
            "p9 shot " + picture("typed") + "\n"
            // A click in the X box keeps the 20 it shows.
            "+200 click left 77 531\n+100 move 20 590\n"
            "p9 shot " + picture("kept") + "\n"
            // 120 in the X box shows whole; then 20 again, as the road had it.
            "+200 click left 77 531\n" + selectAll + "+200 text 120\n+100 move 20 590\n"
            "p9 shot " + picture("x120") + "\n"
            "+200 click left 77 531\n" + selectAll + "+200 text 20\n"
            // Two clicks 250 ms apart beside the exit to Stone Town open Stone Town's view.
            "+300 click left " + std::to_string(besideExit.first) + " " + std::to_string(besideExit.second) + "\n"
            "+250 click left " + std::to_string(besideExit.first) + " " + std::to_string(besideExit.second) + "\n"
            "p9 shot " + picture("named") + "\n"
            "+300 click right 300 300\n"
            "+0 until " + serverLog + " line: get_info luori\n"
            "+0 until " + serverLog + " demo: answered get_info luori (group 1)\n"
            "p9 shot " + picture("region") + "\n"
            // Hill, a map without its picture, cannot be shown: the region's page stays and takes
            // the next click.
            "+200 click left 150 118\n"
            // Lord's Keep, the region's thirteenth map; back to the region (asking again), the overview.
            "+200 click left 630 275\n"
            "p9 shot " + picture("keep") + "\n"
            "+200 click right 300 300\n"
            "+0 until " + serverLog + " demo: answered get_info luori (group 2)\n"
            "+200 click right 300 300\n"
            "+200 move 354 256\n"
            "p9 shot " + picture("overview") + "\n"
            "+200 click left 558 285\n"
            // Region 3's down arrow leads to region 4, whose right arrow leads back to region 3.
            "+300 click left 398 509\n"
            "+100 move 300 300\n"
            "p9 shot " + picture("region4") + "\n"
            "+200 click left 675 283\n"
            // River Gate (210) in region 3's view, and a click on its cell (16, 30): the walk crosses
            // 101, 102 and 103 by their jump points into the next region, where it is planned again.
            "+0 until " + serverLog + " demo: walk ends at " + firstWalk + "\n"
            "+300 click left 120 410\n"
            "+500 move " + target + "\n"
            "+300 click left " + target + "\n"
            "+300 key ESCAPE\n+300 key ESCAPE\n"
            "+0 until " + serverLog + " demo: arrived at 36,25\n"
            "+0 until " + serverLog + " demo: arrived at 28,30\n"
            "+0 until " + serverLog + " demo: arrived at 30,34\n"
            "+0 until " + serverLog + " demo: walk ends at " + std::to_string(tx) + "," + std::to_string(ty) + "\n"
            "p31 shot " + arrived + "\n" +
            // The travel map: opened by the server, a click on Qi sends the record's first 19 bytes
            // and the place's name; a click in the peach spring's third spot alone sends nothing;
            // a right click closes it (the Enter after it reaches the chat line again); reopened
            // with another prefix under a talk of one answer, a click on a place beside the talk
            // sends the place (not the answer), and while the progress bar the server then starts
            // runs, a click on the map sends nothing; a click on the talk's frame answers.
            "+300 key ENTER\n+150 text /travel one\n+150 key ENTER\n"
            "+0 until " + serverLog + " demo: answered travel one (\n"
            "+500 move 600 220\n"
            "p9 shot " + travel + "\n"
            "+200 click left 600 220\n"
            "+0 until " + serverLog + " line: moveto\n"
            "+300 click left 360 350\n"
            "+300 click right 360 350\n"
            "+300 key ENTER\n+150 text /travel two\n+150 key ENTER\n"
            "+0 until " + serverLog + " demo: answered travel two (\n"
            "+500 click left 400 40\n"
            "+0 until " + serverLog + " demo: answered again (\n"
            "+500 click left 400 40\n"
            "+300 click left 190 330\n"
            "+0 until " + serverLog + " line: farewell\n"
            "+500 quit\n";
    }, {}, {"--timeout", kServerSeconds});
    EXPECT_NE(log.find("line: get_info luori\n"), std::string::npos) << log;
    auto count = [&log](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("line: moveto"), 1u) << log;
    // Region 3's page asks for its text each time it shows, five times on this road (the two
    // right clicks back to it, the overview's click, region 4's arrow, Esc from River Gate), and
    // at no other time: not when M closes the map view, nor when the hero's walk changes maps
    // under the closed window.
    EXPECT_EQ(count("line: get_info luori"), 5u) << log;
    EXPECT_NE(log.find("line: moveto 0123456789ab\\xc6\\xeb\\xb9\\xfa\n"), std::string::npos) << log;
    EXPECT_EQ(count("line: again"), 1u) << log;
    EXPECT_NE(log.find("line: again \\xd5\\xd4\\xb9\\xfa\n"), std::string::npos) << log;
    EXPECT_EQ(count("line: farewell"), 1u) << log;
    EXPECT_LT(log.find("line: again"), log.find("line: farewell")) << log;
    // The overlay's picture with the hero's place (Qi, from the map name) marked in red at its
    // first spot, and Qi's button lit under the mouse.
    const Shot overlay(travel);
    ASSERT_TRUE(overlay.Valid());
    EXPECT_GT(overlay.CountColours({imgcodec::kRed}, 590, 199, 626, 213), 100);
    EXPECT_GT(overlay.CountColours({imgcodec::kYellow}, 501, 203, 557, 221), 20);
    // The region's text came back (record 162/26) and the client took it.
    EXPECT_NE(log.find("demo: answered get_info luori (group 2)\n"), std::string::npos) << log;
    const Shot shot(view), alt(picture("alt")), typedShot(picture("typed")), region(picture("region")),
        keep(picture("keep")), overview(picture("overview")), named(picture("named")), region4(picture("region4"));
    for (const Shot* s : {&shot, &alt, &typedShot, &region, &keep, &overview, &named, &region4}) ASSERT_TRUE(s->Valid());
    using imgcodec::kGold;
    using imgcodec::kMagenta;
    using imgcodec::kWhite;
    // The world map is drawn at the view origin that the hero's steps move, so it stays put on
    // the screen while the hero walks (at most the frame's own step behind). Colours that only
    // one thing has are counted within a few pixels of where it belongs.
    const auto reach = [](const Shot& s, int32_t colour, int x, int y, int w, int h) {
        return s.CountColours({colour}, std::max(0, x - 8), std::max(0, y - 8), std::min(800, x + w + 8),
                              std::min(600, y + h + 8));
    };
    // The task target's mark (34 x 30, centred on its cell) on the map and under Green Field's
    // rectangle (200, 200, 140, 90) in the region's view.
    EXPECT_GT(reach(shot, kGold, task.first - 17, task.second - 15, 34, 30), 300);
    EXPECT_GT(reach(region, kGold, 250, 292, 34, 30), 300);
    // The typed cell's marker stayed where 20, 30 put it.
    EXPECT_GT(reach(typedShot, kMagenta, typed.first, typed.second, 12, 12), 40);
    // The info text in its six colours (the last two are one in 5-6-5 pixels) with the Lord's
    // picture: over the region from (508, 60), over Lord's Keep from (238, 40). The small glyphs
    // are smoothed into the dark back, so a pixel counts for a colour when it is that colour
    // dimmed (each channel in the colour's proportions, to within a few steps).
    const auto infoColour = [](const Shot& s, uint32_t rgb, int left, int top) {
        int n = 0;
        const auto channel = [](uint32_t c, int i) { return int(c >> (16 - 8 * i) & 255); };
        for (int y = std::max(0, top - 8); y < top + 16 + 8; ++y)
            for (int x = std::max(0, left - 8); x < std::min(800, left + 17 * 8 + 8); ++x) {
                const uint32_t p = s.Pixel(x, y);
                const int brightest = std::max({channel(p, 0), channel(p, 1), channel(p, 2)});
                if (brightest < 0x90) continue;
                bool near = true;
                for (int i = 0; i < 3; ++i)
                    near = near && std::abs(channel(p, i) - channel(rgb, i) * brightest / 255) <= 24;
                n += near ? 1 : 0;
            }
        return n;
    };
    for (uint32_t rgb : {0xFF3F00u, 0xFFA000u, 0xF8FF00u, 0x00FF06u, 0x00FCFFu}) {
        EXPECT_GT(infoColour(region, rgb, 508, 60), 5) << std::hex << rgb;
        EXPECT_GT(infoColour(keep, rgb, 238, 40), 5) << std::hex << rgb;
    }
    EXPECT_GT(reach(region, kGold, 450, 50, 40, 30), 600);
    EXPECT_GT(reach(keep, kGold, 180, 30, 40, 30), 600);
    // The arrows follow the neighbour table: region 3 has a down arrow and no up arrow, region 4
    // an up arrow and no down arrow (the buttons' white edges and captions).
    const auto arrowWhite = [](const Shot& s, int x, int y) { return s.CountColours({imgcodec::kWhite}, x, y + 4, x + 60, y + 20); };
    EXPECT_EQ(arrowWhite(region, 368, 43), 0);
    EXPECT_GT(arrowWhite(region, 368, 499), 30);
    EXPECT_GT(arrowWhite(region4, 368, 43), 30);
    EXPECT_EQ(arrowWhite(region4, 368, 499), 0);
    // The overview: region 5's highlight, drawn at its point (206, 199), lights the region's
    // box (297, 251), which lies 91 and 52 pixels into the picture (the name box covers its
    // lower part).
    const int32_t lit = 16 + 36 + 6 + 4;
    EXPECT_GT(reach(overview, lit, 297, 251, 149, 35), 800);
    // Labels are white like much else: they are looked for where the map view put them. The map
    // picture's band (white edge from row 98, 800 wide) gives the map's place in the window.
    const auto place = [](const Shot& s) {
        for (int y = 0; y < 600; ++y) {
            int first = -1, last = -1, n = 0;
            for (int x = 0; x < 800; ++x)
                if ((s.Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0) {
                    if (first < 0) first = x;
                    last = x;
                    ++n;
                }
            if (n >= 500) return std::make_pair(first > 0 ? first : last - 799, y - 98);
        }
        return std::make_pair(0, 0);
    };
    // White pixels of a label at a map point, less the mouse cursor's (drawn at the window point
    // the script moved to, 16 x 24 at most).
    const auto labelWhite = [&](const Shot& s, std::pair<int, int> p, int w) {
        const auto [dx, dy] = place(s);
        const int left = p.first + dx, top = p.second + dy;
        const int all = s.CountColours({kWhite}, left, top, left + w, top + 18);
        const int cursor = s.CountColours({kWhite}, std::max(left, besideTower.first), std::max(top, besideTower.second),
                                          std::min(left + w, besideTower.first + 16), std::min(top + 18, besideTower.second + 24));
        return all - cursor;
    };
    // Alt names the Well and the Smithy (nothing names them without it), never the Old Tower,
    // whose hover label Alt hides.
    for (auto p : {well, smithy}) {
        EXPECT_EQ(labelWhite(shot, p, 50), 0) << p.first << "," << p.second;
        EXPECT_GT(labelWhite(alt, p, 50), 20) << p.first << "," << p.second;
    }
    EXPECT_EQ(labelWhite(alt, tower, 70), 0);
    // The double click opened Stone Town: its exit back to Green Field is labelled, the exit to
    // Stone Town is gone.
    // (The exit's label is looked at from 14 pixels in, clear of the cursor beside it.)
    const std::pair<int, int> exitLabel{point(60, 30).first + 14, point(60, 30).second};
    EXPECT_GT(labelWhite(named, westGate, 70), 20);
    EXPECT_EQ(labelWhite(named, exitLabel, 56), 0);
    EXPECT_GT(labelWhite(typedShot, exitLabel, 56), 20);
    // The tips panel's toggle (14 x 14 at (15, 14)) stands on the first line, whose text begins
    // clear of it: nothing of the title lies in the three columns right of the toggle, and the
    // title follows after them.
    {
        const auto [dx, dy] = place(shot);
        EXPECT_EQ(shot.Light(29 + dx, 15 + dy, 32 + dx, 28 + dy, 0x60), 0);
        EXPECT_GT(shot.Light(32 + dx, 15 + dy, 100 + dx, 28 + dy, 0x60), 40);
        // The coordinate boxes (32 x 12 at (61, 525) and (122, 525)), still empty, are bare
        // for the digits to come; each box's letter stands just left of it.
        for (const int box : {61, 122}) {
            EXPECT_EQ(shot.Light(box + dx, 525 + dy, box + 32 + dx, 537 + dy, 0x60), 0) << box;
            EXPECT_GT(shot.Light(box - 16 + dx, 522 + dy, box + dx, 540 + dy, 0x60), 20) << box;
        }
    }
    // The X box clicked again still shows its 20, the number go takes.
    {
        const Shot kept(picture("kept"));
        ASSERT_TRUE(kept.Valid());
        const auto [dx, dy] = place(kept);
        EXPECT_GT(kept.Light(61 + dx, 525 + dy, 61 + 32 + dx, 537 + dy, 0x60), 10);
    }
    // The X box holding 120 shows its three digits (a box 32 wide has room for them).
    {
        const Shot x120(picture("x120"));
        ASSERT_TRUE(x120.Valid());
        const auto [dx, dy] = place(x120);
        const auto white = [](uint32_t p) { return (p & 255) > 170 && (p >> 8 & 255) > 170 && (p >> 16 & 255) > 170; };
        const WordFont font{15, 7, FW_NORMAL};
        const InkBox box = InkIn(x120, 61 + dx, 524 + dy, 40, 14, white);
        // The digits' extent: the columns with two ink pixels or more (the caret after them is
        // a line one pixel high).
        int first = -1, last = -1;
        for (int x = 0; x < int(box.columns.size()); ++x)
            if (box.columns[size_t(x)] >= 2) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0);
        const int shown = last - first + 1, whole = WordWidth("120", font), cut = WordWidth("20", font);
        EXPECT_LE(std::abs(shown - whole), 2) << shown << " wide; 120 is " << whole << ", 20 is " << cut;
    }
    EXPECT_EQ(labelWhite(alt, {besideTower.first + 20, besideTower.second + 20}, 70), 0);
    // The walk's lines: at most two steps each (one on 210, after the server's limit), stamped
    // at least half a second apart; the last ends on the target. The server sends the limit after
    // the hero's arrival on 210: a line the client sent before the limit reached it (the first
    // after the arrival, on a busy machine) may still take two steps.
    std::istringstream lines(log);
    std::string line;
    bool on210 = false;
    int linesOn210 = 0;
    long previous = -1;
    int walks = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("demo: arrived at 30,34", 0) == 0) on210 = true;
        if (line.rfind("line: go2 ", 0) != 0) continue;
        int x = 0, y = 0;
        char digits[128] = {};
        long stamp = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "line: go2 %d,%d %127s %ld", &x, &y, digits, &stamp), 4) << line;
        const bool limited = on210 && ++linesOn210 > 1;
        EXPECT_LE(std::strlen(digits), limited ? 1u : 2u) << line;
        if (previous >= 0) { EXPECT_GE(stamp - previous, 5) << line; }
        previous = stamp;
        ++walks;
    }
    EXPECT_TRUE(on210) << log;
    // The held press on (300, 300): every walk line until the region's view asked for its text
    // leads east and north to the clicked cell; none goes west, whither the pointer lies from
    // the hero on the screen (digits 4, 5 and 6).
    const std::string beforeRegion = log.substr(0, log.find("line: get_info luori\n"));
    int heldWalks = 0;
    for (size_t at = beforeRegion.find("line: go2 "); at != std::string::npos; at = beforeRegion.find("line: go2 ", at + 1)) {
        const std::string walk = beforeRegion.substr(at, beforeRegion.find('\n', at) - at);
        char digits[128] = {};
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(walk.c_str(), "line: go2 %d,%d %127s", &x, &y, digits), 3) << walk;
        EXPECT_EQ(std::string(digits).find_first_of("456"), std::string::npos) << walk;
        ++heldWalks;
    }
    EXPECT_GE(heldWalks, 2) << log;
    EXPECT_GE(walks, 20) << log;
    EXPECT_NE(log.find("demo: walk ends at " + std::to_string(tx) + "," + std::to_string(ty) + "\n"), std::string::npos) << log;
    EXPECT_TRUE(Shot(arrived).Valid());
}

}  // namespace
