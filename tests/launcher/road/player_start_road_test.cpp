// The game started as a player starts it, on an X display of the test's own (no window manager,
// a green root window) against the demo's test server and its web side: `tovarin` without
// arguments hands over to the launcher `play`, whose window (shaped by the generated back.bmp)
// shows the announcement, writes the server list, downloads, verifies and applies the patch to
// the next version and then lets Start hand over to the client on its server list. A later
// start finds nothing newer; a patch server that cannot be reached shows its notice and Quit
// still ends the launcher. Every step is driven with real X input (xdotool) and waits for what it
// checks: a window, a file, a log line or a picture of the screen.
#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <X11/extensions/shape.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/dib.h"
#include "platform/engine/bitmap.h"
#include "platform/win32/named_mutex.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"
#include "tests/support/place_program.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until the check passes (true) or a long while has gone by (false).
bool WaitUntil(const std::function<bool()>& check, int ms = 120000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (check()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return check();
}

struct Shown {
    std::string id;
    int pid = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The screen and the program's windows, as a player sees them.
class Screen {
public:
    Screen(const std::string& dir, const std::string& display) : m_dir(dir), m_display(display), m_x("DISPLAY=" + display + " ") {}

    // The visible window titled exactly `title` once it shows, with its process and place.
    // `running`, when given, says whether whatever should show it still runs: the wait ends
    // early once it does not.
    Shown WaitWindow(const std::string& title, int ms = 120000, const std::function<bool()>& running = nullptr) const {
        Shown w;
        WaitUntil([&] {
            if (running && !running()) return true;
            w.id = FirstLine(m_x + "xdotool search --all --onlyvisible --name '^" + title + "$' 2>/dev/null");
            if (w.id.empty()) return false;
            w.pid = std::atoi(FirstLine(m_x + "xdotool getwindowpid " + w.id + " 2>/dev/null").c_str());
            return WindowGeometry(m_display, w.id, &w.x, &w.y, &w.width, &w.height) && w.width > 0 && w.pid > 0;
        }, ms);
        return w;
    }
    // The titles of the visible windows, a line each (for a failure's message).
    std::string Titles() const {
        std::string out;
        if (FILE* p = popen((m_x + "sh -c 'for w in $(xdotool search --all --onlyvisible --name . 2>/dev/null); do "
                                   "xdotool getwindowname $w; done' 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out.empty() ? "(none)\n" : out;
    }
    bool Shows(const std::string& title) const {
        return !FirstLine(m_x + "xdotool search --all --onlyvisible --name '^" + title + "$' 2>/dev/null").empty();
    }
    // A left click at a point of the screen, the pointer moved there first (it rests a moment,
    // so that the program sees it over the point before the button goes down).
    void Click(int x, int y) const {
        std::system((m_x + "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1 >/dev/null 2>&1").c_str());
    }
    // Clicks at a point until `done` holds: a click the program drops for a reason the test
    // cannot see (it came before the program could take it, on a machine too busy to tell) is
    // tried again, at most three times, each given 30 s. The clicks it took go to `clicks`;
    // false when `done` never held.
    bool ClickUntil(int x, int y, const std::function<bool()>& done, int* clicks) const {
        for (*clicks = 1; *clicks <= 3; ++*clicks) {
            Click(x, y);
            if (WaitUntil(done, 30000)) return true;
        }
        *clicks = 3;
        return false;
    }
    // A picture of the whole screen, also kept as `name` in the test's folder.
    std::unique_ptr<WBitmap> Picture(const std::string& name = "screen.png") const {
        const std::string file = m_dir + "/" + name;
        std::system((m_x + "import -window root " + file + " >/dev/null 2>&1").c_str());
        const std::string bytes = ReadText(file);
        auto picture = std::make_unique<WBitmap>();
        picture->Load(bytes.data(), bytes.size());
        return picture;
    }
    bool PictureShows(const std::function<bool(const WBitmap&)>& check, int ms = 120000) const {
        return WaitUntil([&] {
            const std::unique_ptr<WBitmap> p = Picture();
            return p->GetW() > 0 && check(*p);
        }, ms);
    }

private:
    std::string m_dir, m_display, m_x;
};

// Window coordinates of the launcher: its dialog draws 3 pixels in from the window's corner.
constexpr int kFrame = 3;

class PlayerStartRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run") || !OnPath("xdotool") || !OnPath("xwininfo") || !OnPath("import"))
            GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
        m_game = m_dir.Path() + "/game";
        fs::create_directories(m_game + "/web");
        // The single-instance locks lie in a runtime folder of the test's own; pages the
        // launcher opens in a browser are written down instead.
        fs::create_directories(m_dir / "run");
        ::setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
        fs::create_directories(m_dir / "bin");
        std::ofstream(m_dir / "bin/xdg-open") << "#!/bin/sh\necho \"$1\" >> " << (m_dir / "opened.txt") << "\n";
        fs::permissions(m_dir / "bin/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
        ::setenv("PATH", ((m_dir / "bin") + ":" + m_path).c_str(), 1);
        StartServer();
    }
    void TearDown() override {
        for (int pid : m_started)
            if (WaitProcess(pid, 0) == WaitResult::TimedOut) {
                EndProcess(pid);
                WaitProcess(pid, 5000);
            }
        ::unsetenv("XDG_RUNTIME_DIR");
        if (!m_path.empty()) ::setenv("PATH", m_path.c_str(), 1);
    }

    // The demo server with its web side serving the game folder's web/, as scripts/demo runs it.
    void StartServer() {
        StartOptions start;
        start.searchPath = true;
        const std::string out = m_dir / "server.out";
        const int pid = StartProcess("sh", {"-c", std::string("exec \"$0\" \"$@\" >") + out, TESTSERVER_PATH, "--scenario",
                                            TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/demo.txt",
                                            "--port", "0", "--timeout", "600", "--world", m_game + "/demo_account.txt",
                                            "--web", m_game + "/web", "--log", m_dir / "server.log"},
                                     start);
        ASSERT_GT(pid, 0);
        m_started.push_back(pid);
        ASSERT_TRUE(WaitUntil([&] {
            const std::string text = ReadText(out);
            return std::sscanf(text.c_str(), "port %d\nweb %d", &m_port, &m_web) == 2;
        }, 60000)) << ReadText(out);
    }

    // A fresh player's folder for the server: mkgame as scripts/demo runs it, the client and
    // the launcher beside it.
    void MakeFolder() {
        StartOptions start;
        const int pid = StartProcess(MKGAME_PATH, {m_game, "--no-samples", "--port", std::to_string(m_port), "--web-port",
                                                   std::to_string(m_web), "--patch-server", DEMOPATCH_PATH},
                                     start);
        int code = -1;
        ASSERT_EQ(WaitProcess(pid, 300000, &code), WaitResult::Exited);
        ASSERT_EQ(code, 0);
        for (const char* program : {TOVARIN_PATH, PLAY_PATH})
            ASSERT_TRUE(test_support::PlaceProgram(program, m_game + "/" + fs::path(program).filename().string()));
    }

    // `tovarin` without arguments in the game folder, on the display: it hands over to the
    // launcher and ends with 1.
    void StartAsAPlayer(const std::string& display) {
        StartOptions start;
        start.workDir = m_game.c_str();
        XClientEnvironment inX(display);
        const int pid = StartProcess((m_game + "/tovarin").c_str(), {}, start);
        ASSERT_GT(pid, 0);
        int code = -100;
        ASSERT_EQ(WaitProcess(pid, 120000, &code), WaitResult::Exited);
        EXPECT_EQ(code, 1);
    }

    // A window's process, ended at the test's end when it is still there.
    Shown Keep(Shown w) {
        if (w.pid > 0) m_started.push_back(w.pid);
        return w;
    }
    std::string GameFile(const std::string& name) const { return ReadText(m_game + "/" + name); }
    bool LogHas(const std::string& text) const { return GameFile("log.txt").find(text) != std::string::npos; }
    std::string Profile(const char* file, const char* section, const char* key) const {
        char value[100];
        GetPrivateProfileString(section, key, "", value, sizeof value, (m_game + "/" + file).c_str());
        return value;
    }
    bool ServerLogHas(const std::string& text) const { return ReadText(m_dir / "server.log").find(text) != std::string::npos; }

    // The notice box's OK, clicked once a picture shows the box drawn; the box then goes.
    void CloseNotice(const Screen& screen, const Shown& notice) {
        const int okX = notice.x + 177 + 31, okY = notice.y + 176 + 10;
        ASSERT_TRUE(screen.PictureShows([&](const WBitmap& s) { return s.GetPixel(okX, okY) != RgbTo565(0x00FF00); }))
            << "the notice box's window never showed its picture";
        int clicks = 0;
        ASSERT_TRUE(screen.ClickUntil(okX, okY, [&] { return !screen.Shows("Notice"); }, &clicks))
            << "the notice box stayed after three clicks on its OK; log:\n" << GameFile("log.txt");
        EXPECT_EQ(clicks, 1) << "a click on the notice box's OK was lost";
    }
    // Start, clicked until the launcher hands over and ends (it lights up a moment after the
    // check ends).
    void ClickStart(const Screen& screen, const Shown& launcher) {
        int clicks = 0;
        ASSERT_TRUE(screen.ClickUntil(launcher.x + kFrame + 512 + 40, launcher.y + kFrame + 517 + 20,
                                      [&] { return WaitProcess(launcher.pid, 0) == WaitResult::Exited; }, &clicks))
            << "the launcher still ran after three clicks on Start; log:\n" << GameFile("log.txt");
    }

    test_support::TempDir m_dir;
    std::string m_game, m_path;
    int m_port = 0, m_web = 0;
    std::vector<int> m_started;
};

const WPixel kRootGreen = RgbTo565(0x00FF00);
// A filled cell of the progress bar (the launcher's own art).
const WPixel kCell = Rgb565(60, 190, 80);

TEST_F(PlayerStartRoad, AFreshFolderIsPatchedThroughTheLauncherAndStartOpensTheServerList) {
    fs::create_directories(m_dir / "x");
    XScreen x(m_dir / "x", false);
    ASSERT_FALSE(x.name.empty());
    Display* display = XOpenDisplay(x.name.c_str());
    ASSERT_NE(display, nullptr);
    XColor green{};
    green.green = 0xFFFF;
    green.flags = DoRed | DoGreen | DoBlue;
    ASSERT_TRUE(XAllocColor(display, DefaultColormap(display, 0), &green));
    XSetWindowBackground(display, DefaultRootWindow(display), green.pixel);
    XClearWindow(display, DefaultRootWindow(display));
    XFlush(display);
    Screen screen(m_dir.Path(), x.name);

    MakeFolder();
    // What the launcher writes is not there before it runs.
    fs::remove(m_game + "/server.lst");
    ASSERT_EQ(Profile("patch.ini", "Net", "DatVersion"), "1.0.0.1");
    ASSERT_EQ(Profile("patchlog.ini", "VERVION", "CurDatVersion"), "1.0.0.1");

    StartAsAPlayer(x.name);
    Shown launcher = Keep(screen.WaitWindow("Vesk Auto-patching"));
    ASSERT_GT(launcher.pid, 0);
    // The progress bar: its cells fill as the patch downloads. A small patch over loopback can
    // come whole between two pictures of the screen, so the road looks for the full bar once the
    // patch is in (the bar's partial fill is the progress control's own test).
    const int barX = launcher.x + kFrame + 46, barY = launcher.y + kFrame + 499;

    // The window takes the shape of the generated back.bmp: not its bounding rectangle.
    CDib back;
    ASSERT_TRUE(back.LoadFile(m_game + "/back.bmp"));
    const std::vector<uint8_t> expected = RegionMask(RegionFromBitmap(back), launcher.width, launcher.height);
    std::vector<uint8_t> shape;
    ASSERT_TRUE(WaitUntil([&] {
        shape.assign(expected.size(), 0);
        int count = 0, ordering = 0;
        XRectangle* rects = XShapeGetRectangles(display, Window(std::stoul(launcher.id)), ShapeBounding, &count, &ordering);
        for (int i = 0; i < count; ++i)
            for (int y = std::max(0, int(rects[i].y)); y < std::min(launcher.height, rects[i].y + rects[i].height); ++y)
                for (int x = std::max(0, int(rects[i].x)); x < std::min(launcher.width, rects[i].x + rects[i].width); ++x)
                    shape[size_t(y) * size_t(launcher.width) + size_t(x)] = 1;
        if (rects) XFree(rects);
        return shape == expected;
    }));
    auto inside = [&](int px, int py) { return shape[size_t(py) * size_t(launcher.width) + size_t(px)] != 0; };
    EXPECT_FALSE(inside(2, 20));      // a rounded corner
    EXPECT_FALSE(inside(400, 5));     // beside the name tab, above the body
    EXPECT_TRUE(inside(100, 5));      // the name tab
    EXPECT_FALSE(inside(647, 575));   // the lower right corner
    EXPECT_TRUE(inside(325, 300));

    // The announcement: fetched, and its first line drawn in black on the white page.
    EXPECT_TRUE(WaitUntil([&] { return ServerLogHas("web: GET /Announce.html 200"); }));
    const int pageX = launcher.x + kFrame + 45, pageY = launcher.y + kFrame + 176;
    EXPECT_TRUE(screen.PictureShows([&](const WBitmap& s) {
        int ink = 0;
        for (int y = pageY + 8; y < pageY + 24; ++y)
            for (int x = pageX + 8; x < pageX + 120; ++x) ink += s.GetPixel(x, y) == RgbTo565(0x000000);
        return ink > 20 && s.GetPixel(pageX + 300, pageY + 200) == RgbTo565(0xFFFFFF);
    }));
    // The corner outside the shape shows the root window.
    EXPECT_EQ(screen.Picture()->GetPixel(launcher.x + 1, launcher.y + 1), kRootGreen);

    // The server list from the web side, line by line.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(m_game + "/server.lst"); }));
    EXPECT_TRUE(WaitUntil([&] { return GameFile("server.lst") == ReadText(m_game + "/web/server.lst"); }))
        << GameFile("server.lst");

    // The patch: downloaded with its progress shown, verified against the version page's digest,
    // run, and the version raised; the launcher then tells the player and Start lights up.
    EXPECT_TRUE(WaitUntil([&] { return LogHas("Launch 1 thread to download"); })) << GameFile("log.txt");
    Shown notice = screen.WaitWindow("Notice");
    ASSERT_FALSE(notice.id.empty()) << GameFile("log.txt");
    const std::string log = GameFile("log.txt");
    EXPECT_NE(log.find("Download Completed"), std::string::npos) << log;
    EXPECT_NE(log.find("Result0x0"), std::string::npos) << log;
    EXPECT_NE(log.find("Revised Version Number is 1.0.0.2"), std::string::npos) << log;
    EXPECT_EQ(log.find("Verify Failed"), std::string::npos) << log;
    EXPECT_EQ(Profile("patch.ini", "Net", "DatVersion"), "1.0.0.2");
    EXPECT_EQ(Profile("patchlog.ini", "VERVION", "CurDatVersion"), "1.0.0.2");
    EXPECT_FALSE(fs::exists(m_game + "/1.0.0.2_0.exe"));
    // The whole bar is full, and the notice's OK closes it.
    EXPECT_TRUE(screen.PictureShows([&](const WBitmap& s) {
        return s.GetPixel(barX + 5, barY + 6) == kCell && s.GetPixel(barX + 5 + 11 * 49, barY + 6) == kCell;
    }));
    ASSERT_NO_FATAL_FAILURE(CloseNotice(screen, notice));

    // Start hands over to the client, which opens on its server list showing the new version.
    ASSERT_NO_FATAL_FAILURE(ClickStart(screen, launcher));
    Shown client = Keep(screen.WaitWindow("Tovarin 1.0.0.2"));
    ASSERT_GT(client.pid, 0) << "the game's window never showed; the windows shown:\n" << screen.Titles()
                             << "the launcher's log:\n" << GameFile("log.txt") << "\nkverror.txt:\n" << GameFile("kverror.txt")
                             << "\nthe X server said:\n" << x.Errors();
    EXPECT_TRUE(WaitUntil([&] { return ServerLogHas("web: GET /zo.xml 200"); }));
    EXPECT_TRUE(screen.PictureShows([&](const WBitmap& s) { return s.GetPixel(client.x + 50, client.y + 150) != kRootGreen; }));
    EndProcess(client.pid);
    WaitProcess(client.pid, 10000);

    // A second start finds nothing newer: no notice, Start works at once.
    StartAsAPlayer(x.name);
    launcher = Keep(screen.WaitWindow("Vesk Auto-patching"));
    ASSERT_GT(launcher.pid, 0);
    EXPECT_TRUE(WaitUntil([&] { return LogHas("No update patch available!"); })) << GameFile("log.txt");
    ASSERT_NO_FATAL_FAILURE(ClickStart(screen, launcher));
    EXPECT_FALSE(screen.Shows("Notice"));
    client = Keep(screen.WaitWindow("Tovarin 1.0.0.2"));
    ASSERT_GT(client.pid, 0) << "the game's window never showed; the windows shown:\n" << screen.Titles()
                             << "the launcher's log:\n" << GameFile("log.txt") << "\nkverror.txt:\n" << GameFile("kverror.txt")
                             << "\nthe X server said:\n" << x.Errors();
    EndProcess(client.pid);
    WaitProcess(client.pid, 10000);
    EXPECT_EQ(GameFile("log.txt").find("Launch 1 thread"), std::string::npos);

    // A patch server that cannot be reached: "Patch Not Found" in the notice box, the patch page
    // opened, and after OK the Quit button still ends the launcher.
    WritePrivateProfileString("Net", "patch", "http://127.0.0.1:1/patch/", (m_game + "/patch.ini").c_str());
    StartAsAPlayer(x.name);
    launcher = Keep(screen.WaitWindow("Vesk Auto-patching"));
    ASSERT_GT(launcher.pid, 0);
    notice = screen.WaitWindow("Notice");
    ASSERT_FALSE(notice.id.empty());
    EXPECT_FALSE(LogHas("Auto-patching Completed")) << GameFile("log.txt");
    ASSERT_NO_FATAL_FAILURE(CloseNotice(screen, notice));
    EXPECT_TRUE(WaitUntil([&] { return LogHas("Patch Not Found"); })) << GameFile("log.txt");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(m_dir / "opened.txt").find("/Patch.html") != std::string::npos; }));
    int clicks = 0;
    ASSERT_TRUE(screen.ClickUntil(launcher.x + kFrame + 407 + 40, launcher.y + kFrame + 517 + 20,
                                  [&] { return WaitProcess(launcher.pid, 0) == WaitResult::Exited; }, &clicks))
        << "the launcher still ran after three clicks on Quit; log:\n" << GameFile("log.txt");
    EXPECT_EQ(clicks, 1) << "a click on Quit was lost";
    EXPECT_FALSE(screen.Shows("Tovarin 1.0.0.2"));
    XCloseDisplay(display);
}

// A launcher of the folder other than `first` once one runs and shows a window (0 when none came).
int OtherLauncherShown(const std::string& game, int first, const std::string& display) {
    int found = 0;
    WaitUntil([&] {
        std::error_code error;
        const fs::path play = fs::canonical(game + "/play", error);
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == first) continue;
            std::error_code gone;
            if (fs::read_symlink(entry.path() / "exe", gone) == play && !gone) found = std::stoi(name);
        }
        return found > 0 && !FirstLine("DISPLAY=" + display + " xdotool search --all --onlyvisible --pid " +
                                       std::to_string(found) + " --name . 2>/dev/null")
                                .empty();
    });
    return found;
}

