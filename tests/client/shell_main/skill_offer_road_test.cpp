// The skill offer bar in the real program, in a real window on an X server of the test's own,
// driven by X events: the player finds an offered skill's icon on the screen, clicks it and
// drops the skill on a hot key, before and after a walk and a resent skill page.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/x_screen.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

// Where a skill icon of mkgame's (a 33 x 33 box of one colour inside a white frame two pixels
// wide) shows in the client's window on a picture of the screen: its top-left corner relative to
// the window, or false.
bool FindIcon(const ScreenShot& screen, int windowX, int windowY, int colour, int* iconX, int* iconY) {
    const uint32_t fill = imgcodec::StandardRgb(colour), white = imgcodec::StandardRgb(imgcodec::kWhite);
    auto near = [&](int x, int y, uint32_t c) {
        const uint32_t p = Rgb565To888(screen.At(windowX + x, windowY + y));
        for (int shift : {0, 8, 16})
            if (std::abs(int(p >> shift & 255) - int(c >> shift & 255)) > 12) return false;
        return true;
    };
    // Fill and white pixels counted over rectangles: sums[y][x] holds those above and left of
    // (x, y).
    constexpr int kW = 800, kH = 600, kSize = 33, kInside = kSize - 4;
    using Sums = std::vector<std::vector<int>>;
    Sums fills(kH + 1, std::vector<int>(kW + 1, 0)), whites = fills;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            fills[y + 1][x + 1] = fills[y][x + 1] + fills[y + 1][x] - fills[y][x] + (near(x, y, fill) ? 1 : 0);
            whites[y + 1][x + 1] = whites[y][x + 1] + whites[y + 1][x] - whites[y][x] + (near(x, y, white) ? 1 : 0);
        }
    auto count = [](const Sums& s, int l, int t, int r, int b) { return s[b][r] - s[t][r] - s[b][l] + s[t][l]; };
    for (int y = 0; y + kSize <= kH; ++y)
        for (int x = 0; x + kSize <= kW; ++x) {
            // Most of the inside is the fill (the label takes the rest), all but a few pixels of
            // the frame are white.
            if (count(fills, x + 2, y + 2, x + kSize - 2, y + kSize - 2) < kInside * kInside * 3 / 4) continue;
            const int frame = count(whites, x, y, x + kSize, y + kSize) - count(whites, x + 2, y + 2, x + kSize - 2, y + kSize - 2);
            if (frame < (kSize * kSize - kInside * kInside) * 9 / 10) continue;
            *iconX = x;
            *iconY = y;
            return true;
        }
    return false;
}

// skill_offer.scenario: Fire (blue), Slash (red) and Stab (orange) are offered. The player clicks
// Slash's icon where it shows and drops it on hot key 5; then walks, and the server sends the
// skill page again without Fire's group: Stab's icon takes the first place, and a click on it
// carries Stab to hot key 6. No click on an icon walks the hero.
TEST_F(PlayerRoad, AClickOnAnOfferedSkillsIconCarriesThatSkill) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(std::filesystem::absolute(".").string() + "/x-skill-offer", false);
    ASSERT_FALSE(screen.name.empty());
    ScriptedServer server(RunningTestName(), Scenario("skill_offer.scenario"), {"--timeout", "170"});
    ASSERT_GT(server.Port(), 0);
    // The pictures stay in the build folder for a person to look at.
    const std::string dir = std::string(TOVARIN_BUILD_DIR) + "/skill_offer_road";
    const std::string x = "DISPLAY=" + screen.name + " ";
    auto run = [&](const std::string& command) { return std::system((x + command + " >/dev/null 2>&1").c_str()); };
    auto sent = [&](const std::string& prefix) { return SentLines(server.Log(), prefix).size(); };
    auto waitSent = [&](const std::string& prefix, size_t n) {
        for (int t = 0; t < 120000 && sent(prefix) < n; t += 100) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return sent(prefix) >= n;
    };
    // Frames drawn by the client after an X event (a turn is a third of a frame or so).
    const std::string heartbeat = m_game.Path() + "/heartbeat.txt";
    auto frames = [&](int n) { WaitTurns(heartbeat, 3 * n); };

    int windowX = -1, windowY = -1;
    bool slashFound = false, stabFound = false;
    int slashX = -1, slashY = -1, stabX = -1, stabY = -1;
    size_t walksBeforeSlash = 0, walksAfterSlash = 0, walksBeforeStab = 0, walksAfterStab = 0;
    auto play = [&] {
        // Pictures of the screen until the icon wanted shows (and the one that must be gone is),
        // a few frames apart, as long as the client draws them.
        auto look = [&](const std::string& name, int colour, int goneColour, int* iconX, int* iconY) {
            for (int t = 0; t < 60; ++t) {
                run("import -window root " + dir + "/" + name);
                const ScreenShot shot(dir + "/" + name);
                int gx = 0, gy = 0;
                if (shot.picture.GetW() == 1024 && FindIcon(shot, windowX, windowY, colour, iconX, iconY) &&
                    (goneColour < 0 || !FindIcon(shot, windowX, windowY, goneColour, &gx, &gy)))
                    return true;
                frames(15);
            }
            return false;
        };
        auto click = [&](int gx, int gy) {
            run("xdotool mousemove " + std::to_string(windowX + gx) + " " + std::to_string(windowY + gy));
            frames(10);
            run("xdotool click 1");
            frames(10);
        };
        // The hot-key row's entries stand 37 pixels apart from x 374, at the foot of the screen.
        auto hotKey = [&](int key) { click(374 + 37 * (key - 1) + 18, 570); };

        slashFound = look("slash.png", imgcodec::kRed, -1, &slashX, &slashY);
        if (slashFound) {
            walksBeforeSlash = sent("go");
            click(slashX + 16, slashY + 16);
            hotKey(5);
            const bool carried = waitSent("key 5 2101", 1);
            walksAfterSlash = sent("go");
            if (carried) {
                // A walk three cells to the right moves the view under the bar.
                click(574, 302);
                waitSent("go", walksAfterSlash + 1);
                stabFound = look("stab.png", imgcodec::kOrange, imgcodec::kBlue, &stabX, &stabY);
            }
        }
        if (stabFound) {
            walksBeforeStab = sent("go");
            click(stabX + 16, stabY + 16);
            hotKey(6);
            waitSent("key 6 2102", 1);
            walksAfterStab = sent("go");
        }
    };
    const int code = PlayInX(screen.name, dir, EnterTheGame(server.LogPath()), [&](const std::string& script) { return RunClient(server, script); }, play, &windowX, &windowY);
    EXPECT_EQ(code, 0);
    ASSERT_GE(windowX, 0) << "no 800 x 600 window found";
    const std::string log = server.Log();
    ASSERT_TRUE(slashFound) << "Slash's icon never showed";
    // The bar stands in the game area from (362, 458), 35 pixels a place: Slash second.
    EXPECT_EQ(slashX, 362 + 35);
    EXPECT_EQ(slashY, 458);
    EXPECT_EQ(SentLines(log, "key 5 2101").size(), 1u) << log;
    EXPECT_EQ(walksAfterSlash, walksBeforeSlash) << log;
    ASSERT_TRUE(stabFound) << "Stab's icon never showed alone";
    EXPECT_EQ(stabX, 362);
    EXPECT_EQ(stabY, 458);
    EXPECT_EQ(SentLines(log, "key 6 2102").size(), 1u) << log;
    EXPECT_EQ(walksAfterStab, walksBeforeStab) << log;
}

}  // namespace
