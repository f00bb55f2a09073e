// The ways a window presents on X (SDL's software path, an OpenGL renderer, the window's surface
// drawn through OpenGL where the player asks SDL for that) put the same pixels on the screen, in
// a window and in full screen; what presents is said once.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/canvas.h"
#include "platform/engine/window.h"
#include "platform/win32/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

constexpr const char* kGrabTo = "TOVARIN_PRESENT_GRAB";

// The X window's pixels (0xRRGGBB each, as three bytes), once two grabs in a row agree and the
// middle pixel (never black in the picture below) has arrived; empty when it never settles.
std::string Grab(SDL_Window* w, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* d = XOpenDisplay(std::getenv("DISPLAY"));
    if (!d) return {};
    std::string last;
    for (int tries = 0; tries < 200; ++tries) {
        std::string now;
        if (XImage* image = XGetImage(d, info.info.x11.window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
            now.reserve(size_t(width) * height * 3);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    now += char(p >> 16), now += char(p >> 8), now += char(p);
                }
            XDestroyImage(image);
        }
        const size_t middle = (size_t(height / 2) * width + width / 2) * 3;
        if (!now.empty() && now == last && (now[middle] | now[middle + 1] | now[middle + 2]) != 0) break;
        last = now;
        now.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(d);
    return last;
}

// The program under test, in a process of its own started below (it skips otherwise): a picture
// holding every 5-6-5 colour, presented windowed and then in full screen, and in full screen
// again with a part of it changed, each grabbed from the X server; then a second window (as a
// message box would be) presents too.
TEST(PresentPaths, ChildPresentsWindowedAndFullScreen) {
    const char* to = std::getenv(kGrabTo);
    if (!to) GTEST_SKIP() << "run by BothPathsShowTheSamePixelsAndSayWhichOnce";
    int screenW = 0, screenH = 0;
    ASSERT_EQ(std::sscanf(std::getenv("TOVARIN_PRESENT_SCREEN"), "%dx%d", &screenW, &screenH), 2);
    WWindow window;
    ASSERT_TRUE(window.Create("paths", 0, 800, 600, 0, 0));
    WCanvas canvas;
    ASSERT_TRUE(canvas.Create(800, 600));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) canvas.Row(y)[x] = WPixel((y * 800 + x + 1) * 7 & 0xFFFF);
    SDL_Window* w = SDL_GetWindowFromID(window.SystemId());
    ASSERT_NE(w, nullptr);
    auto presentUntil = [&](int width, int height) {
        for (int i = 0; i < 500; ++i) {
            SDL_PumpEvents();
            window.Present(canvas, 0, 0, 0, 0, 800, 600);
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww == width && wh == height) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(presentUntil(800, 600));
    std::ofstream(std::string(to) + ".window", std::ios::binary) << Grab(w, 800, 600);
    window.SetFullScreen(true);
    ASSERT_TRUE(presentUntil(screenW, screenH));
    // The resize came as an event that marks the picture lost: it is drawn again whole.
    SDL_PumpEvents();
    window.Present(canvas, 0, 0, 0, 0, 800, 600);
    std::ofstream(std::string(to) + ".full", std::ios::binary) << Grab(w, screenW, screenH);
    // A part that changes is all that is drawn again of a scaled picture.
    for (int y = 203; y < 226; ++y)
        for (int x = 101; x < 138; ++x) canvas.Row(y)[x] = WPixel(0xFFFF - canvas.Row(y)[x]);
    window.Present(canvas, 0, 0, 0, 0, 800, 600);
    std::ofstream(std::string(to) + ".changed", std::ios::binary) << Grab(w, screenW, screenH);
    WWindow box;
    ASSERT_TRUE(box.Create("box", 0, 200, 100));
    box.Present(canvas, 0, 0, 0, 0, 200, 100);
}

TEST(PresentPaths, BothPathsShowTheSamePixelsAndSayWhichOnce) {
    if (std::getenv(kGrabTo)) GTEST_SKIP();
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "needs xvfb-run";
    // A display of the picture's shape, and a wide one that shows it between black bars.
    for (const std::string size : {"1024x768", "1280x720"}) {
        SCOPED_TRACE(size);
        test_support::TempDir dir;
        XScreen x(dir.Path() + "/x", false, size);
        ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
        XClientEnvironment inX(x.name);
        // OpenGL is the player's own choice here (SDL_RENDER_DRIVER): under Xvfb Mesa draws it
        // with the processor, which the program would otherwise take the software path for.
        auto run = [&](const std::string& name, const std::string& driver) {
            StartOptions start;
            start.searchPath = true;
            const int pid = StartProcess(
                "sh", {"-c", "exec env " + driver + " TOVARIN_PRESENT_SCREEN=" + size + " " + std::string(kGrabTo) +
                             "=\"$1\" /proc/$PPID/exe --gtest_filter=PresentPaths.ChildPresentsWindowedAndFullScreen 2>\"$2\"",
                       "sh", dir.Path() + "/" + name, dir.Path() + "/" + name + ".err"},
                start);
            int code = -1;
            EXPECT_EQ(WaitProcess(pid, 120000, &code), WaitResult::Exited);
            EXPECT_EQ(code, 0) << dir.Read(name + ".err");
            return dir.Read(name + ".err");
        };
        const std::string softErr = run("soft", "-u SDL_RENDER_DRIVER");
        const std::string glErr = run("gl", "SDL_RENDER_DRIVER=opengl");
        // The player's SDL_FRAMEBUFFER_ACCELERATION makes SDL draw the window's surface through
        // OpenGL: the line names that, and the pixels stay the same.
        const std::string fbErr = run("fb", "-u SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION=1");
        auto said = [](const std::string& err, const std::string& what) {
            int lines = 0;
            for (size_t at = err.find("window: presenting through"); at != std::string::npos;
                 at = err.find("window: presenting through", at + 1))
                ++lines;
            return lines == 1 && err.find("window: presenting through " + what) != std::string::npos;
        };
        EXPECT_TRUE(said(softErr, "SDL's software path (the X display offers no direct rendering")) << softErr;
        EXPECT_TRUE(said(glErr, "SDL's opengl renderer (SDL_RENDER_DRIVER asks for opengl")) << glErr;
        EXPECT_TRUE(said(fbErr, "SDL's window surface, which SDL draws through OpenGL (llvmpipe")) << fbErr;
        EXPECT_NE(fbErr.find("as SDL_FRAMEBUFFER_ACCELERATION=1 asks (else SDL's software path: the X display offers no direct"),
                  std::string::npos) << fbErr;
        for (const char* shot : {".window", ".full", ".changed"}) {
            const std::string soft = dir.Read(std::string("soft") + shot);
            ASSERT_FALSE(soft.empty()) << shot;
            for (const char* other : {"gl", "fb"}) {
                const std::string pixels = dir.Read(std::string(other) + shot);
                ASSERT_EQ(soft.size(), pixels.size()) << other << shot;
                size_t differ = 0, first = soft.size();
                for (size_t i = 0; i < soft.size(); i += 3)
                    if (soft.compare(i, 3, pixels, i, 3) != 0 && differ++ == 0) first = i / 3;
                EXPECT_EQ(differ, 0u) << other << shot << ": first at pixel " << first;
            }
        }
    }
}

}  // namespace
