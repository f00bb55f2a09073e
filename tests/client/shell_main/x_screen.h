// An X server of the test's own (Xvfb, 1024 x 768) for roads driven by real X events: the
// client in a real window, xdotool moving the pointer and pressing keys, ImageMagick's import
// taking pictures of the whole screen.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/bitmap.h"
#include "platform/win32/process.h"
#include "tests/client/shell_main/player_road.h"
#include "tests/support/x_display.h"

// What a road under X needs on the machine.
inline bool XToolsInstalled() { return OnPath("xvfb-run") && OnPath("xdotool") && OnPath("import") && OnPath("xwininfo"); }

// The turns the client has run, from the last line of its heartbeat ("beat MS TURNS LINE
// LONGEST", which PlayerRoad's RunClient asks for); -1 before the first beat.
inline int HeartbeatTurns(const std::string& heartbeat) {
    const std::string beats = ReadText(heartbeat);
    const size_t end = beats.rfind('\n');
    if (end == std::string::npos) return -1;
    const size_t start = end == 0 ? std::string::npos : beats.rfind('\n', end - 1);
    unsigned ms = 0;
    int turns = -1;
    if (std::sscanf(beats.c_str() + (start == std::string::npos ? 0 : start + 1), "beat %u %d", &ms, &turns) != 2) return -1;
    return turns;
}

// Waits until the client has run `turns` more turns (a few to a frame drawn) than when called,
// so that what an X event sent it shows in its window, however slowly a busy machine runs it;
// false when its heartbeat stands still for `stillMs`.
inline bool WaitTurns(const std::string& heartbeat, int turns, int stillMs = 60000) {
    const int from = HeartbeatTurns(heartbeat);
    int last = from, still = 0;
    while (still < stillMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int now = HeartbeatTurns(heartbeat);
        if (from >= 0 && now >= from + turns) return true;
        still = now == last ? still + 50 : 0;
        last = now;
    }
    return false;
}

// A picture of the whole X screen.
struct ScreenShot : PictureFile {
    using PictureFile::PictureFile;
    WPixel At(int x, int y) const { return picture.GetPixel(x, y); }
};

// The screen position of a shown window of `width` x `height` on `display` (xdotool finds other
// windows too); false when there is none.
inline bool FindWindowOfSize(const std::string& display, int width, int height, int* windowX, int* windowY) {
    const std::string x = "DISPLAY=" + display + " ";
    const std::string ids = FirstLine(x + "xdotool search --onlyvisible --name . 2>/dev/null | tr '\\n' ' '");
    bool found = false;
    for (size_t at = 0; at < ids.size();) {
        const size_t end = ids.find(' ', at);
        const std::string id = ids.substr(at, end - at);
        at = end == std::string::npos ? ids.size() : end + 1;
        if (id.empty()) continue;
        int gx, gy, gw, gh;
        if (WindowGeometry(display, id, &gx, &gy, &gw, &gh) && gw == width && gh == height) {
            *windowX = gx;
            *windowY = gy;
            found = true;
        }
    }
    return found;
}

// The screen position of the client's 800 x 600 window; false when there is none.
inline bool FindClientWindow(const std::string& display, int* windowX, int* windowY) {
    return FindWindowOfSize(display, 800, 600, windowX, windowY);
}

// Waits until a window of `width` x `height` shows on `display`, at (atX, atY) when those are
// given: the client names and maps its window, and a window manager places it, in their own time
// on a busy machine. False when none did in two minutes.
inline bool WaitForWindow(const std::string& display, int width, int height, int* windowX, int* windowY, int atX = -1,
                          int atY = -1) {
    for (int t = 0; t < 120000; t += 100) {
        int x = -1, y = -1;
        if (FindWindowOfSize(display, width, height, &x, &y) && (atX < 0 || (x == atX && y == atY))) {
            *windowX = x;
            *windowY = y;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}


// A player at the X screen: the client takes the road in (`roadIn`, then the frames the game's
// fade-in takes) and lives until `play` has done its part; `play` runs beside it once the game
// shows and the client's 800 x 600 window with it, which `windowX` and `windowY` then give (-1
// when it never showed and `play` did not run). `runClient` runs the client with a script
// (PlayerRoad::RunClient), here in the X screen. `dir` holds the files the two sides meet by.
// Gives the client's exit code.
inline int PlayInX(const std::string& display, const std::string& dir, const std::string& roadIn,
                   const std::function<int(const std::string& script)>& runClient, const std::function<void()>& play,
                   int* windowX, int* windowY) {
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir + "/ready");
    std::filesystem::remove(dir + "/done");
    *windowX = *windowY = -1;
    std::thread player([&] {
        // Until the game shows or the client has ended without it.
        while (!std::filesystem::exists(dir + "/ready") && !std::filesystem::exists(dir + "/done"))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int x = -1, y = -1;
        if (std::filesystem::exists(dir + "/ready") && WaitForWindow(display, 800, 600, &x, &y)) {
            *windowX = x;
            *windowY = y;
            play();
        }
        std::ofstream(dir + "/done") << "finished\n";
    });
    int code = 0;
    {
        XClientEnvironment inX(display);
        code = runClient(roadIn + "p61 title " + dir + "/ready\n+0 until " + dir + "/done finished\n+300 quit\n");
    }
    std::ofstream(dir + "/done") << "finished\n";
    player.join();
    return code;
}
