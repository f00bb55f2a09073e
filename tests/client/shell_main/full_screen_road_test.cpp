// Full screen and back (Alt+Enter) in the real program, in a real window on an X server of the
// test's own (Xvfb, 1024 x 768), with and without a window manager, driven by X events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir + "/ready");
        std::filesystem::remove(dir + "/done");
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
        // After an X event: frames drawn by the client (a turn is a third of a frame or so; a
        // change of the screen mode gets more).
        const std::string heartbeat = m_game.Path() + "/heartbeat.txt";
        auto frames = [&](int n) { WaitTurns(heartbeat, 3 * n); };

        int windowX = -1, windowY = -1, listsInFullScreen = 0, listsAfter = 0;
        std::thread player([&] {
            if (!WaitForFile(dir + "/ready", 120000)) return;
            // The 800 x 600 window of the client.
            FindClientWindow(display, &windowX, &windowY);
            auto click = [&](int screenX, int screenY) {
                run("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY));
                frames(10);
                run("xdotool click 1");
            };
            if (windowX >= 0) {
                const std::string rest = std::to_string(windowX + 620) + " " + std::to_string(windowY + 160);
                run("xdotool mousemove " + rest);
                frames(25);
                run("import -window root " + dir + "/window.png");
                run("xdotool key alt+Return");
                frames(45);
                run("import -window root " + dir + "/full.png");
                run("xdotool key alt+Return");
                frames(45);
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
                run("xdotool key alt+Return");
                frames(45);
                click(980, 480);
                listsInFullScreen = waitQuestLists(2);
                frames(15);
                run("xdotool click 1");
                frames(15);
                run("xdotool key alt+Return");
                frames(30);
            }
            std::ofstream(dir + "/done") << "finished\n";
        });
        const std::string script = EnterTheGame(serverLog) + "p61 title " + dir + "/ready\n+0 until " + dir +
                                   "/done finished\n+500 quit\n";
        int code = 0;
        {
            XClientEnvironment inX(display);
            code = RunClient(server, script);
        }
        std::ofstream(dir + "/done") << "finished\n";
        player.join();
        EXPECT_EQ(code, 0);
        ASSERT_GE(windowX, 0) << "no 800 x 600 window found";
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

// Without a window manager (the bare X screen) and with one (openbox, when installed).
TEST_F(FullScreenRoad, AltEnterShowsTheWholePictureInFullScreenAndBringsTheWindowBack) {
    if (!XToolsInstalled())
        GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    for (bool windowManager : {false, true}) {
        if (windowManager && !OnPath("openbox")) continue;
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        XScreen screen(std::filesystem::absolute(".").string() + (windowManager ? "/x-wm" : "/x-bare"), windowManager);
        ASSERT_FALSE(screen.name.empty());
        Road(screen.name, windowManager);
    }
}

}  // namespace