// While the launcher runs (its patch applied, its box up), a second launcher of the folder,
// started directly or by `tovarin` started again as a player starts it, is refused; ended by a
// request to end (SIGTERM), it goes without a word in the first one's log, which stays
// byte for byte as it was: the client that handed over deleted nothing either, and wrote none of
// its progress lines there although kv.ini asks for them (WriteLog=1).
TEST_F(PlayerStartRoad, ARefusedLauncherAndAClientHandingOverLeaveTheRunningLaunchersLogAlone) {
    fs::create_directories(m_dir / "x");
    XScreen x(m_dir / "x", false);
    ASSERT_FALSE(x.name.empty());
    Screen screen(m_dir.Path(), x.name);
    MakeFolder();
    StartAsAPlayer(x.name);
    const Shown launcher = Keep(screen.WaitWindow("Vesk Auto-patching"));
    ASSERT_GT(launcher.pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return LogHas("Notice: Auto-patching Completed!\n"); })) << GameFile("log.txt");
    const std::string log = GameFile("log.txt");
    for (const bool asAPlayer : {false, true}) {
        SCOPED_TRACE(asAPlayer ? "tovarin started again" : "play started again");
        if (asAPlayer) {
            WritePrivateProfileString("LOGIN", "WriteLog", "1", (m_game + "/kv.ini").c_str());
            ASSERT_NO_FATAL_FAILURE(StartAsAPlayer(x.name));
        } else {
            StartOptions start;
            start.workDir = m_game.c_str();
            XClientEnvironment inX(x.name);
            m_started.push_back(StartProcess((m_game + "/play").c_str(), {}, start));
        }
        const int second = OtherLauncherShown(m_game, launcher.pid, x.name);
        ASSERT_GT(second, 0) << "no second launcher showed; the windows shown:\n" << screen.Titles();
        EXPECT_EQ(GameFile("log.txt"), log);
        ::kill(second, SIGTERM);
        // Ended (reaped by whoever is its parent now, or a zombie: its program gone).
        EXPECT_TRUE(WaitUntil([&] {
            WaitProcess(second, 0);
            std::error_code gone;
            (void)fs::read_symlink("/proc/" + std::to_string(second) + "/exe", gone);
            return bool(gone);
        }));
        EXPECT_EQ(GameFile("log.txt"), log);
    }
    EXPECT_EQ(WaitProcess(launcher.pid, 0), WaitResult::TimedOut);
}

