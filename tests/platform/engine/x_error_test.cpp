// A request the X server refuses (a window that another connection has just destroyed) is named
// on stderr and the program goes on, while it runs and as it quits: libX11's own handler would
// end it.
#include <SDL.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/window.h"
#include "platform/win32/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

constexpr const char* kChildDisplay = "TOVARIN_X_ERROR_DISPLAY";

// A wake-up aimed at a window that is gone, sent on `second` as SDL sends its own on a second
// connection of its own.
void WakeAGoneWindow(Display* second) {
    const Window gone = XCreateSimpleWindow(second, DefaultRootWindow(second), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(second, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 32;
    XSendEvent(second, gone, False, NoEventMask, &wake);
}

// The program under the refusal, in a process of its own started by the test below (it skips
// otherwise): a window of its own, then a request refused while it runs; the window is drawn
// afterwards, and the process says so once it got there. Then a refusal that nobody reads until
// the program quits: SDL's video ends (as at the program's exit) and the connection is closed
// after it, as SDL closes its own; the process says so once it got past that too.
TEST(XErrors, ChildRefusedRequestThenDraw) {
    const char* display = std::getenv(kChildDisplay);
    if (!display) GTEST_SKIP() << "run by ARefusedRequestIsNamedAndTheProgramGoesOn";
    WWindow window;
    ASSERT_TRUE(window.Create("x errors", 0, 200, 100));
    Display* second = XOpenDisplay(display);
    ASSERT_NE(second, nullptr);
    WakeAGoneWindow(second);
    XSync(second, False);
    WCanvas canvas;
    ASSERT_TRUE(canvas.Create(200, 100));
    window.Present(canvas, 0, 0, 0, 0, 200, 100);
    std::fprintf(stderr, "still drawing\n");
    WakeAGoneWindow(second);
    XFlush(second);
    window.Destroy();
    SDL_Quit();
    XCloseDisplay(second);
    std::fprintf(stderr, "quit\n");
}

TEST(XErrors, ARefusedRequestIsNamedAndTheProgramGoesOn) {
    if (std::getenv(kChildDisplay)) GTEST_SKIP();
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "needs xvfb-run";
    test_support::TempDir dir;
    XScreen x(dir.Path() + "/x", false);
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    int pid;
    {
        XClientEnvironment inX(x.name);
        StartOptions start;
        start.searchPath = true;
        pid = StartProcess("sh", {"-c", "exec env " + std::string(kChildDisplay) + "=\"$1\" /proc/$PPID/exe "
                                        "--gtest_filter=XErrors.ChildRefusedRequestThenDraw 2>\"$2\"",
                                  "sh", x.name, dir.Path() + "/child.err"},
                           start);
    }
    ASSERT_GT(pid, 0);
    int code = -1;
    ASSERT_EQ(WaitProcess(pid, 120000, &code), WaitResult::Exited);
    const std::string err = dir.Read("child.err");
    EXPECT_EQ(code, 0) << err;
    const size_t named = err.find("the X server refused a request (BadWindow");
    ASSERT_NE(named, std::string::npos) << err;
    EXPECT_NE(err.find("; request 25.0, resource 0x", named), std::string::npos) << err;
    const size_t drawing = err.find("still drawing", named);
    EXPECT_NE(drawing, std::string::npos) << err;
    // The refusal read as the program quits is named the same way, and the quit goes on.
    const size_t atQuit = err.find("the X server refused a request (BadWindow", drawing);
    EXPECT_NE(atQuit, std::string::npos) << err;
    EXPECT_NE(err.find("quit", atQuit), std::string::npos) << err;
}

}  // namespace
