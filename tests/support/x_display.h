// The tools of a test on an X server of its own (Xvfb through xvfb-run): the server itself, the
// environment a program started on it needs, and the shell's X utilities (xdotool, xwininfo,
// ImageMagick's import) whose output a test reads.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/process.h"

inline bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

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

// A display name (":N") where no X server listens: neither its socket (in the file system or
// the abstract namespace) nor its lock file is there.
inline std::string UnusedDisplay() {
    const std::string sockets = FirstLine("cat /proc/net/unix 2>/dev/null | grep -o 'X11-unix/X[0-9]*$' | tr '\\n' ' '") + " ";
    for (int n = 199; n < 1000; ++n) {
        const std::string number = std::to_string(n);
        if (std::filesystem::exists("/tmp/.X11-unix/X" + number) || std::filesystem::exists("/tmp/.X" + number + "-lock") ||
            sockets.find("X11-unix/X" + number + " ") != std::string::npos)
            continue;
        return ":" + number;
    }
    return ":999";
}

// The screen position and size of X window `id` on `display` (as xwininfo gives them); false
// when it has none (it is gone).
inline bool WindowGeometry(const std::string& display, const std::string& id, int* x, int* y, int* width, int* height) {
    const std::string geometry = FirstLine("DISPLAY=" + display + " xwininfo -id " + id +
                                           " 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} "
                                           "/Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'");
    return std::sscanf(geometry.c_str(), "%d %d %d %d", x, y, width, height) == 4;
}

// An X server (Xvfb through xvfb-run) with or without a window manager, for as long as it lives;
// it takes clients from outside its own process tree (no access control). `size` is the screen's
// width and height ("1280x720" for a wide display). The server and its window manager have
// `waitMs` to start, as long as xvfb-run runs; `name` stays empty when the server did not start.
class XScreen {
public:
    XScreen(const std::string& dir, bool windowManager, const std::string& size = "1024x768", int waitMs = 60000)
        : m_stop(dir + "/x-stop"), m_display(dir + "/x-display"), m_errors(dir + "/x-errors") {
        std::filesystem::create_directories(dir);
        std::filesystem::remove(m_stop);
        std::filesystem::remove(m_display);
        const std::string body = std::string(windowManager ? "openbox >/dev/null 2>&1 & " : "") + "echo $DISPLAY > " +
                                 m_display + "; while [ ! -e " + m_stop + " ]; do sleep 0.2; done";
        StartOptions start;
        start.searchPath = true;
        // -noreset: an X server whose last client leaves starts itself anew, and refuses the
        // connections that come meanwhile (about one in forty while a test's X tools come and go);
        // a desktop's server always has clients and never does.
        m_pid = StartProcess("xvfb-run", {"-a", "-e", m_errors, "-s", "-screen 0 " + size + "x24 -ac -noreset", "sh", "-c", body}, start);
        // xvfb-run starts the command once the server takes clients; a window manager has taken
        // the screen once it names its check window on the root window.
        // The file exists from the moment the shell opens it for echo's line: it counts once it
        // holds the line.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (m_pid > 0 && name.empty() && std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(m_display)) name = FirstLine("cat " + m_display);
            if (!name.empty()) break;
            if (WaitProcess(m_pid, 0) != WaitResult::TimedOut) m_pid = -1;  // the server could not start
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!name.empty()) {
            while (windowManager && std::chrono::steady_clock::now() < end) {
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

    // What the X server wrote (its errors, a crash), and what stands for its display now (its
    // lock's process, who listens), for a failure's message.
    std::string Errors() const {
        std::ifstream in(m_errors, std::ios::binary);
        std::string out(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        if (name.size() < 2) return out;
        const std::string n = name.substr(1);
        out += "xvfb-run " + std::string(m_pid > 0 && WaitProcess(m_pid, 0) == WaitResult::TimedOut ? "runs" : "has ended") + "\n";
        FILE* p = popen(("pid=$(cat /tmp/.X" + n + "-lock 2>/dev/null | tr -d ' '); echo \"lock: ${pid:-none} $(tr '\\0' ' ' "
                         "</proc/${pid:-0}/cmdline 2>/dev/null)\"; ss -xlp 2>/dev/null | grep 'X11-unix/X" + n + " '; "
                         "DISPLAY=" + name + " xdpyinfo >/dev/null 2>&1 && echo 'the display takes clients' || echo 'the display takes no client'")
                            .c_str(), "r");
        if (p) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    }

private:
    std::string m_stop, m_display, m_errors;
    int m_pid = -1;
};

// The ways a program finds no display: one named that nobody listens on (SDL left to choose its
// driver, or asked for X11), and none named at all.
struct NoDisplayCase {
    const char* what;
    bool named;          // DISPLAY names the display nobody listens on; else no display is named
    const char* driver;  // SDL_VIDEODRIVER, nullptr for SDL's own choice
};
inline constexpr NoDisplayCase kNoDisplayCases[] = {
    {"a display nobody listens on", true, nullptr},
    {"a display nobody listens on, SDL asked for X11", true, "x11"},
    {"no display named", false, nullptr},
};

// Runs the programs started while it lives where no display can be opened: DISPLAY names
// `display` (one nobody listens on, see UnusedDisplay) or, when it is empty, nothing;
// WAYLAND_DISPLAY is unset and SDL_VIDEODRIVER is `driver` (nullptr: SDL's own choice). Puts the
// environment back when it goes.
class NoDisplayEnvironment {
public:
    NoDisplayEnvironment(const std::string& display, const char* driver) {
        Set("DISPLAY", display.empty() ? nullptr : display.c_str());
        Set("WAYLAND_DISPLAY", nullptr);
        Set("SDL_VIDEODRIVER", driver);
        // SDL's try at the display starts D-Bus, whose few blocks are not ours to free.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        Set("ASAN_OPTIONS", options.c_str());
    }
    ~NoDisplayEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                ::setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                ::unsetenv(it->name.c_str());
        }
    }
    NoDisplayEnvironment(const NoDisplayEnvironment&) = delete;
    NoDisplayEnvironment& operator=(const NoDisplayEnvironment&) = delete;

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::vector<Saved> m_saved;
};

// Runs the programs started while it lives under `display` as real X11 windows (then puts the
// environment back).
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