// Web, Register and Pay on a machine where no program can open an address: the desktop's
// handler finds none (xdg-open's exit code 3, as without a browser), or there is no handler at
// all. The launcher says so in its status line and in its log, naming the address.
TEST_F(PlayerStartRoad, WebRegisterAndPaySayWhenNoProgramCanOpenTheirAddress) {
    fs::create_directories(m_dir / "x");
    XScreen x(m_dir / "x", false);
    ASSERT_FALSE(x.name.empty());
    Screen screen(m_dir.Path(), x.name);
    MakeFolder();
    std::ofstream(m_dir / "bin/xdg-open") << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    StartAsAPlayer(x.name);
    const Shown launcher = Keep(screen.WaitWindow("Vesk Auto-patching"));
    ASSERT_GT(launcher.pid, 0);
    const Shown notice = screen.WaitWindow("Notice");
    ASSERT_GT(notice.pid, 0) << GameFile("log.txt");
    ASSERT_NO_FATAL_FAILURE(CloseNotice(screen, notice));
    // The status line's strip, as the screen shows it.
    const int statusX = launcher.x + kFrame + 46, statusY = launcher.y + kFrame + 505;
    auto statusStrip = [&] {
        std::vector<WPixel> strip;
        const std::unique_ptr<WBitmap> p = screen.Picture();
        for (int y = statusY; y < statusY + 24; ++y)
            for (int x = statusX; x < statusX + 350; ++x) strip.push_back(p->GetPixel(x, y));
        return strip;
    };
    struct Button {
        const char* key;
        int x;
    } buttons[] = {{"Web", 134}, {"Register", 213}, {"Pay", 292}};
    for (const bool handler : {true, false}) {
        if (!handler) {
            // No handler at all (where the system has none of its own).
            fs::remove(m_dir / "bin/xdg-open");
            if (OnPath("xdg-open")) break;
        }
        for (const Button& b : buttons) {
            SCOPED_TRACE(std::string(b.key) + (handler ? " (the handler finds no program)" : " (no handler)"));
            const std::string line = "No program can open " + Profile("play.ini", "URLLINK", b.key) + "\n";
            const size_t before = GameFile("log.txt").size();
            const std::vector<WPixel> strip = statusStrip();
            int clicks = 0;
            ASSERT_TRUE(screen.ClickUntil(launcher.x + kFrame + b.x + 36, launcher.y + kFrame + 142 + 12,
                                          [&] { return GameFile("log.txt").find(line, before) != std::string::npos; },
                                          &clicks))
                << GameFile("log.txt");
            EXPECT_TRUE(WaitUntil([&] { return statusStrip() != strip; }, 30000)) << "the status line did not change";
        }
    }
    EXPECT_EQ(WaitProcess(launcher.pid, 0), WaitResult::TimedOut);
}

