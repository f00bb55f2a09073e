// An X server of the test's own (Xvfb, 1024 x 768) for roads driven by real X events: the
// client in a real window, xdotool moving the pointer and pressing keys, ImageMagick's import
// taking pictures of the whole screen.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/bitmap.h"
#include "platform/win32/process.h"
#include "tests/client/shell_main/player_road.h"

inline bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// What a road under X needs on the machine.
inline bool XToolsInstalled() { return OnPath("xvfb-run") && OnPath("xdotool") && OnPath("import") && OnPath("xwininfo"); }

// A shell command's first output line.
inline std::string FirstLine(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        if (std::fgets(buf, sizeof buf, p)) out = buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

inline bool WaitForFile(const std::string& path, int ms) {
    for (int t = 0; t < ms; t += 50) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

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

// An X server (Xvfb through xvfb-run) with or without a window manager, for as long as it lives;
// it takes clients from outside its own process tree (no access control). `size` is the screen's
// width and height ("1280x720" for a wide display).
class XScreen {
public:
    XScreen(const std::string& dir, bool windowManager, const std::string& size = "1024x768")
        : m_stop(dir + "/x-stop"), m_display(dir + "/x-display") {
        std::filesystem::create_directories(dir);
        std::filesystem::remove(m_stop);
        std::filesystem::remove(m_display);
        const std::string body = std::string(windowManager ? "openbox >/dev/null 2>&1 & " : "") + "echo $DISPLAY > " +
                                 m_display + "; while [ ! -e " + m_stop + " ]; do sleep 0.2; done";
        StartOptions start;
        start.searchPath = true;
        m_pid = StartProcess("xvfb-run", {"-a", "-s", "-screen 0 " + size + "x24 -ac", "sh", "-c", body}, start);
        // xvfb-run starts the command once the server takes clients; a window manager has taken
        // the screen once it names its check window on the root window.
        if (m_pid > 0 && WaitForFile(m_display, 60000)) {
            name = FirstLine("cat " + m_display);
            for (int t = 0; windowManager && t < 60000; t += 100) {
                if (FirstLine("DISPLAY=" + name + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }
    ~XScreen() {
        std::ofstream(m_stop) << "stop\n";
        int code = 0;
        if (m_pid > 0 && WaitProcess(m_pid, 20000, &code) != WaitResult::Exited) EndProcess(m_pid);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    std::string name;

private:
    std::string m_stop, m_display;
    int m_pid = -1;
};

// The screen position of the client's 800 x 600 window on `display` (xdotool finds other
// windows too); false when there is none.
inline bool FindClientWindow(const std::string& display, int* windowX, int* windowY) {
    const std::string x = "DISPLAY=" + display + " ";
    const std::string ids = FirstLine(x + "xdotool search --onlyvisible --name . 2>/dev/null | tr '\\n' ' '");
    bool found = false;
    for (size_t at = 0; at < ids.size();) {
        const size_t end = ids.find(' ', at);
        const std::string id = ids.substr(at, end - at);
        at = end == std::string::npos ? ids.size() : end + 1;
        if (id.empty()) continue;
        const std::string geometry = FirstLine(x + "xwininfo -id " + id + " | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'");
        int gx, gy, gw, gh;
        if (std::sscanf(geometry.c_str(), "%d %d %d %d", &gx, &gy, &gw, &gh) == 4 && gw == 800 && gh == 600) {
            *windowX = gx;
            *windowY = gy;
            found = true;
        }
    }
    return found;
}

// Runs the client under `display` as a real X11 window (then puts the environment back).
class XClientEnvironment {
public:
    explicit XClientEnvironment(const std::string& display) {
        Save("SDL_VIDEODRIVER", m_driver, m_hadDriver);
        Save("DISPLAY", m_display, m_hadDisplay);
        Save("ASAN_OPTIONS", m_asan, m_hadAsan);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("DISPLAY", display.c_str(), 1);
        // X and D-Bus libraries keep a few blocks until exit; those are not ours to free.
        ::setenv("ASAN_OPTIONS", (m_asan + (m_asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    }
    ~XClientEnvironment() {
        Restore("SDL_VIDEODRIVER", m_driver, m_hadDriver);
        Restore("DISPLAY", m_display, m_hadDisplay);
        Restore("ASAN_OPTIONS", m_asan, m_hadAsan);
    }
    XClientEnvironment(const XClientEnvironment&) = delete;
    XClientEnvironment& operator=(const XClientEnvironment&) = delete;

private:
    static void Save(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string m_driver, m_display, m_asan;
    bool m_hadDriver = false, m_hadDisplay = false, m_hadAsan = false;
};
