// Full screen and back (Alt+Enter) in the real program, in a real window on an X server of the
// test's own (Xvfb, 1024 x 768, and a wide 1280 x 720), with and without a window manager, driven
// by X events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/x_screen.h"

namespace {

class FullScreenRoad : public PlayerRoad {
protected:
    // What the player does in the X screen once the game shows: a picture of the screen, Alt+Enter,
    // a click on the quest button of the HUD column in full screen, Alt+Enter, a picture again, the
    // quest button in the window; then what the pictures and the server show.
    void Road(const std::string& display, bool windowManager) {
        const std::string name = windowManager ? "full_screen_wm" : "full_screen";
        ScriptedServer server(name, Scenario("demo.txt"), {"--timeout", kServerSeconds});
        ASSERT_GT(server.Port(), 0);
        const std::string serverLog = server.LogPath();
        // The pictures stay in the build folder for a person to look at.
        const std::string dir = std::string(TOVARIN_BUILD_DIR) + "/" + name;
        const std::string x = "DISPLAY=" + display + " ";
        auto run = [&](const std::string& command) { return std::system((x + command + " >/dev/null 2>&1").c_str()); };
        auto questLists = [&] {
            const std::vector<std::string> lines = SentLines(server.Log(), "quest list");
            return int(lines.size());
        };
        auto waitQuestLists = [&](int n) {
            for (int t = 0; t < 120000 && questLists() < n; t += 100) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return questLists();
        };
        // After an X event: frames drawn by the client (a turn is a third of a frame or so).
        const std::string heartbeat = m_game.Path() + "/heartbeat.txt";
        auto frames = [&](int n) { WaitTurns(heartbeat, 3 * n); };

        int windowX = -1, windowY = -1, listsInFullScreen = 0, listsAfter = 0;
        bool fullShown = false, windowBack = false;
        const int code = PlayInX(display, dir, EnterTheGame(serverLog), [&](const std::string& script) { return RunClient(server, script); }, [&] {
            int fx = -1, fy = -1, wx = -1, wy = -1;
            // Alt+Enter: the client's window takes the whole screen (a window manager's part
            // in it comes in its own time); back, it stands where it stood.
            auto toFullScreen = [&] {
                run("xdotool key alt+Return");
                fullShown = WaitForWindow(display, 1024, 768, &fx, &fy);
                frames(30);
            };
            auto toWindow = [&] {
                run("xdotool key alt+Return");
                windowBack = WaitForWindow(display, 800, 600, &wx, &wy, windowX, windowY);
                frames(30);
            };
            auto click = [&](int screenX, int screenY) {
                run("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY));
                frames(10);
                run("xdotool click 1");
            };
            const std::string rest = std::to_string(windowX + 620) + " " + std::to_string(windowY + 160);
            run("xdotool mousemove " + rest);
            frames(25);
            run("import -window root " + dir + "/window.png");
            toFullScreen();
            run("import -window root " + dir + "/full.png");
            toWindow();
            run("xdotool mousemove " + rest);
            frames(25);
            run("import -window root " + dir + "/window_again.png");
            // The quest button (765, 375) of the HUD column opens the quest log, which asks
            // for its list; a second click closes it.
            click(windowX + 765, windowY + 375);
            listsAfter = waitQuestLists(1);
            frames(15);
            run("xdotool click 1");
            frames(15);
            // Once more in full screen: 1024 / 800 = 768 / 600, the button lies at 1.28 times
            // its place.
            toFullScreen();
            click(980, 480);
            listsInFullScreen = waitQuestLists(2);
            frames(15);
            run("xdotool click 1");
            frames(15);
            toWindow();
        }, &windowX, &windowY);
        EXPECT_EQ(code, 0);
        ASSERT_GE(windowX, 0) << "no 800 x 600 window found";
        EXPECT_TRUE(fullShown) << "the window never took the whole screen";
        EXPECT_TRUE(windowBack) << "the window never stood where it stood before";
        EXPECT_EQ(listsAfter, 1) << server.Log();
        EXPECT_EQ(listsInFullScreen, 2) << server.Log();

        const ScreenShot before(dir + "/window.png"), full(dir + "/full.png"), after(dir + "/window_again.png");
        ASSERT_EQ(before.picture.GetW(), 1024);
        ASSERT_EQ(full.picture.GetW(), 1024);
        ASSERT_EQ(after.picture.GetW(), 1024);
        // Back in the window, the screen is as it was, but for what moves on its own: the clock's
        // seconds at the top, the developer line of the figures' frames over the hero and the
        // hero's blinking mark on the minimap.
        auto moving = [&](int px, int y) {
            const int gx = px - windowX, gy = y - windowY;
            return (gx >= 440 && gx < 640 && gy >= 0 && gy < 20) || (gx >= 250 && gx < 620 && gy >= 125 && gy < 160) ||
                   (gx >= 730 && gx < 760 && gy >= 70 && gy < 95);
        };
        int differ = 0;
        std::string where;
        for (int y = 0; y < 768; ++y)
            for (int px = 0; px < 1024; ++px)
                if (!moving(px, y) && before.At(px, y) != after.At(px, y) && ++differ <= 5)
                    where += " (" + std::to_string(px - windowX) + ", " + std::to_string(y - windowY) + ")";
        EXPECT_EQ(differ, 0) << "pixels that differ after full screen and back, in the game area at" << where;
        // In full screen the whole game area fills the screen, 1.28 times as large: every
        // pixel of the window's picture is there (the HUD column, the minimap and the
        // portrait included), at the screen pixel that takes the middle of it, but the few
        // that move on their own.
        int same = 0, total = 0;
        for (int gy = 0; gy < 600; gy += 4)
            for (int gx = 0; gx < 800; gx += 4) {
                const int fx = (gx * 128 + 64) / 100, fy = (gy * 128 + 64) / 100;
                same += before.At(windowX + gx, windowY + gy) == full.At(fx, fy);
                ++total;
            }
        EXPECT_GT(same, total * 99 / 100) << same << " of " << total;
    }
};

// Without a window manager (the bare X screen).
TEST_F(FullScreenRoad, AltEnterShowsTheWholePictureInFullScreenAndBringsTheWindowBack) {
    if (!XToolsInstalled())
        GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(std::filesystem::absolute(".").string() + "/x-bare", false);
    ASSERT_FALSE(screen.name.empty());
    Road(screen.name, false);
}

// Under a window manager (openbox), which takes the full-screen request itself.
TEST_F(FullScreenRoad, AltEnterDoesTheSameUnderAWindowManager) {
    if (!XToolsInstalled())
        GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    if (!OnPath("openbox")) GTEST_SKIP() << "needs the window manager openbox (scripts/setup installs it)";
    XScreen screen(std::filesystem::absolute(".").string() + "/x-wm", true);
    ASSERT_FALSE(screen.name.empty());
    Road(screen.name, true);
}

// Full screen on a wide display (1280 x 720, 16:9): the picture, 1.2 times as large (960 x 720),
// stands between two black bars 160 pixels wide. A click in either bar, and a press in a bar held
// into the picture and released over the ground, walk nobody and leave nothing behind, however
// many frames the pointer then rests over the ground. The HUD's quest button and then the ground
// show that the picture itself takes clicks at their places. The picture stays in the build folder
// (full_screen_wide/full.png).
TEST_F(FullScreenRoad, OnAWideDisplayAClickInTheBlackBarsWalksNobody) {
    if (!XToolsInstalled())
        GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(std::filesystem::absolute(".").string() + "/x-wide", false, "1280x720");
    ASSERT_FALSE(screen.name.empty());
    const std::string display = screen.name;
    // The hero on free ground (mkgame's map 12), every walk answered.
    ScriptedServer server("full_screen_wide", "enterat 12 50 50\nwalkanswers\n" + Scenario("demo.txt"), {"--timeout", "170"});
    ASSERT_GT(server.Port(), 0);
    const std::string dir = std::string(TOVARIN_BUILD_DIR) + "/full_screen_wide";
    std::filesystem::create_directories(dir);
    for (const char* f : {"ready", "step", "settled1", "settled2", "settled3", "full.png"}) std::filesystem::remove(dir + "/" + f);
    const std::string x = "DISPLAY=" + display + " ";
    auto run = [&](const std::string& command) { return std::system((x + command + " >/dev/null 2>&1").c_str()); };
    auto lines = [&](const std::string& prefix) { return int(SentLines(server.Log(), prefix).size()); };
    // Walks go out as "go" or, signed, as "go2".
    auto walks = [&] { return lines("go ") + lines("go2 "); };
    // Waits until `count` reaches `n` (or two minutes have passed); gives the count.
    auto waitFor = [](const std::function<int()>& count, int n) {
        for (int t = 0; t < 120000 && count() < n; t += 100) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return count();
    };
    // Stage k: the client draws 20 more frames once it has seen the stage begin (the events sent
    // before it are taken by then).
    auto settle = [&](int k) {
        std::ofstream(dir + "/step") << "stage " << k << ".\n";
        return WaitForFile(dir + "/settled" + std::to_string(k), 60000);
    };
    int windowX = -1, windowY = -1, walksAfterBars = -1, questLists = 0, walksAfterGround = 0;
    bool settled = false;
    auto play = [&] {
        if (!WaitForFile(dir + "/ready", 120000)) return;
        if (!WaitForWindow(display, 800, 600, &windowX, &windowY)) return;
        run("xdotool mousemove " + std::to_string(windowX + 620) + " " + std::to_string(windowY + 160));
        run("xdotool key alt+Return");
        if (!settle(1)) return;
        run("import -window root " + dir + "/full.png");
        // The bars: a click in the left one (game x -100), one in the right one (x 900), and a
        // press in the left one released over the ground beside the hero; then the pointer rests
        // over the ground.
        run("xdotool mousemove 40 360 click 1");
        run("xdotool mousemove 1240 300 click 1");
        run("xdotool mousemove 60 500 mousedown 1 mousemove 640 330 mouseup 1");
        run("xdotool mousemove 560 330");
        if (!settle(2)) return;
        // The quest button (765, 375) at 160 + 1.2 x, 1.2 y asks for the quest list; the server
        // then has every line the bars could have made.
        run("xdotool mousemove 1078 450 click 1");
        questLists = waitFor([&] { return lines("quest list"); }, 1);
        walksAfterBars = walks();
        run("xdotool click 1");
        if (!settle(3)) return;
        // The ground at (300, 400) of the picture: the hero walks there.
        run("xdotool mousemove 520 480 click 1");
        walksAfterGround = waitFor(walks, 1);
        settled = true;
    };
    // However the player's part ends, the client's road ends then.
    std::thread player([&] {
        play();
        std::ofstream(dir + "/step") << "done.\n";
    });

    std::string script = EnterTheGame(server.LogPath()) + "p10 title " + dir + "/ready\n";
    for (int k = 1; k <= 3; ++k)
        script += "+0 until " + dir + "/step stage " + std::to_string(k) + ".\np20 title " + dir + "/settled" +
                  std::to_string(k) + "\n";
    script += "+0 until " + dir + "/step done.\n+300 quit\n";
    int code = 0;
    {
        XClientEnvironment inX(display);
        code = RunClient(server, script);
    }
    std::ofstream(dir + "/step") << "done.\n";
    player.join();
    EXPECT_EQ(code, 0);
    ASSERT_GE(windowX, 0) << "no 800 x 600 window found";
    EXPECT_TRUE(settled) << server.Log();
    EXPECT_EQ(questLists, 1) << server.Log();
    EXPECT_EQ(walksAfterBars, 0) << server.Log();
    EXPECT_GE(walksAfterGround, 1) << server.Log();
    // Full screen: black bars, the picture between them.
    const ScreenShot full(dir + "/full.png");
    ASSERT_EQ(full.picture.GetW(), 1280);
    int lit = 0, barLit = 0;
    for (int y = 0; y < 720; y += 4)
        for (int px = 0; px < 1280; px += 4) {
            const bool bar = px < 160 || px >= 1120;
            const bool black = full.At(px, y) == 0;
            (bar ? barLit : lit) += black ? 0 : 1;
        }
    EXPECT_EQ(barLit, 0);
    EXPECT_GT(lit, 240 * 180 / 2);
}

}  // namespace