// The first line of the test server's web side's answer to a request for `path`, sent as it is
// written (an HTTP library would tidy the path first).
std::string WebAnswer(int port, const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    std::string answer;
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
            char buffer[512];
            ssize_t n;
            while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, size_t(n));
        }
    }
    if (fd >= 0) close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

// Whether the bytes are UTF-8 text.
bool Utf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((uint8_t(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

// The web side serves the files of its folder and of the folders in it, and nothing outside.
TEST_F(PlayerStartRoad, TheWebSideServesItsFoldersAndNothingOutside) {
    fs::create_directories(m_game + "/web/patch/1");
    std::ofstream(m_game + "/web/patch/1/1.0.html") << "END\r\n";
    std::ofstream(m_game + "/web/.hidden") << "no\n";
    std::ofstream(m_game + "/secret.txt") << "no\n";
    EXPECT_EQ(WebAnswer(m_web, "/patch/1/1.0.html"), "HTTP/1.0 200 OK");
    for (const char* path : {"/../secret.txt", "/patch/../../secret.txt", "/patch/1/../1/1.0.html", "/.hidden", "/patch//1/1.0.html",
                             "/patch/1/", "/patch/.1/1.0.html", "//secret.txt", "/patch\\1"})
        EXPECT_EQ(WebAnswer(m_web, path), "HTTP/1.0 404 Not Found") << path;
}

// scripts/demo and its game folder, run on a display as README says.
class DemoScriptRoad : public PlayerStartRoad {
protected:
    void SetUp() override {
        PlayerStartRoad::SetUp();
        if (IsSkipped()) return;
        // The script builds in the build folder these tests come from (a build with nothing to do).
        m_root = fs::canonical(TOVARIN_TEST_SOURCE_DIR "/../../..").string();
        m_preset = fs::path(TOVARIN_BUILD_DIR).filename().string();
        if (!fs::exists(m_root + "/build/" + m_preset) ||
            fs::canonical(TOVARIN_BUILD_DIR).string() != fs::canonical(m_root + "/build/" + m_preset).string())
            GTEST_SKIP() << "scripts/demo builds in build/PRESET; these tests come from " << TOVARIN_BUILD_DIR;
    }

    // scripts/demo with `args`, its output in `out` (through a pipe, `scripts/demo | cat`, when
    // `piped`), on the display, with the game folder `demo`.
    int StartDemo(const std::string& display, const std::string& args, const std::string& out, bool piped = false) {
        ::setenv("GAME_DIR", m_demo.c_str(), 1);
        ::setenv("DEMO_PRESET", m_preset.c_str(), 1);
        ::setenv("CMAKE_BUILD_PARALLEL_LEVEL", "2", 1);
        if (!m_patchHold.empty()) ::setenv("DEMO_PATCH_HOLD", m_patchHold.c_str(), 1);
        const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
        if (!m_programs.empty()) ::setenv("PATH", (m_programs + ":" + path).c_str(), 1);
        StartOptions start;
        start.workDir = m_root.c_str();
        start.searchPath = true;
        int pid;
        {
            XClientEnvironment inX(display);
            // Through the pipe the demo's exit code is still the shell's.
            pid = piped ? StartProcess("bash", {"-c", "set -o pipefail; scripts/demo " + args + " 2>&1 | cat >\"$0\"", out}, start)
                        : StartProcess("sh", {"-c", "exec scripts/demo " + args + " >\"$0\" 2>&1", out}, start);
        }
        ::setenv("PATH", path.c_str(), 1);
        ::unsetenv("GAME_DIR");
        ::unsetenv("DEMO_PRESET");
        ::unsetenv("CMAKE_BUILD_PARALLEL_LEVEL");
        ::unsetenv("DEMO_PATCH_HOLD");
        if (pid > 0) m_started.push_back(pid);
        return pid;
    }

    // Every file of the game folder, its bytes and its time, by path.
    std::map<std::string, std::string> FolderState() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_demo)) {
            if (!entry.is_regular_file()) continue;
            const auto time = entry.last_write_time().time_since_epoch().count();
            files[fs::relative(entry.path(), m_demo).string()] = std::to_string(time) + " " + ReadText(entry.path());
        }
        return files;
    }

    // The test servers serving the demo's folder (their command line names it).
    std::vector<int> DemoServers() const {
        std::vector<int> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string line = ReadText(entry.path() / "cmdline");
            std::replace(line.begin(), line.end(), '\0', ' ');
            if (line.find("testserver") != std::string::npos && line.find(m_demo + "/demo_account.txt") != std::string::npos)
                found.push_back(std::stoi(name));
        }
        return found;
    }
    // A second demo of the folder while the first one or its game runs: it says that the folder
    // is in use and ends with exit code 1, every file of the folder as it was.
    void ExpectASecondDemoRefused(const std::string& display) {
        const std::map<std::string, std::string> before = FolderState();
        ASSERT_TRUE(before.count("demo.port"));
        const int second = StartDemo(display, "", m_dir / "second.out");
        ASSERT_GT(second, 0);
        int code = 0;
        ASSERT_EQ(WaitProcess(second, 600000, &code), WaitResult::Exited);
        EXPECT_EQ(code, 1);
        const std::string said = ReadText(m_dir / "second.out");
        EXPECT_NE(said.find("demo: " + m_demo + " is in use by another scripts/demo"), std::string::npos) << said;
        const std::map<std::string, std::string> after = FolderState();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, state] : before) {
            const auto it = after.find(name);
            EXPECT_TRUE(it != after.end() && it->second == state) << name << " changed";
        }
    }
    // Quit on the launcher's window, clicked until `ended` holds.
    void ClickQuit(const Screen& screen, const Shown& launcher, const std::function<bool()>& ended) {
        int clicks = 0;
        ASSERT_TRUE(screen.ClickUntil(launcher.x + kFrame + 407 + 40, launcher.y + kFrame + 517 + 20, ended, &clicks))
            << "the launcher still ran after three clicks on Quit; log:\n" << ReadText(m_demo + "/log.txt");
    }

    // Makes the next demo open pages through an xdg-open that leaves the browser running with
    // the descriptors it was given; returns the file that then holds the browser's process id.
    std::string OpenPagesInALingeringBrowser() {
        fs::create_directories(m_dir / "programs");
        const std::string browser = m_dir / "browser.pid";
        std::ofstream(m_dir / "programs/xdg-open") << "#!/bin/sh\nsleep 600 &\necho $! > '" << browser << "'\n";
        fs::permissions(m_dir / "programs/xdg-open", fs::perms::owner_all);
        m_programs = m_dir / "programs";
        return browser;
    }

    // What a demo said, all of it: only its own words, no shell's complaint (a file it could not
    // open) and no report of a job of its own that ended.
    static void ExpectOnlyTheDemosWords(const std::string& out) {
        const std::string said = ReadText(out);
        for (const char* word : {"No such file", "scripts/demo: line", "Killed", "Terminated", "Segmentation fault",
                                 "core dumped", "Done"})
            EXPECT_EQ(said.find(word), std::string::npos) << word << " in what the demo said:\n" << said;
    }

    std::string m_root, m_preset;
    const std::string m_demo = m_dir / "demo";
    // While set, the demo's patch program works until this file exists.
    std::string m_patchHold;
    // While set, a folder of programs found before the system's (an xdg-open of the test's).
    std::string m_programs;
};

