// The launcher `play` as a player sees it on an X display (Xvfb of the test's own, no window
// manager): its window has the shape of back.bmp and its message box the shape of MB.bmp (read
// back through the X SHAPE extension, and seen on a picture of the screen over a coloured root
// window), the box rings the display's bell as it opens, the box closes with a click on its OK,
// the Quit button ends the launcher. Without a
// display that can shape windows the launcher says so once in its log.
//
// And the launcher that cannot be seen or is asked to end (LauncherEndRoad): where no display can
// be opened it says so and ends at once; SIGTERM, SIGINT and SIGHUP end it while its message box
// stands open.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "launcher/dib.h"
#include "platform/engine/bitmap.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "tests/launcher/http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

using namespace std::chrono_literals;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kKey{255, 0, 255};

// A 24-bit .bmp of the picture `colour(x, y)` gives.
template <class F>
void WriteBmp(const std::string& path, int width, int height, F colour) {
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t pixels = uint32_t(stride * height), size = 54 + pixels;
    std::vector<uint8_t> file(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            uint8_t* p = &file[54 + size_t(height - 1 - y) * size_t(stride) + size_t(x) * 3];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Skin pictures whose corners carry the key colour of pixel (0, 0); back.bmp also has a notch
// at the top and a column that is opaque only in its last rows.
void WriteSkin(const std::string& folder) {
    WriteBmp(folder + "/back.bmp", 650, 578, [](int x, int y) {
        const bool corner = (x < 24 || x >= 626) && (y < 24 || y >= 554);
        const bool notch = x >= 300 && x < 310 && y < 12;
        const bool column = x == 200 && y < 570;
        return corner || notch || column ? kKey : Rgb{60, 80, 120};
    });
    WriteBmp(folder + "/MB.bmp", 326, 200, [](int x, int y) {
        const bool corner = (x < 12 || x >= 314) && (y < 12 || y >= 188);
        return corner ? kKey : Rgb{50, 70, 110};
    });
}

// An X server of the test's own for as long as this lives, with a connection of the test's own
// to it.
struct XServer : XScreen {
    explicit XServer(const std::string& dir) : XScreen(dir, false) {
        if (!name.empty()) display = XOpenDisplay(name.c_str());
    }
    ~XServer() {
        if (display) XCloseDisplay(display);
    }
    Display* display = nullptr;
};

struct WindowPlace {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class LauncherShapeRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The launchers' single-instance locks lie in a runtime folder of the test's own, apart
        // from those of the tests running beside it.
        std::filesystem::create_directories(m_dir / "run");
        ::setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
        // The update check finds no patch on a server of its own, so no box of its own opens.
        m_server.Set("/1/0.html", "END\r\n");
        WritePrivateProfileString("Net", "patch", m_server.Url("/").c_str(), (m_dir / "patch.ini").c_str());
        WritePrivateProfileString("Net", "dlsl", "0", (m_dir / "patch.ini").c_str());
        WriteSkin(m_dir.Path());
    }
    void TearDown() override {
        for (int pid : m_started)
            if (WaitProcess(pid, 0) == WaitResult::TimedOut) {
                EndProcess(pid);
                WaitProcess(pid, 5000);
            }
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    // Starts the launcher in the game folder on the display; its environment is this one's
    // but for the display.
    int StartPlay(const std::string& display) {
        StartOptions start;
        start.workDir = m_dir.Path().c_str();
        XClientEnvironment inX(display);
        const int pid = StartProcess(PLAY_PATH, {}, start);
        if (pid > 0) m_started.push_back(pid);
        return pid;
    }

    // The visible window of process `pid` titled `title`, once it shows (id 0 when it did not).
    static WindowPlace WaitWindow(const std::string& display, int pid, const std::string& title) {
        WindowPlace place;
        const std::string x = "DISPLAY=" + display + " ";
        for (int t = 0; t < 60000; t += 100) {
            const std::string id = FirstLine(x + "xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                             " --name '^" + title + "$' 2>/dev/null");
            // A window found may go before its place is read (the program makes it anew): then
            // the search goes on.
            if (!id.empty()) {
                place = WindowPlace();
                WindowGeometry(display, id, &place.x, &place.y, &place.width, &place.height);
                if (place.width > 0) {
                    place.id = std::stoul(id);
                    return place;
                }
            }
            if (WaitProcess(pid, 0) != WaitResult::TimedOut) return WindowPlace();
            std::this_thread::sleep_for(100ms);
        }
        return WindowPlace();
    }

    // The bounding shape of process `pid`'s window titled `title` once it is `wanted` (the window
    // takes its shape a moment after it shows), else as it was after a long wait. A window that
    // went away meanwhile (a program may make its window again) is looked for again: `window`
    // is the one whose shape it gives.
    static std::vector<uint8_t> WaitShape(const XServer& x, int pid, const std::string& title, WindowPlace* window,
                                          const std::vector<uint8_t>& wanted) {
        std::vector<uint8_t> shape;
        for (int t = 0; t < 120000; t += 100) {
            shape = ShapeOf(x.display, *window);
            if (shape == wanted) break;
            if (!WindowExists(x.display, *window)) *window = WaitWindow(x.name, pid, title);
            std::this_thread::sleep_for(100ms);
        }
        return shape;
    }

    // Whether the window is still there; asking about one that is gone is an X error, which
    // would otherwise end the test.
    static bool WindowExists(Display* display, const WindowPlace& window) {
        XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes;
        const bool there = window.id && XGetWindowAttributes(display, Window(window.id), &attributes) != 0;
        XSync(display, False);
        XSetErrorHandler(before);
        return there;
    }

    // Whether the window is there and mapped (an X error for one that is gone is no error here).
    static bool Viewable(Display* display, const WindowPlace& window) {
        XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes;
        const bool viewable = window.id && XGetWindowAttributes(display, Window(window.id), &attributes) != 0 &&
                              attributes.map_state == IsViewable;
        XSync(display, False);
        XSetErrorHandler(before);
        return viewable;
    }

    // The window's bounding shape as the X server keeps it: one byte per pixel, 1 inside.
    static std::vector<uint8_t> ShapeOf(Display* display, const WindowPlace& window) {
        std::vector<uint8_t> mask(size_t(window.width) * size_t(window.height), 0);
        int count = 0, ordering = 0;
        // A window gone since it was found has no shape (an empty mask), not an X error that
        // ends the test.
        XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XRectangle* rects = XShapeGetRectangles(display, Window(window.id), ShapeBounding, &count, &ordering);
        XSync(display, False);
        XSetErrorHandler(before);
        for (int i = 0; i < count; ++i)
            for (int y = std::max(0, int(rects[i].y)); y < std::min(window.height, rects[i].y + rects[i].height); ++y)
                for (int x = std::max(0, int(rects[i].x)); x < std::min(window.width, rects[i].x + rects[i].width); ++x)
                    mask[size_t(y) * size_t(window.width) + size_t(x)] = 1;
        if (rects) XFree(rects);
        return mask;
    }

    // The shape the skin bitmap gives, over a window of the given size.
    std::vector<uint8_t> ExpectedShape(const std::string& bitmap, int width, int height) {
        CDib dib;
        EXPECT_TRUE(dib.LoadFile(m_dir / bitmap));
        return RegionMask(RegionFromBitmap(dib), width, height);
    }

    // The icon the window carries for the window system (_NET_WM_ICON): width, height, then the
    // pixels as 0xAARRGGBB; empty when it carries none.
    static std::vector<unsigned long> IconOf(Display* display, const WindowPlace& window) {
        std::vector<unsigned long> icon;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, Window(window.id), XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 16,
                               False, AnyPropertyType, &type, &format, &count, &rest, &data) == Success &&
            data && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
            icon.assign(values, values + count);
        }
        if (data) XFree(data);
        return icon;
    }

    // The bells the X server rang since the last look, once bell events were asked for
    // (WatchBells); waits up to `ms` for the first (0: only those already rung).
    static int Bells(Display* display, int xkbEvent, int ms) {
        int bells = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            XSync(display, False);  // every event the server made so far is here
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == xkbEvent && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbBellNotify) ++bells;
            }
            if (bells) break;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        return bells;
    }
    // Asks the X server for an event at every bell; the event type of those events.
    static int WatchBells(Display* display) {
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return -1;
        XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
        XSync(display, False);
        return event;
    }

    // A picture of the whole screen.
    std::unique_ptr<WBitmap> Screen(const std::string& display) {
        const std::string picture = m_dir / "screen.png";
        std::system(("DISPLAY=" + display + " import -silent -window root " + picture + " >/dev/null 2>&1").c_str());
        std::ifstream in(picture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto screen = std::make_unique<WBitmap>();
        screen->Load(bytes.data(), bytes.size());
        return screen;
    }
    // Waits until a picture of the screen passes the check.
    bool ScreenShows(const std::string& display, const std::function<bool(const WBitmap&)>& check) {
        for (int t = 0; t < 120000; t += 250) {
            const std::unique_ptr<WBitmap> screen = Screen(display);
            if (screen->GetW() > 0 && check(*screen)) return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }

    test_support::TempDir m_dir;
    TestHttpServer m_server;
    std::vector<int> m_started;
};

TEST_F(LauncherShapeRoad, WindowAndMessageBoxTakeTheirSkinsShapes) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool") || !OnPath("xwininfo") || !OnPath("import"))
        GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    std::filesystem::create_directories(m_dir / "x");
    XServer x(m_dir / "x");
    ASSERT_NE(x.display, nullptr);
    // A green root window shows wherever no window covers it.
    XColor green{};
    green.red = 0;
    green.green = 0xFFFF;
    green.blue = 0;
    green.flags = DoRed | DoGreen | DoBlue;
    ASSERT_TRUE(XAllocColor(x.display, DefaultColormap(x.display, 0), &green));
    XSetWindowBackground(x.display, DefaultRootWindow(x.display), green.pixel);
    XClearWindow(x.display, DefaultRootWindow(x.display));
    XFlush(x.display);

    const int first = StartPlay(x.name);
    ASSERT_GT(first, 0);
    WindowPlace main = WaitWindow(x.name, first, "Vesk Auto-patching");
    ASSERT_NE(main.id, 0u);
    ASSERT_EQ(main.width, 800);
    ASSERT_EQ(main.height, 600);

    // The shape: exactly the key-free runs of back.bmp, in window coordinates.
    const std::vector<uint8_t> expected = ExpectedShape("back.bmp", 800, 600);
    std::vector<uint8_t> shape = WaitShape(x, first, "Vesk Auto-patching", &main, expected);
    ASSERT_TRUE(shape == expected);
    auto inside = [&](const std::vector<uint8_t>& mask, const WindowPlace& w, int px, int py) {
        return mask[size_t(py) * size_t(w.width) + size_t(px)] != 0;
    };
    EXPECT_FALSE(inside(shape, main, 0, 0));
    EXPECT_FALSE(inside(shape, main, 649, 0));
    EXPECT_FALSE(inside(shape, main, 0, 577));
    EXPECT_FALSE(inside(shape, main, 649, 577));
    EXPECT_FALSE(inside(shape, main, 305, 5));   // the notch
    EXPECT_FALSE(inside(shape, main, 200, 100));  // the column above its run
    EXPECT_TRUE(inside(shape, main, 200, 572));   // ... whose run reaches the bottom row
    EXPECT_FALSE(inside(shape, main, 700, 300));  // past the bitmap
    EXPECT_TRUE(inside(shape, main, 325, 289));

    // The window carries the program's icon for the window system: 32 x 32, a gold frame
    // around the skin's blue.
    const std::vector<unsigned long> icon = IconOf(x.display, main);
    ASSERT_EQ(icon.size(), 2u + 32u * 32u) << "the window carries no icon of 32 x 32";
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    auto near = [](unsigned long argb, int r, int g, int b) {
        return std::abs(int((argb >> 16) & 0xFF) - r) < 12 && std::abs(int((argb >> 8) & 0xFF) - g) < 12 &&
               std::abs(int(argb & 0xFF) - b) < 12;
    };
    EXPECT_TRUE(near(icon[2], 220, 160, 40)) << std::hex << icon[2];               // its corner
    EXPECT_TRUE(near(icon[2 + 4 * 32 + 4], 0, 50, 100)) << std::hex << icon[2 + 4 * 32 + 4];

    // On the screen the corners show the root window; the skin shows inside, once drawn.
    const WPixel rootGreen = RgbTo565(0x00FF00);
    EXPECT_TRUE(ScreenShows(x.name, [&](const WBitmap& screen) { return screen.GetPixel(main.x + 30, main.y + 30) != rootGreen; }));
    const std::unique_ptr<WBitmap> screen = Screen(x.name);
    EXPECT_EQ(screen->GetPixel(main.x + 2, main.y + 2), rootGreen);
    EXPECT_EQ(screen->GetPixel(main.x + 647, main.y + 575), rootGreen);
    EXPECT_EQ(screen->GetPixel(main.x + 305, main.y + 5), rootGreen);
    EXPECT_EQ(screen->GetPixel(main.x + 700, main.y + 300), rootGreen);
    EXPECT_EQ(screen->GetPixel(main.x + 200, main.y + 100), rootGreen);
    EXPECT_NE(screen->GetPixel(main.x + 200, main.y + 572), rootGreen);

    // A launcher without a box rings no bell.
    const int bellEvent = WatchBells(x.display);
    ASSERT_GE(bellEvent, 0) << "the X server has no keyboard extension to tell of bells";
    EXPECT_EQ(Bells(x.display, bellEvent, 0), 0);

    // A second launcher refuses in a message box: a window of its own, shaped by MB.bmp, where
    // the box opens on the screen, with the display's bell.
    const int second = StartPlay(x.name);
    ASSERT_GT(second, 0);
    WindowPlace box = WaitWindow(x.name, second, "Notice");
    ASSERT_NE(box.id, 0u);
    EXPECT_EQ(box.width, 326);
    EXPECT_EQ(box.height, 200);
    EXPECT_EQ(box.x, 351);
    EXPECT_EQ(box.y, 288);
    EXPECT_EQ(Bells(x.display, bellEvent, 60000), 1) << "the box opened without the bell";
    shape = WaitShape(x, second, "Notice", &box, ExpectedShape("MB.bmp", 326, 200));
    ASSERT_TRUE(shape == ExpectedShape("MB.bmp", 326, 200));
    EXPECT_FALSE(inside(shape, box, 0, 0));
    EXPECT_FALSE(inside(shape, box, 325, 199));
    EXPECT_TRUE(inside(shape, box, 163, 100));

    // A click on its OK (once it shows the pointer over it) closes the box, and the second
    // launcher ends.
    const std::string xdo = "DISPLAY=" + x.name + " xdotool ";
    const WPixel hover = Rgb565(100, 150, 215);  // the built-in OK and Quit art under the pointer
    std::system((xdo + "mousemove " + std::to_string(box.x + 177 + 31) + " " + std::to_string(box.y + 176 + 10) +
                 " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(ScreenShows(x.name, [&](const WBitmap& s) { return s.GetPixel(box.x + 177 + 3, box.y + 176 + 3) == hover; }));
    std::system((xdo + "click 1 >/dev/null 2>&1").c_str());
    int code = -100;
    EXPECT_EQ(WaitProcess(second, 120000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Bells(x.display, bellEvent, 0), 0);  // one box, one bell
    // Only the first launcher asked for the version page: the second never checks for patches.
    EXPECT_EQ(m_server.Count("/1/0.html"), 1);

    // Pressed outside its buttons and swept in one quick move (the moves come faster than the
    // window follows them), the window goes as far as the pointer went, and no farther.
    {
        const int px = main.x + 3 + 300, py = main.y + 3 + 60;
        std::string sweep = xdo + "mousemove " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1";
        for (int i = 0; i < 8; ++i) sweep += " mousemove_relative -- 5 3";
        std::system((sweep + " mouseup 1 >/dev/null 2>&1").c_str());
        WindowPlace moved;
        for (int t = 0; t < 60000; t += 50) {
            moved = WaitWindow(x.name, first, "Vesk Auto-patching");
            if (moved.x == main.x + 40 && moved.y == main.y + 24) break;
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_EQ(moved.x, main.x + 40);
        EXPECT_EQ(moved.y, main.y + 24);
        main = moved;
    }

    // The first launcher's Quit button, as it stands in its window (the dialog's client area is
    // 3 pixels inside the window), ends it.
    std::system((xdo + "mousemove " + std::to_string(main.x + 3 + 407 + 40) + " " + std::to_string(main.y + 3 + 517 + 20) +
                 " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(ScreenShows(x.name, [&](const WBitmap& s) { return s.GetPixel(main.x + 3 + 407 + 3, main.y + 3 + 517 + 3) == hover; }));
    std::system((xdo + "click 1 >/dev/null 2>&1").c_str());
    EXPECT_EQ(WaitProcess(first, 120000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 0);
    std::ifstream log(m_dir / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("cannot shape"), std::string::npos) << text;
}

// A message box takes a click the moment it shows: the test watches the screen for the box's
// window to be mapped and clicks its OK at once, with no pause (a player who clicks as the box
// appears, or a busy machine that shows it late). The box shows only once it is drawn, and the
// press that comes with its focus counts.
TEST_F(LauncherShapeRoad, AMessageBoxTakesAClickTheMomentItShows) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    // No patch server: "Patch Not Found" opens the box; the patch page it then opens is written
    // down instead of shown.
    WritePrivateProfileString("Net", "patch", "http://127.0.0.1:1/", (m_dir / "patch.ini").c_str());
    std::filesystem::create_directories(m_dir / "bin");
    std::ofstream(m_dir / "bin/xdg-open") << "#!/bin/sh\necho \"$1\" >> " << (m_dir / "opened.txt") << "\n";
    std::filesystem::permissions(m_dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((m_dir / "bin") + ":" + path).c_str(), 1);
    std::filesystem::create_directories(m_dir / "x");
    XServer x(m_dir / "x");
    ASSERT_NE(x.display, nullptr);
    const int pid = StartPlay(x.name);
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_GT(pid, 0);

    // The box's window (MB.bmp's size) as soon as the X server maps it, looked for every few
    // milliseconds.
    WindowPlace box;
    // A window the tree listed may be gone before its attributes are asked for: that X error
    // is no error here.
    XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (!box.id && std::chrono::steady_clock::now() < end && WaitProcess(pid, 0) == WaitResult::TimedOut) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x.display, DefaultRootWindow(x.display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !box.id; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(x.display, children[i], &a) && a.map_state == IsViewable && a.width == 326 && a.height == 200)
                    box = WindowPlace{children[i], a.x, a.y, a.width, a.height};
            }
            if (children) XFree(children);
        }
        if (!box.id) std::this_thread::sleep_for(5ms);
    }
    XSync(x.display, False);
    XSetErrorHandler(before);
    ASSERT_NE(box.id, 0u) << "no box showed; log:\n" << m_dir.Read("log.txt");
    std::system(("DISPLAY=" + x.name + " xdotool mousemove " + std::to_string(box.x + 177 + 31) + " " +
                 std::to_string(box.y + 176 + 10) + " click 1 >/dev/null 2>&1").c_str());

    // The one click closes the box (its window goes), and the launcher goes on to the patch page.
    bool gone = false;
    for (int t = 0; t < 60000 && !gone; t += 50) {
        gone = !Viewable(x.display, box);
        if (!gone) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(gone) << "the box still showed 60 s after a click on its OK that came as it showed: the click was lost";
    // The launcher logs the box's text once the box is answered, on a thread of its own.
    bool logged = false;
    for (int t = 0; t < 60000 && !(logged = m_dir.Read("log.txt").find("Patch Not Found") != std::string::npos); t += 50)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(logged) << m_dir.Read("log.txt");
    ::kill(pid, SIGTERM);
    int code = -100;
    EXPECT_EQ(WaitProcess(pid, 60000, &code), WaitResult::Exited);
}

// Without a display that can shape windows (SDL's dummy driver) the window stays the plain
// rectangle and the launcher says so once in its log.
TEST_F(LauncherShapeRoad, WithoutShapesTheLogSaysSoOnce) {
    StartOptions start;
    start.workDir = m_dir.Path().c_str();
    ::setenv("TOVARIN_MAX_FRAMES", "60", 1);
    const int pid = StartProcess(PLAY_PATH, {}, start);
    ::unsetenv("TOVARIN_MAX_FRAMES");
    ASSERT_GT(pid, 0);
    m_started.push_back(pid);
    int code = -100;
    ASSERT_EQ(WaitProcess(pid, 60000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 0);
    std::ifstream log(m_dir / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    const std::string line = "This display cannot shape windows: the launcher's windows stay rectangles.\n";
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << text;
}

using LauncherEndRoad = LauncherShapeRoad;

// Where no display can be opened (an X display nobody listens on, with SDL left to choose its
// driver or asked for X11, or no display named at all) the launcher says so on standard error
// and ends with exit code 1 at once, before it touches the folder (its log stays unwritten).
TEST_F(LauncherEndRoad, WithoutADisplayItSaysSoAndEnds) {
    const std::string unused = UnusedDisplay();
    for (const NoDisplayCase& c : kNoDisplayCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_dir / "play.err");
        int pid = -1;
        {
            NoDisplayEnvironment without(c.named ? unused : "", c.driver);
            StartOptions start;
            start.workDir = m_dir.Path().c_str();
            start.searchPath = true;
            pid = StartProcess("sh", {"-c", "exec \"$0\" 2>play.err", PLAY_PATH}, start);
        }
        ASSERT_GT(pid, 0);
        m_started.push_back(pid);
        int code = -100;
        ASSERT_EQ(WaitProcess(pid, 60000, &code), WaitResult::Exited) << "the launcher still ran 60 s after its start";
        EXPECT_EQ(code, 1);
        const std::string line = c.named ? "play: cannot open the display " + unused + " ("
                                         : "play: cannot open the display: none is named";
        EXPECT_NE(m_dir.Read("play.err").find(line), std::string::npos) << m_dir.Read("play.err");
        EXPECT_FALSE(std::filesystem::exists(m_dir / "log.txt"));
    }
}

// The update check finds no patch server ("Patch Not Found" in the message box, its worker
// waiting for the box): each request to end (SIGTERM, SIGINT, SIGHUP) ends the launcher with the
// box still open, as its Quit button would (exit code 0), and says so in its log.
TEST_F(LauncherEndRoad, ItsMessageBoxGivesWayToARequestToEnd) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool") || !OnPath("xwininfo")) GTEST_SKIP() << "needs xvfb-run, xdotool and xwininfo";
    WritePrivateProfileString("Net", "patch", "http://127.0.0.1:1/", (m_dir / "patch.ini").c_str());
    std::filesystem::create_directories(m_dir / "x");
    XServer x(m_dir / "x");
    ASSERT_NE(x.display, nullptr);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        const int pid = StartPlay(x.name);
        ASSERT_GT(pid, 0);
        ASSERT_NE(WaitWindow(x.name, pid, "Notice").id, 0u) << "no box showed; log:\n" << m_dir.Read("log.txt");
        ASSERT_NE(m_dir.Read("log.txt").find("Downloading Now"), std::string::npos) << m_dir.Read("log.txt");
        ::kill(pid, signal);
        int code = -100;
        ASSERT_EQ(WaitProcess(pid, 60000, &code), WaitResult::Exited) << "the launcher still ran 60 s after the signal";
        EXPECT_EQ(code, 0);
        EXPECT_NE(m_dir.Read("log.txt").find("Ending on signal " + std::to_string(signal) + "\n"), std::string::npos)
            << m_dir.Read("log.txt");
    }
}

}  // namespace