// scripts/demo run as README says, on a display, its output read through a pipe
// (`scripts/demo 2>&1 | cat`): the launcher comes first (a fresh folder is patched), then the
// game through Start. A picture of each is kept beside the test program (demo_launcher.png,
// demo_game.png).
TEST_F(DemoScriptRoad, TheDemoScriptShowsTheLauncherFirstThenTheGameThroughStart) {
    fs::create_directories(m_dir / "x");
    XScreen x(m_dir / "x", false);
    ASSERT_FALSE(x.name.empty());
    Screen screen(m_dir.Path(), x.name);
    const std::string& demo = m_demo;
    const std::string browser = OpenPagesInALingeringBrowser();
    const int pid = StartDemo(x.name, "--fresh", m_dir / "demo.out", true);
    m_programs.clear();
    ASSERT_GT(pid, 0);
    const auto demoRuns = [&] { return WaitProcess(pid, 0) == WaitResult::TimedOut; };
    const Shown launcher = Keep(screen.WaitWindow("Vesk Auto-patching", 600000, demoRuns));
    ASSERT_GT(launcher.pid, 0) << ReadText(m_dir / "demo.out");
    const Shown notice = screen.WaitWindow("Notice");
    ASSERT_GT(notice.pid, 0) << ReadText(m_demo + "/log.txt");
    const std::string log = ReadText(demo + "/log.txt");
    EXPECT_NE(log.find("Revised Version Number is 1.0.0.2"), std::string::npos) << log;
    // A normal start finds on the demo's web side all that the launcher asks for, and its log is
    // text a terminal shows.
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_TRUE(Utf8(log)) << log;
    const std::string served = ReadText(demo + "/testserver.log");
    EXPECT_NE(served.find("web: GET /patch/1/code.txt 200"), std::string::npos) << served;
    EXPECT_EQ(served.find(" 404\n"), std::string::npos) << served;
    // The launcher as the player meets it: its announcement drawn and the patch applied.
    const int pageX = launcher.x + kFrame + 45, pageY = launcher.y + kFrame + 176;
    EXPECT_TRUE(screen.PictureShows([&](const WBitmap& s) {
        int ink = 0;
        for (int y = pageY + 8; y < pageY + 24; ++y)
            for (int x = pageX + 8; x < pageX + 120; ++x) ink += s.GetPixel(x, y) == RgbTo565(0x000000);
        return ink > 20;
    }));
    fs::copy_file(m_dir / "screen.png", "demo_launcher.png", fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(CloseNotice(screen, notice));
    ASSERT_NO_FATAL_FAILURE(ClickStart(screen, launcher));

    // The game: the client on its server list, showing the installed version.
    const Shown client = Keep(screen.WaitWindow("Tovarin 1.0.0.2"));
    ASSERT_GT(client.pid, 0) << "the game's window never showed; the windows shown:\n" << screen.Titles()
                             << "the demo said:\n" << ReadText(m_dir / "demo.out") << "\nthe launcher's log:\n"
                             << ReadText(demo + "/log.txt") << "\nkverror.txt:\n" << ReadText(demo + "/kverror.txt")
                             << "\nthe X server said:\n" << x.Errors();
    EXPECT_TRUE(WaitUntil([&] { return ReadText(demo + "/testserver.log").find("web: GET /zo.xml 200") != std::string::npos; }));
    EXPECT_TRUE(screen.PictureShows([&](const WBitmap& s) { return s.GetPixel(client.x + 50, client.y + 150) != 0; }));
    fs::copy_file(m_dir / "screen.png", "demo_game.png", fs::copy_options::overwrite_existing);

    // The login page's Web link opens its page (the server list's server first opens the login
    // page); the page's program stays.
    screen.Click(client.x + 745, client.y + 477);
    int clicks = 0;
    ASSERT_TRUE(screen.ClickUntil(client.x + 698 + 20, client.y + 337 + 6, [&] { return !ReadText(browser).empty(); }, &clicks))
        << "no page opened after three clicks on the login page's Web; kverror.txt:\n" << ReadText(demo + "/kverror.txt");
    const int page = std::atoi(ReadText(browser).c_str());
    ASSERT_GT(page, 0);

    // The demo lasts as long as the game, not as long as the page or the report: the client
    // crashes (SIGSEGV), its crash report is made (the cabinet named by the version, the report
    // program started), and the demo ends within seconds, its pipe with it, naming the crash;
    // the report's box stays for the player, and the page's program runs on.
    EXPECT_EQ(WaitProcess(pid, 0), WaitResult::TimedOut);
    ::kill(client.pid, SIGSEGV);
    const auto crashed = std::chrono::steady_clock::now();
    int code = -1;
    EXPECT_EQ(WaitProcess(pid, 60000, &code), WaitResult::Exited);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - crashed).count();
    std::printf("the demo ended %.2f s after the crash\n", took);
    EXPECT_LT(took, 20.0);
    const std::string said = ReadText(m_dir / "demo.out");
    EXPECT_EQ(code, 1) << said;
    EXPECT_NE(said.find("demo: the game crashed (SIGSEGV)\n"), std::string::npos)
        << said << "\nhow the game's programs ended:\n" << ReadText(demo + "/.demo-ends") << "kverror.txt:\n"
        << ReadText(demo + "/kverror.txt") << "_log.txt:\n" << ReadText(demo + "/_log.txt");
    bool cabinet = false;
    for (const auto& entry : fs::directory_iterator(demo))
        cabinet = cabinet || (entry.path().filename().string().rfind("1.0.0.2_", 0) == 0 && entry.path().extension() == ".cab");
    EXPECT_TRUE(cabinet) << ReadText(demo + "/_log.txt");
    EXPECT_NE(ReadText(demo + "/_log.txt").find("run -- 1\n"), std::string::npos) << ReadText(demo + "/_log.txt");
    EXPECT_FALSE(ProcessesRunningFile(demo + "/BugReport").empty()) << "the report window did not stay";
    EXPECT_EQ(::kill(page, 0), 0) << "the page's program ended with the game";
    for (int report : ProcessesRunningFile(demo + "/BugReport")) ::kill(report, SIGKILL);
    ::kill(page, SIGKILL);
    ExpectOnlyTheDemosWords(m_dir / "demo.out");
}

// A demo whose launcher refuses to patch while a client runs (here one of another game folder,
// which holds the client's mutex). While its box is up, a second demo of the same folder says
// that one runs and ends, every file of the folder as it was; the first demo, once the box is
// answered, says why its launcher ended and ends with exit code 1.
TEST_F(DemoScriptRoad, ASecondDemoChangesNothingAndALauncherThatEndsOnARefusalIsNamed) {
    fs::create_directories(m_dir / "x");
    XScreen x(m_dir / "x", false);
    ASSERT_FALSE(x.name.empty());
    Screen screen(m_dir.Path(), x.name);
    std::unique_ptr<NamedMutex> client = NamedMutex::Create("kvclient.exe", true);
    ASSERT_TRUE(client);
    const int first = StartDemo(x.name, "--fresh", m_dir / "demo.out");
    ASSERT_GT(first, 0);
    const auto demoRuns = [&] { return WaitProcess(first, 0) == WaitResult::TimedOut; };
    const Shown notice = Keep(screen.WaitWindow("Notice", 600000, demoRuns));
    ASSERT_GT(notice.pid, 0) << ReadText(m_dir / "demo.out");
    const std::string refusal = "Please shut down the client before auto-patching";
    ASSERT_TRUE(WaitUntil([&] { return ReadText(m_demo + "/log.txt").find(refusal) != std::string::npos; }))
        << ReadText(m_demo + "/log.txt");

    ASSERT_NO_FATAL_FAILURE(ExpectASecondDemoRefused(x.name));
    EXPECT_TRUE(screen.Shows("Notice"));
    int code = 0;

    ASSERT_NO_FATAL_FAILURE(CloseNotice(screen, notice));
    ASSERT_EQ(WaitProcess(first, 60000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 1);
    const std::string told = ReadText(m_dir / "demo.out");
    EXPECT_NE(told.find("demo: the launcher ended without starting the game: Notice: " + refusal), std::string::npos) << told;
    ExpectOnlyTheDemosWords(m_dir / "demo.out");
    ExpectOnlyTheDemosWords(m_dir / "second.out");

    // A build that fails names the file that keeps its output so that it opens from where the
    // player stands (here a build that cannot even be configured, the demo started from another
    // folder).
    const std::string preset = "no-such-preset-" + std::to_string(::getpid());
    StartOptions elsewhere;
    elsewhere.workDir = m_dir.Path().c_str();
    elsewhere.searchPath = true;
    ::setenv("DEMO_PRESET", preset.c_str(), 1);
    const int failed = StartProcess(
        "sh", {"-c", "exec \"$1\"/scripts/demo --build-only >\"$0\" 2>&1", m_dir / "failed.out", m_root}, elsewhere);
    ::unsetenv("DEMO_PRESET");
    ASSERT_GT(failed, 0);
    ASSERT_EQ(WaitProcess(failed, 600000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 1);
    const std::string built = ReadText(m_dir / "failed.out");
    const std::string logLine = "its output is in ";
    const size_t at = built.find(logLine);
    ASSERT_NE(at, std::string::npos) << built;
    const std::string log = built.substr(at + logLine.size(), built.find('\n', at) - at - logLine.size());
    EXPECT_EQ(log, m_root + "/build/" + preset + "/demo-build.log") << built;
    EXPECT_NE(ReadText(log).find(preset), std::string::npos) << ReadText(log);
    ExpectOnlyTheDemosWords(m_dir / "failed.out");
    fs::remove_all(m_root + "/build/" + preset);
}


// A demo whose launcher is killed (SIGKILL) while its patch program works: the demo lasts, and
// holds the folder, until the program has ended (a second demo is refused, every file as it
// was), then names the killed launcher as the reason and ends with exit code 1. A demo started
// the moment it ended starts, and finds the patch applied. That demo killed outright while its
// launcher runs: its lock lives on with its game, so a second demo of the folder is refused;
// once the player closes the launcher nothing of the killed demo is left (its server included).
// A demo whose launcher the player closes with Quit ends with exit code 0 and says so.
TEST_F(DemoScriptRoad, AKilledDemosLockLivesWithItsGameAndQuitEndsADemoWell) {
    fs::create_directories(m_dir / "x");
    XScreen x(m_dir / "x", false);
    ASSERT_FALSE(x.name.empty());
    Screen screen(m_dir.Path(), x.name);
    const std::string program = m_demo + "/1.0.0.2_0.exe";
    m_patchHold = m_dir / "patch-may-end";
    const int patched = StartDemo(x.name, "--fresh", m_dir / "patched.out");
    m_patchHold.clear();
    ASSERT_GT(patched, 0);
    const auto patchedRuns = [&] { return WaitProcess(patched, 0) == WaitResult::TimedOut; };
    const Shown patching = Keep(screen.WaitWindow("Vesk Auto-patching", 600000, patchedRuns));
    ASSERT_GT(patching.pid, 0) << ReadText(m_dir / "patched.out");
    // The program writes its output into the launcher's log: it is at work once it said so there,
    // and the folder then stays as it is while it waits.
    ASSERT_TRUE(WaitUntil([&] {
        return !ProcessesRunningFile(program).empty() && ReadText(m_demo + "/log.txt").find("demopatch: working until") != std::string::npos;
    })) << ReadText(m_demo + "/log.txt");
    ::kill(patching.pid, SIGKILL);
    ASSERT_NO_FATAL_FAILURE(ExpectASecondDemoRefused(x.name));
    EXPECT_FALSE(ProcessesRunningFile(program).empty());
    EXPECT_TRUE(patchedRuns());
    std::ofstream(m_dir / "patch-may-end") << "end\n";
    int code = 0;
    ASSERT_EQ(WaitProcess(patched, 60000, &code), WaitResult::Exited);
    const std::string told = ReadText(m_dir / "patched.out");
    EXPECT_EQ(code, 1) << told;
    EXPECT_NE(told.find("demo: the launcher was killed (SIGKILL)\n"), std::string::npos) << told;

    // Started the moment the last one ended.
    int first = 0;
    Shown launcher;
    first = StartDemo(x.name, "", m_dir / "demo.out");
    ASSERT_GT(first, 0);
    const auto firstRuns = [&] { return WaitProcess(first, 0) == WaitResult::TimedOut; };
    launcher = Keep(screen.WaitWindow("Vesk Auto-patching", 600000, firstRuns));
    ASSERT_GT(launcher.pid, 0) << ReadText(m_dir / "demo.out");
    ASSERT_TRUE(WaitUntil([&] { return ReadText(m_demo + "/log.txt").find("No update patch available!") != std::string::npos; }))
        << ReadText(m_demo + "/log.txt");
    EXPECT_NE(ReadText(m_demo + "/log.txt").find("was run by an earlier launcher"), std::string::npos)
        << ReadText(m_demo + "/log.txt");
    ASSERT_EQ(DemoServers().size(), 1u);
    ::kill(first, SIGKILL);
    ASSERT_EQ(WaitProcess(first, 60000), WaitResult::Exited);

    ASSERT_NO_FATAL_FAILURE(ExpectASecondDemoRefused(x.name));
    EXPECT_EQ(DemoServers().size(), 1u);

    ASSERT_NO_FATAL_FAILURE(ClickQuit(screen, launcher, [&] { return WaitProcess(launcher.pid, 0) == WaitResult::Exited; }));
    EXPECT_TRUE(WaitUntil([&] { return DemoServers().empty(); })) << DemoServers().size() << " servers of the demo left";

    // The next demo of the folder runs, its output read through a pipe (`scripts/demo | cat`). Its
    // Web button opens the page through an xdg-open that leaves the browser running with the
    // descriptors it was given; the player's Quit then ends the demo well, at once, and the pipe
    // with it: the demo lasts while its game runs, not while the page is open, and the page holds
    // nothing of the demo's output.
    const std::string browser = OpenPagesInALingeringBrowser();
    const int third = StartDemo(x.name, "", m_dir / "third.out", true);
    m_programs.clear();
    ASSERT_GT(third, 0);
    const auto thirdRuns = [&] { return WaitProcess(third, 0) == WaitResult::TimedOut; };
    const Shown again = Keep(screen.WaitWindow("Vesk Auto-patching", 600000, thirdRuns));
    ASSERT_GT(again.pid, 0) << ReadText(m_dir / "third.out");
    ASSERT_TRUE(WaitUntil([&] { return ReadText(m_demo + "/log.txt").find("No update patch available!") != std::string::npos; }))
        << ReadText(m_demo + "/log.txt");
    int clicks = 0;
    ASSERT_TRUE(screen.ClickUntil(again.x + kFrame + 134 + 36, again.y + kFrame + 142 + 12,
                                  [&] { return !ReadText(browser).empty(); }, &clicks))
        << "no page opened after three clicks on Web; log:\n" << ReadText(m_demo + "/log.txt");
    const int page = std::atoi(ReadText(browser).c_str());
    ASSERT_GT(page, 0);
    ASSERT_NO_FATAL_FAILURE(ClickQuit(screen, again, [&] { return WaitProcess(again.pid, 0) == WaitResult::Exited; }));
    code = -1;
    ASSERT_EQ(WaitProcess(third, 60000, &code), WaitResult::Exited);
    EXPECT_EQ(::kill(page, 0), 0) << "the page's program ended before the demo";
    EXPECT_EQ(code, 0) << ReadText(m_dir / "third.out");
    EXPECT_NE(ReadText(m_dir / "third.out").find("demo: the player closed the launcher\n"), std::string::npos)
        << ReadText(m_dir / "third.out");
    EXPECT_TRUE(WaitUntil([&] { return DemoServers().empty(); })) << DemoServers().size() << " servers of the demo left";
    ::kill(page, SIGKILL);
    for (const char* out : {"patched.out", "demo.out", "second.out", "third.out"}) ExpectOnlyTheDemosWords(m_dir / out);
}

}  // namespace
