// The launcher `play` as a player meets it: started in a game folder made by mkgame (default
// settings, but for the patch server's address), on an X display of the test's own, against a
// local patch server. Each road waits for what the launcher shows (its windows, its log lines,
// its requests), and keeps pictures of the screen in the build folder for a person to look at.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "launcher/dib.h"
#include "platform/engine/bitmap.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "tests/launcher/http_server.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"
#include "tools/mkgame/game_folder.h"

// Last: Xlib's macros would stand in the way of the headers above.
#include "tests/support/window_close.h"

namespace {

using namespace std::chrono_literals;

struct WindowPlace {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

class LauncherPatchRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The launchers' single-instance locks lie in a runtime folder of the test's own.
        std::filesystem::create_directories(m_dir / "run");
        ::setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(MakeGame(m_game, "/p/"));
        std::ifstream list(m_game + "/server.lst", std::ios::binary);
        m_server.Set("/server.lst", std::string((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>()));
        m_server.Set("/Announce.html", "<p>Patch road</p>");
        std::filesystem::create_directories(m_dir / "x");
        m_x = std::make_unique<XScreen>(m_dir / "x", false);
    }
    void TearDown() override {
        for (int pid : m_started)
            if (WaitProcess(pid, 0) == WaitResult::TimedOut) {
                EndProcess(pid);
                WaitProcess(pid, 5000);
            }
        // A display that went away under the test is the X server's to explain.
        if (HasFailure() && m_x) std::cerr << "the X server said:\n" << m_x->Errors() << "\n";
        m_x.reset();
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // A game folder whose patch server is this test's, at `patchPath`; the folder's links and
    // server list point at the same server.
    void MakeGame(const std::string& game, const std::string& patchPath) {
        mkgame::GameFolderOptions options;
        options.samples = false;
        options.webPort = m_server.Port();
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(game, options, &error)) << error;
        WritePrivateProfileString("Net", "patch", m_server.Url(patchPath).c_str(), (game + "/patch.ini").c_str());
        // An installation carries patch.txt, without which the launcher downloads no patch.
        std::ofstream(game + "/patch.txt") << "";
    }
    bool Ready() const { return OnPath("xvfb-run") && OnPath("xdotool") && OnPath("xwininfo") && OnPath("import"); }

    int StartPlay() { return StartPlay(m_game, {}); }
    // A launcher of `game`; with `runtime`, under that runtime folder (another session's).
    int StartPlay(const std::string& game, const std::string& runtime) {
        StartOptions start;
        start.workDir = game.c_str();
        std::unique_ptr<test_support::ScopedEnv> session;
        if (!runtime.empty()) {
            std::filesystem::create_directories(runtime);
            session = std::make_unique<test_support::ScopedEnv>("XDG_RUNTIME_DIR", runtime);
        }
        XClientEnvironment inX(m_x->name);
        const int pid = StartProcess(PLAY_PATH, {}, start);
        if (pid > 0) m_started.push_back(pid);
        return pid;
    }

    // Makes `game` and the launchers' runtime folder another account's (65534), so that a
    // launcher can run as that account (as root, whom no mode stops and who reads every
    // process). False when setpriv, which starts it so, is missing.
    bool HandToAnotherAccount(const std::string& game) {
        if (!OnPath("setpriv")) return false;
        std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
        return std::system(("chown -R 65534:65534 '" + game + "' '" + (m_dir / "run") + "'").c_str()) == 0;
    }
    // A launcher of `game` run as that other account.
    int StartPlayAsAnother(const std::string& game) {
        StartOptions options;
        options.workDir = game.c_str();
        options.searchPath = true;
        XClientEnvironment inX(m_x->name);
        const int pid = StartProcess("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", PLAY_PATH}, options);
        if (pid > 0) m_started.push_back(pid);
        return pid;
    }

    // The visible window of process `pid` titled `title`, once it shows (no id when it did not,
    // or the process ended first).
    WindowPlace WaitWindow(int pid, const std::string& title) {
        const std::string x = "DISPLAY=" + m_x->name + " ";
        for (int t = 0; t < 90000; t += 100) {
            WindowPlace place;
            place.id = FirstLine(x + "xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '^" +
                                 title + "$' 2>/dev/null");
            if (!place.id.empty() && WindowGeometry(m_x->name, place.id, &place.x, &place.y, &place.width, &place.height) &&
                place.width > 0)
                return place;
            if (WaitProcess(pid, 0) != WaitResult::TimedOut) break;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }
    // The shown window named `title` of any process, once it shows within `ms` (no id when it did
    // not). The system's message box comes from a process of its own and is named in UTF-8 only,
    // which xdotool's search does not read: the X server's list of windows names it.
    WindowPlace WaitSystemBox(const std::string& title, int ms = 90000) {
        const std::string x = "DISPLAY=" + m_x->name + " ";
        for (int t = 0;; t += 100) {
            WindowPlace place;
            place.id = FirstLine(x + "xwininfo -root -children 2>/dev/null | awk '$2 == \"\\\"" + title +
                                 "\\\":\" {print $1; exit}'");
            if (!place.id.empty() &&
                !FirstLine(x + "xwininfo -id " + place.id + " 2>/dev/null | grep 'Map State: IsViewable'").empty() &&
                WindowGeometry(m_x->name, place.id, &place.x, &place.y, &place.width, &place.height) && place.width > 0)
                return place;
            if (t >= ms) break;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Asks the launcher to end as the system does (SIGTERM) and waits until it has.
    void EndAndWait(int pid) {
        ::kill(pid, SIGTERM);
        int code = -100;
        EXPECT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited);
        EXPECT_EQ(code, 0);
    }

    std::string Read(const std::string& name) { return ReadIn(m_game, name); }
    static std::string ReadIn(const std::string& game, const std::string& name) {
        std::ifstream in(game + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Log() { return Read("log.txt"); }
    bool WaitLog(const std::string& line) { return WaitFor([&] { return Log().find(line) != std::string::npos; }); }
    bool WaitFor(const std::function<bool()>& done) {
        for (int t = 0; t < 90000; t += 100) {
            if (done()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    static int Occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    std::string Version() { return VersionIn(m_game); }
    static std::string VersionIn(const std::string& game) {
        char out[64];
        GetPrivateProfileString("Net", "DatVersion", "", out, sizeof out, (game + "/patch.ini").c_str());
        return out;
    }
    // `play` in `game` started as a terminal starts a job: a process group of its own, whose id
    // is the launcher's (under nohup with `nohup`). Its standard descriptors are the file
    // `terminal` of the folder, which stands for the terminal, and it holds descriptor 7 as a
    // shell leaves it one it was given.
    int StartAsAJob(const std::string& game, bool nohup) {
        StartOptions start;
        start.workDir = game.c_str();
        start.searchPath = true;
        XClientEnvironment inX(m_x->name);
        std::vector<std::string> args{"sh", "-c", "exec \"$0\" <>terminal >&0 2>&0 7<terminal", PLAY_PATH};
        if (nohup) args.insert(args.begin(), "nohup");
        const int pid = StartProcess("setsid", args, start);
        if (pid > 0) m_started.push_back(pid);
        return pid;
    }

    // A picture of the whole screen, kept in the build folder under the test's name.
    std::unique_ptr<WBitmap> Screen(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = std::string(TOVARIN_BUILD_DIR) + "/launcher-patch-road";
        std::filesystem::create_directories(folder);
        // A test of a table is named "Test/Row".
        std::string file = std::string(test->name()) + "-" + name + ".png";
        std::replace(file.begin(), file.end(), '/', '-');
        const std::string picture = folder + "/" + file;
        std::system(("DISPLAY=" + m_x->name + " import -window root " + picture + " >/dev/null 2>&1").c_str());
        std::ifstream in(picture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto screen = std::make_unique<WBitmap>();
        screen->Load(bytes.data(), bytes.size());
        return screen;
    }
    // Whether the launcher's status strip shows these lines, one under the other, in a picture of
    // the screen (kept as `name`), each readable on what lies under it: the pixels their letters
    // cover whole are black, and those they leave untouched are not, up to the Quit button; and
    // the lightest letter pixel stands at least 4.5:1 (in relative luminance) against the darkest
    // pixel beside no letter anywhere in the status room, the three lines left of the Quit button
    // that a status may take (`m_worstContrast` keeps that contrast).
    bool StatusReads(const WindowPlace& main, const std::vector<std::string>& lines, const std::string& name) {
        m_worstContrast = 0;
        const std::unique_ptr<WBitmap> screen = Screen(name);
        constexpr int kX = 46, kY = 517, kLineHeight = 16, kRoomRight = 403, kRoomLines = 3;
        const WPixel565 white = Rgb565(255, 255, 255);
        WFont& font = LauncherFont();
        const int bottom = kY + int(lines.size()) * kLineHeight + 20;
        CDib expected(kRoomRight + 100, bottom + 20);
        expected.Fill(0, 0, expected.Width(), expected.Height(), white);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (kX + TextWidth(font, lines[i].c_str()) > kRoomRight) return false;
            expected.DrawText(font, lines[i].c_str(), kX, kY + int(i) * kLineHeight, 0);
        }
        auto at = [&](int x, int y) { return screen->GetPixel(main.x + 3 + x, main.y + 3 + y); };
        int ink = 0;
        for (int y = kY - 20; y < bottom; ++y)
            for (int x = kX; x < kRoomRight; ++x) {
                const WPixel565 letter = expected.Pixel(x, y);
                const bool black = at(x, y) == 0;
                if ((letter == 0 && !black) || (letter == white && black)) return false;
                ink += letter == 0;
            }
        // What lies under the room: the pixels no letter touches, nor the edge of one beside them.
        auto Untouched = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < expected.Width() && y + dy < expected.Height() &&
                        expected.Pixel(x + dx, y + dy) != white)
                        return false;
            return true;
        };
        double lightestInk = -1, darkestGround = 2;
        for (int y = kY; y < kY + kRoomLines * kLineHeight; ++y)
            for (int x = kX; x < kRoomRight; ++x) {
                const double l = Luminance(at(x, y));
                if (y < expected.Height() && expected.Pixel(x, y) == 0) lightestInk = std::max(lightestInk, l);
                else if (y >= expected.Height() || Untouched(x, y)) darkestGround = std::min(darkestGround, l);
            }
        if (lightestInk < 0) return false;
        m_worstContrast = (std::max(lightestInk, darkestGround) + 0.05) / (std::min(lightestInk, darkestGround) + 0.05);
        return ink > 0 && m_worstContrast >= 4.5;
    }
    // The relative luminance (0 black to 1 white) of a 5-6-5 pixel.
    static double Luminance(WPixel pixel) {
        auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        const double r = ((pixel >> 11) & 31) / 31.0, g = ((pixel >> 5) & 63) / 63.0, b = (pixel & 31) / 31.0;
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    }
    // Moves the pointer onto (x, y) and clicks once the spot shows the pointer over it (the
    // button's picture changes).
    void Click(int x, int y, const std::string& name) {
        const std::string xdo = "DISPLAY=" + m_x->name + " xdotool ";
        const WPixel before = Screen(name + "-before")->GetPixel(x, y);
        std::system((xdo + "mousemove " + std::to_string(x) + " " + std::to_string(y) + " >/dev/null 2>&1").c_str());
        for (int t = 0; t < 30000; t += 250) {
            if (Screen(name + "-hover")->GetPixel(x, y) != before) break;
            std::this_thread::sleep_for(250ms);
        }
        std::system((xdo + "click 1 >/dev/null 2>&1").c_str());
    }
    // Clicks the one button of the system's message box `box`, once the box is drawn: its button
    // is the lowest block of rows that differ from the box's ground, ground on either side of it
    // and under it, with the text above it. The pointer is moved onto its middle first, and the
    // click comes once the button shows the pointer over it (its picture changes).
    void ClickSystemBoxOk(const WindowPlace& box) {
        int top = 0, bottom = 0, left = 0, right = 0;
        auto drawn = [&] {
            const std::unique_ptr<WBitmap> screen = Screen("system-box");
            const WPixel ground = screen->GetPixel(box.x + 1, box.y + 1);
            auto rowDiffers = [&](int y, int* from, int* to) {
                *from = box.width, *to = -1;
                for (int x = 0; x < box.width; ++x)
                    if (screen->GetPixel(box.x + x, box.y + y) != ground) *from = std::min(*from, x), *to = std::max(*to, x);
                return *to >= 0;
            };
            bottom = box.height - 1;
            while (bottom > 0 && !rowDiffers(bottom, &left, &right)) --bottom;
            top = bottom;
            int l = 0, r = 0;
            while (top > 0 && rowDiffers(top - 1, &l, &r)) --top, left = std::min(left, l), right = std::max(right, r);
            int above = top - 1;
            while (above > 0 && !rowDiffers(above, &l, &r)) --above;
            return bottom > top && left > 0 && right < box.width - 1 && above > 0;
        };
        ASSERT_TRUE(WaitFor(drawn)) << "no button in the box's picture";
        const int x = box.x + (left + right) / 2, y = box.y + (top + bottom) / 2;
        auto button = [&](const std::string& name) {
            const std::unique_ptr<WBitmap> now = Screen(name);
            std::vector<WPixel> pixels;
            for (int py = box.y + top; py <= box.y + bottom; ++py)
                for (int px = box.x + left; px <= box.x + right; ++px) pixels.push_back(now->GetPixel(px, py));
            return pixels;
        };
        const std::vector<WPixel> before = button("system-box-ok-before");
        const std::string xdo = "DISPLAY=" + m_x->name + " xdotool ";
        std::system((xdo + "mousemove " + std::to_string(x) + " " + std::to_string(y) + " >/dev/null 2>&1").c_str());
        for (int t = 0; t < 30000 && button("system-box-ok-hover") == before; t += 250) std::this_thread::sleep_for(250ms);
        std::system((xdo + "click 1 >/dev/null 2>&1").c_str());
    }
    // The OK button of a message box's window; the Quit button of the launcher's.
    void ClickOk(const WindowPlace& box) { Click(box.x + 177 + 31, box.y + 176 + 12, "ok"); }
    void ClickQuit(const WindowPlace& main) { Click(main.x + 3 + 407 + 40, main.y + 3 + 517 + 20, "quit"); }

    // Closes the window as a window manager or a task bar does: WM_DELETE_WINDOW, sent and
    // taken by the X server before this returns.
    void CloseAsTheWindowManagerDoes(const WindowPlace& window) {
        ASSERT_TRUE(CloseAsAWindowManagerDoes(m_x->name, std::stoul(window.id)));
    }

    // The patch program the version page of `from` offers as `to`.
    void OfferPatch(const std::string& program, const std::string& from = "1.0.0.1", const std::string& to = "1.0.0.2") {
        m_server.Set("/files/" + to + ".exe", program);
        m_server.Set("/p/1/" + from + ".html", "[" + to + "]\r\nHTTP " + m_server.Url("/files/" + to + ".exe") + "\r\n");
        m_server.Set("/p/1/" + to + ".html", "END\r\n");
    }

    // A patch program that says it started (started.txt) and goes on only once the test lets it
    // (go.txt), then notes its run in patched.txt.
    static constexpr const char* kHeldProgram =
        "#!/bin/sh\necho started > started.txt\nwhile [ ! -e go.txt ]; do sleep 0.05; done\necho ran >> patched.txt\nexit 0\n";
    bool WaitStarted() { return WaitFor([&] { return std::filesystem::exists(m_game + "/started.txt"); }); }
    void LetProgramEnd() { std::ofstream(m_game + "/go.txt") << "go\n"; }
    bool Running(int pid) { return WaitProcess(pid, 0) == WaitResult::TimedOut; }

    test_support::TempDir m_dir;
    std::string m_game = m_dir / "game";
    TestHttpServer m_server;
    std::unique_ptr<XScreen> m_x;
    std::vector<int> m_started;
    // The contrast of the status's letters against the room they lie in, in the last StatusReads.
    double m_worstContrast = 0;
};

// A second launcher in the folder shows its refusal and quits at its OK: it fetches nothing and
// writes nothing while the first one, done with its check, waits for the player. The folder has
// lost its back.bmp: the launcher's plain panel shows, its status as readable as on the skin.
TEST_F(LauncherPatchRoad, SecondLauncherOnlyRefuses) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    m_server.Set("/p/1/1.0.0.1.html", "END\r\n");
    ASSERT_TRUE(std::filesystem::remove(m_game + "/back.bmp"));
    const int first = StartPlay();
    ASSERT_GT(first, 0);
    const WindowPlace main = WaitWindow(first, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    ASSERT_TRUE(WaitLog("No update patch available!\n")) << Log();
    EXPECT_TRUE(WaitFor([&] { return StatusReads(main, {"No Update Patch!"}, "no-back"); }))
        << "contrast " << m_worstContrast;
    const std::string log = Log();
    const size_t requests = m_server.Requests().size();

    const int second = StartPlay();
    ASSERT_GT(second, 0);
    const WindowPlace box = WaitWindow(second, "Notice");
    ASSERT_FALSE(box.id.empty());
    Screen("refusal");
    ClickOk(box);
    int code = -100;
    EXPECT_EQ(WaitProcess(second, 90000, &code), WaitResult::Exited);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(m_server.Requests().size(), requests);
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(m_server.Count("/p/1/1.0.0.1.html"), 1);

    ClickQuit(main);
    EXPECT_EQ(WaitProcess(first, 90000, &code), WaitResult::Exited);
}

int ZombiesUnder(int pid);

// A patch program killed by a signal is a failed patch: the version stays, and the next start
// offers the patch again, which then applies.
TEST_F(LauncherPatchRoad, KilledPatchIsOfferedAgain) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    OfferPatch("#!/bin/sh\necho ran >> patched.txt\nkill -9 $$\n");
    int pid = StartPlay();
    ASSERT_GT(pid, 0);
    WindowPlace box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty()) << Log();
    Screen("killed");
    EXPECT_NE(Log().find("was ended by signal 9\n"), std::string::npos) << Log();
    EXPECT_EQ(Read("patched.txt"), "ran\n");
    EXPECT_EQ(Version(), "1.0.0.1");
    ClickOk(box);
    const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    ClickQuit(main);
    int code = -100;
    ASSERT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited);

    // This time the program also leaves a child that ends at once: the launcher holds no ended
    // child (a zombie) of what its program left.
    OfferPatch("#!/bin/sh\necho ran >> patched.txt\n( : & )\nexit 0\n");
    pid = StartPlay();
    ASSERT_GT(pid, 0);
    box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty()) << Log();
    Screen("applied");
    EXPECT_EQ(Read("patched.txt"), "ran\nran\n");
    EXPECT_EQ(Version(), "1.0.0.2");
    EXPECT_EQ(ZombiesUnder(pid), 0);
}

// A patch.ini the launcher may not write (read-only, or immutable where the test may make it so),
// or one in a folder the launcher may not write (the patch program takes the folder's write right
// away as it ends; the change to patch.ini is a new file renamed over it). As root, whom no mode
// stops, the launchers then run as another account. The patch program runs once, to its good
// end, and the version it brought cannot be stored. The launcher says so, naming what stops it
// (the file or its folder) in its status line, a box and its log; DatVersion stays, and nothing
// runs the program again: not this launcher, which starts no further cycle, nor the next one,
// which reads the earlier run's good end (or, in the folder that took no record of the end,
// what the program left) and says the same, keeping what the launchers before it logged. Once
// the file or the folder may be written, the next launcher stores the version without running
// anything and finds nothing newer. When a newer install's patch.ini takes the place of the
// read-only one instead, its version stays: the kept record is dropped, nothing is stored, and
// nothing is fetched or run for the older version.
enum class Unwritable { kReadOnlyFile, kImmutableFile, kReadOnlyFolder };
struct UnwritableCase {
    const char* folder;
    Unwritable what;
};
class LauncherUnwritableRoad : public LauncherPatchRoad, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(LauncherUnwritableRoad, AVersionThatCannotBeStoredIsAFailureAndItsPatchRunsOnce) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    const bool root = ::geteuid() == 0;
    const UnwritableCase& c = GetParam();
    const bool immutable = c.what == Unwritable::kImmutableFile, folder = c.what == Unwritable::kReadOnlyFolder;
    const std::string game = m_dir / c.folder;
    ASSERT_NO_FATAL_FAILURE(MakeGame(game, "/p/"));
    // The folder's program writes its version into patchlog.ini, as the demo's does, before it
    // takes the folder's write right away.
    OfferPatch(folder ? "#!/bin/sh\necho ran >> patched.txt\n"
                        "sed -i 's/^CurDatVersion=[0-9.]*/CurDatVersion=1.0.0.2/' patchlog.ini\nchmod a-w .\nexit 0\n"
                      : "#!/bin/sh\necho ran >> patched.txt\nexit 0\n");
    const std::string ini = game + "/patch.ini";
    // Another account runs the launchers of the read-only file and folder.
    const bool asAnother = !immutable && root;
    if (asAnother && !HandToAnotherAccount(game)) {
        GTEST_SKIP() << c.folder << ": needs setpriv to run the launcher as another account";
    }
    struct Guard {
        std::string path;
        Unwritable what;
        bool set = false;
        void Undo() {
            if (set && what == Unwritable::kImmutableFile) std::system(("chattr -i '" + path + "' 2>/dev/null").c_str());
            if (set && what == Unwritable::kReadOnlyFile) ::chmod(path.c_str(), 0644);
            if (set && what == Unwritable::kReadOnlyFolder) ::chmod(path.c_str(), 0755);
            set = false;
        }
        ~Guard() { Undo(); }
    } unwritable{folder ? game : ini, c.what};
    if (immutable) {
        if (!OnPath("chattr") || std::system(("chattr +i '" + ini + "' 2>/dev/null").c_str()) != 0) {
            GTEST_SKIP() << c.folder << ": the file system or the account cannot make a file immutable";
        }
    } else if (!folder) {
        ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    }
    unwritable.set = true;
    auto start = [&] { return asAnother ? StartPlayAsAnother(game) : StartPlay(game, {}); };
    auto read = [&](const char* name) { return ReadIn(game, name); };
    const std::string refused = folder ? "Auto-patching Failed! The new version cannot be stored in patch.ini: its folder "
                                         "cannot be written. Please make the game folder writable and start again."
                                       : "Auto-patching Failed! The new version cannot be stored in patch.ini. Please make "
                                         "the file writable and start again.";
    const std::vector<std::string> status =
        folder ? std::vector<std::string>{"Auto-patching Failed! The game folder cannot be written:", "1.0.0.2"}
               : std::vector<std::string>{"Auto-patching Failed! patch.ini cannot be written: 1.0.0.2"};
    const int pages = m_server.Count("/p/1/1.0.0.1.html"), programs = m_server.Count("/files/1.0.0.2.exe");

    int pid = start();
    ASSERT_GT(pid, 0);
    WindowPlace box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty()) << read("log.txt");
    const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    EXPECT_TRUE(WaitFor([&] { return StatusReads(main, status, std::string(c.folder) + "-failed"); }))
        << "contrast " << m_worstContrast;
    std::string log = read("log.txt");
    EXPECT_NE(log.find("Version 1.0.0.2 cannot be stored in "), std::string::npos) << log;
    EXPECT_NE(log.find(folder ? "(stopped by its folder)" : "(stopped by the file)"), std::string::npos) << log;
    EXPECT_NE(log.find("Notice: " + refused + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Revised Version Number"), std::string::npos) << log;
    EXPECT_EQ(read("patched.txt"), "ran\n");
    EXPECT_EQ(VersionIn(game), "1.0.0.1");
    ClickOk(box);
    EndAndWait(pid);
    EXPECT_EQ(read("patched.txt"), "ran\n");
    EXPECT_EQ(m_server.Count("/p/1/1.0.0.1.html"), pages + 1);

    // The next launcher, the file or folder still unwritable, reads the earlier run's good end,
    // and keeps what the first one logged.
    pid = start();
    ASSERT_GT(pid, 0);
    box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty()) << read("log.txt");
    log = read("log.txt");
    EXPECT_NE(log.find("was run by an earlier launcher"), std::string::npos) << log;
    EXPECT_EQ(Occurrences(log, "Notice: " + refused + "\n"), 2) << log;
    EXPECT_EQ(read("patched.txt"), "ran\n");
    EXPECT_EQ(VersionIn(game), "1.0.0.1");
    EXPECT_EQ(m_server.Count("/files/1.0.0.2.exe"), programs + 1);
    EndAndWait(pid);

    unwritable.Undo();
    if (c.what == Unwritable::kReadOnlyFile) {
        // A newer install's patch.ini in the place of the read-only one, the launcher's to write;
        // the server still offers a version after the recorded one.
        const std::string settings = read("patch.ini");
        ASSERT_EQ(std::filesystem::remove(ini), true);
        std::ofstream(ini) << settings;
        WritePrivateProfileString("Net", "DatVersion", "1.0.0.5", ini.c_str());
        if (asAnother) {
            ASSERT_EQ(::chown(ini.c_str(), 65534, 65534), 0);
        }
        m_server.Set("/files/1.0.0.3.exe", "#!/bin/sh\necho ran 1.0.0.3 >> patched.txt\nexit 0\n");
        m_server.Set("/p/1/1.0.0.2.html", "[1.0.0.3]\r\nHTTP " + m_server.Url("/files/1.0.0.3.exe") + "\r\n");
        m_server.Set("/p/1/1.0.0.5.html", "END\r\n");
        pid = start();
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(WaitFor([&] { return read("log.txt").find("No update patch available!\n") != std::string::npos; }))
            << read("log.txt");
        log = read("log.txt");
        EXPECT_NE(log.find("The installed version 1.0.0.5 is at or past version 1.0.0.2 of that run: nothing is stored"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("Revised Version Number"), std::string::npos) << log;
        EXPECT_EQ(VersionIn(game), "1.0.0.5");
        EXPECT_EQ(read("patched.txt"), "ran\n");
        EXPECT_EQ(m_server.Count("/files/1.0.0.3.exe"), 0);
        EXPECT_FALSE(std::filesystem::exists(game + "/patchrun.txt"));
        EndAndWait(pid);
        return;
    }
    // Writable again: the version is stored from the record, and nothing runs.
    pid = start();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor([&] { return read("log.txt").find("No update patch available!\n") != std::string::npos; }))
        << read("log.txt");
    EXPECT_NE(read("log.txt").find("Revised Version Number is 1.0.0.2\n"), std::string::npos) << read("log.txt");
    EXPECT_EQ(read("patched.txt"), "ran\n");
    EXPECT_EQ(VersionIn(game), "1.0.0.2");
    EXPECT_EQ(m_server.Count("/files/1.0.0.2.exe"), programs + 1);
    EndAndWait(pid);
}

INSTANTIATE_TEST_SUITE_P(Unwritable, LauncherUnwritableRoad,
                         ::testing::Values(UnwritableCase{"read-only", Unwritable::kReadOnlyFile},
                                           UnwritableCase{"immutable", Unwritable::kImmutableFile},
                                           UnwritableCase{"read-only-folder", Unwritable::kReadOnlyFolder}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             return std::string(info.param.what == Unwritable::kReadOnlyFile    ? "ReadOnly"
                                                : info.param.what == Unwritable::kImmutableFile ? "Immutable"
                                                                                                  : "ReadOnlyFolder");
                         });

// A copy of the patch program started by hand when the launcher starts: under another shell than
// its "#!" names (`bash 1.0.0.2_0.exe` for a #!/bin/sh file), with an option and its value before
// the file (`bash -o errexit 1.0.0.2_0.exe`), or by an account whose processes the launcher's may
// not look into (as root: the launcher runs as another account). The launcher says that it still
// runs (or that another account's program may run it) and waits for it, and runs its own copy
// only once that one has ended.
TEST_F(LauncherPatchRoad, ACopyRunByHandUnderAnyShellIsWaitedFor) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    if (!OnPath("bash")) GTEST_SKIP() << "needs bash";
    ASSERT_FALSE(m_x->name.empty());
    const std::string program =
        "#!/bin/sh\necho start >> run.log\nwhile [ ! -e go.txt ]; do sleep 0.05; done\necho end >> run.log\nexit 0\n";
    struct Case {
        const char* folder;
        std::vector<std::string> args;
        bool anotherAccount;  // the copy is the test's, the launcher another account's
    } cases[] = {{"bash", {"1.0.0.2_0.exe"}, false},
                 {"bash-errexit", {"-o", "errexit", "1.0.0.2_0.exe"}, false},
                 {"another-account", {"1.0.0.2_0.exe"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.anotherAccount && ::geteuid() != 0) continue;  // every process of this account is readable
        const std::string game = m_dir / c.folder;
        ASSERT_NO_FATAL_FAILURE(MakeGame(game, "/p/"));
        OfferPatch(program);
        std::ofstream(game + "/1.0.0.2_0.exe") << program;
        std::ofstream(game + "/run.log") << "";  // the folder's, which both copies write
        if (c.anotherAccount && !HandToAnotherAccount(game)) {
            std::printf("%s: skipped, setpriv is needed to run the launcher as another account\n", c.folder);
            continue;
        }
        auto read = [&](const char* name) { return ReadIn(game, name); };
        StartOptions start;
        start.workDir = game.c_str();
        start.searchPath = true;
        start.detached = true;
        const int hand = StartProcess("bash", c.args, start);
        ASSERT_GT(hand, 0);
        m_started.push_back(hand);
        ASSERT_TRUE(WaitFor([&] { return read("run.log") == "start\n"; }));
        const int pid = c.anotherAccount ? StartPlayAsAnother(game) : StartPlay(game, {});
        ASSERT_GT(pid, 0);
        if (c.anotherAccount) {
            EXPECT_TRUE(WaitFor([&] { return read("log.txt").find("of another account: waiting for it to end\n") != std::string::npos; }))
                << read("log.txt");
            const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
            ASSERT_FALSE(main.id.empty());
            EXPECT_TRUE(WaitFor([&] {
                return StatusReads(main, {"Waiting: a program of another account may run the patch", "program 1.0.0.2_0.exe"},
                                   "another-account");
            })) << "lowest contrast " << m_worstContrast;
        } else {
            EXPECT_TRUE(WaitFor([&] { return read("log.txt").find("still runs: waiting for it\n") != std::string::npos; }))
                << read("log.txt");
        }
        EXPECT_EQ(read("run.log"), "start\n");
        std::ofstream(game + "/go.txt") << "go\n";
        EXPECT_TRUE(WaitFor([&] { return read("log.txt").find("Revised Version Number is 1.0.0.2\n") != std::string::npos; }))
            << read("log.txt");
        EXPECT_EQ(read("run.log"), "start\nend\nstart\nend\n");
        EndAndWait(pid);
    }
}

// A torrent for the patch that the BitTorrent module cannot read: the launcher says
// "BT File Error!" in its log, in the plain system box (caption "play") and in its status line,
// which shows behind the box while it holds the launcher; once the player clicks the box's OK the
// patch comes over HTTP and is installed.
TEST_F(LauncherPatchRoad, ABadTorrentIsSaidAndThePatchComesOverHttp) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    std::filesystem::copy_file(BTDL_PATH, m_game + "/btdl.so");
    OfferPatch("#!/bin/sh\necho ran >> patched.txt\nexit 0\n");
    m_server.Set("/files/1.0.0.2.torrent", "not a torrent");
    m_server.Set("/p/1/1.0.0.1.html", "[1.0.0.2]\r\nBT " + m_server.Url("/files/1.0.0.2.torrent") + "\r\nHTTP " +
                                          m_server.Url("/files/1.0.0.2.exe") + "\r\n");
    const int pid = StartPlay();
    ASSERT_GT(pid, 0);
    const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    ASSERT_TRUE(WaitLog("Notice: BT File Error!\n")) << Log();
    const WindowPlace box = WaitSystemBox("play");
    ASSERT_FALSE(box.id.empty()) << Log();
    EXPECT_TRUE(WaitFor([&] { return StatusReads(main, {"BT File Error!"}, "bt-file-error"); }))
        << "lowest contrast " << m_worstContrast << "\n" << Log();
    // Nothing comes over HTTP while the box waits for the player.
    EXPECT_EQ(m_server.Count("/files/1.0.0.2.exe"), 0);
    ClickSystemBoxOk(box);
    EXPECT_TRUE(WaitFor([&] { return WaitSystemBox("play", 0).id.empty(); })) << "the box stays open";
    EXPECT_TRUE(WaitLog("Revised Version Number is 1.0.0.2\n")) << Log();
    EXPECT_EQ(Read("patched.txt"), "ran\n");
    EXPECT_EQ(Version(), "1.0.0.2");
    EXPECT_EQ(m_server.Count("/files/1.0.0.2.exe"), 1);
    EXPECT_EQ(Occurrences(Log(), "Notice: BT File Error!\n"), 1) << Log();
    EndAndWait(pid);
}

// A version page that offers the installed version stops with the download error at once: no
// program is fetched or run, and the page is asked for once.
TEST_F(LauncherPatchRoad, InstalledVersionOfferedAgainStops) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    m_server.Set("/files/1.0.0.1.exe", "#!/bin/sh\necho ran >> patched.txt\nexit 0\n");
    m_server.Set("/p/1/1.0.0.1.html", "[1.0.0.1]\r\nHTTP " + m_server.Url("/files/1.0.0.1.exe") + "\r\n");
    const int pid = StartPlay();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitLog("Version 1.0.0.1 offered again\n")) << Log();
    const WindowPlace box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty());
    Screen("stopped");
    EXPECT_EQ(m_server.Count("/p/1/1.0.0.1.html"), 1);
    EXPECT_EQ(m_server.Count("/files/1.0.0.1.exe"), 0);
    EXPECT_EQ(Read("patched.txt"), "");
    EXPECT_EQ(Version(), "1.0.0.1");
}

// Patch addresses are taken whole however long a content network makes them: 288 and 2,000
// characters download and run; one past the launcher's bound (10,000) gets the download-error
// box and a log line, and nothing is fetched.
TEST_F(LauncherPatchRoad, LongPatchAddressesDownloadOrAreRefusedAloud) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    struct Case {
        size_t length;
        bool runs;
    } cases[] = {{288, true}, {2000, true}, {10000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        WritePrivateProfileString("Net", "DatVersion", "1.0.0.1", (m_game + "/patch.ini").c_str());
        std::filesystem::remove(m_game + "/patched.txt");
        // A signed address: a long query after the file's path, as a content network gives it.
        std::string url = m_server.Url("/files/1.0.0.2.exe?sig=");
        url += std::string(c.length - url.size(), 'x');
        ASSERT_EQ(url.size(), c.length);
        const std::string path = url.substr(url.find("/files/"));
        m_server.Set(path, "#!/bin/sh\necho ran >> patched.txt\nexit 0\n");
        m_server.Set("/p/1/1.0.0.1.html", "[1.0.0.2]\r\nHTTP " + url + "\r\n");
        m_server.Set("/p/1/1.0.0.2.html", "END\r\n");
        const int pid = StartPlay();
        ASSERT_GT(pid, 0);
        const WindowPlace box = WaitWindow(pid, "Notice");
        ASSERT_FALSE(box.id.empty()) << Log();
        Screen("length-" + std::to_string(c.length));
        if (c.runs) {
            EXPECT_TRUE(WaitLog("Revised Version Number is 1.0.0.2\n")) << Log();
            EXPECT_EQ(Read("patched.txt"), "ran\n");
            EXPECT_EQ(Version(), "1.0.0.2");
            EXPECT_EQ(m_server.Count(path), 1);
        } else {
            EXPECT_NE(Log().find("is too long"), std::string::npos) << Log();
            EXPECT_EQ(Read("patched.txt"), "");
            EXPECT_EQ(Version(), "1.0.0.1");
            EXPECT_EQ(m_server.Count(path), 0);
        }
        EndAndWait(pid);
    }
}

// A request to end (SIGTERM, SIGINT or SIGHUP) while the patch program runs waits for it, as
// Quit does, and stores its outcome: the next start finds the patch applied and runs nothing.
TEST_F(LauncherPatchRoad, EndRequestDuringAPatchWaitsAndStoresItOnce) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        WritePrivateProfileString("Net", "DatVersion", "1.0.0.1", (m_game + "/patch.ini").c_str());
        for (const char* name : {"patched.txt", "started.txt", "go.txt"}) std::filesystem::remove(m_game + "/" + name);
        OfferPatch(kHeldProgram);
        const int pid = StartPlay();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitStarted()) << Log();
        ::kill(pid, sig);
        EXPECT_TRUE(WaitLog("the launcher ends once it has finished")) << Log();
        EXPECT_TRUE(Running(pid)) << Log();
        LetProgramEnd();
        int code = -100;
        ASSERT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Version(), "1.0.0.2") << Log();
        EXPECT_EQ(Occurrences(Log(), "Revised Version Number is 1.0.0.2\n"), 1) << Log();
        EXPECT_FALSE(std::filesystem::exists(m_game + "/1.0.0.2_0.exe"));

        const int next = StartPlay();
        ASSERT_GT(next, 0);
        EXPECT_TRUE(WaitLog("No update patch available!\n")) << Log();
        EXPECT_EQ(Read("patched.txt"), "ran\n");
        EXPECT_EQ(Version(), "1.0.0.2");
        EndAndWait(next);
    }
}

// One game folder is patched by one launcher, whoever starts the second (here a session with a
// runtime folder of its own): the second only refuses, fetching and writing nothing. A launcher
// of another game folder is not refused.
TEST_F(LauncherPatchRoad, OneFolderOneLauncherWhoeverStartsIt) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    OfferPatch(kHeldProgram);
    const int first = StartPlay(m_game, m_dir / "session1");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitStarted()) << Log();
    const std::string log = Log();
    const size_t requests = m_server.Requests().size();
    const int second = StartPlay(m_game, m_dir / "session2");
    ASSERT_GT(second, 0);
    const WindowPlace refusal = WaitWindow(second, "Notice");
    ASSERT_FALSE(refusal.id.empty()) << Log();
    Screen("refusal");
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(m_server.Requests().size(), requests);
    EndAndWait(second);
    LetProgramEnd();
    ASSERT_TRUE(WaitLog("Revised Version Number is 1.0.0.2\n")) << Log();
    EXPECT_EQ(Read("patched.txt"), "ran\n");
    EXPECT_EQ(Version(), "1.0.0.2");
    EXPECT_EQ(m_server.Count("/files/1.0.0.2.exe"), 1);

    // Another game folder of the same session patches beside this one's launcher.
    const std::string other = m_dir / "other";
    ASSERT_NO_FATAL_FAILURE(MakeGame(other, "/q/"));
    m_server.Set("/q/1/1.0.0.1.html", "END\r\n");
    const int third = StartPlay(other, m_dir / "session1");
    ASSERT_GT(third, 0);
    EXPECT_TRUE(WaitFor([&] {
        std::ifstream in(other + "/log.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())
                   .find("No update patch available!\n") != std::string::npos;
    }));
    EXPECT_TRUE(Running(first));
    EndAndWait(third);
    EndAndWait(first);
}

// An announcement whose server is not up yet says so in the page area and is asked for again:
// once the server takes connections the page shows.
TEST_F(LauncherPatchRoad, AnnouncementOfALateServerShowsOnceItIsUp) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    TestHttpServer late(false);
    std::string news = "<h1>News of the late server</h1>";
    for (int i = 0; i < 8; ++i) news += "<p>It came up after the launcher, which asked again until it answered.</p>";
    late.Set("/news.html", news);
    WritePrivateProfileString("URLLINK", "Announce", late.Url("/news.html").c_str(), (m_game + "/play.ini").c_str());
    m_server.Set("/p/1/1.0.0.1.html", "END\r\n");
    const int pid = StartPlay();
    ASSERT_GT(pid, 0);
    const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    ASSERT_TRUE(WaitLog("could not be loaded")) << Log();
    // The page area (560 x 316 at (45, 176) inside the 3-pixel frame) holds dark pixels: words.
    auto inkInPage = [&](const std::string& name) {
        const std::unique_ptr<WBitmap> screen = Screen(name);
        int ink = 0;
        for (int y = 176; y < 176 + 316; y += 2)
            for (int x = 45; x < 45 + 560; x += 2) {
                const WPixel p = screen->GetPixel(main.x + 3 + x, main.y + 3 + y);
                ink += p != screen->GetPixel(main.x + 3 + 45, main.y + 3 + 176 + 315);
            }
        return ink;
    };
    int notice = 0;
    EXPECT_TRUE(WaitFor([&] { return (notice = inkInPage("notice")) > 0; }));
    late.Listen();
    EXPECT_TRUE(WaitFor([&] { return late.Count("/news.html") > 0; })) << Log();
    // The page's heading and paragraph are more words than the one line that said it was missing.
    EXPECT_TRUE(WaitFor([&] { return inkInPage("page") > notice; })) << Log();
    EndAndWait(pid);
}

// The launcher's window closed by the window manager while a box waits for the player, then the
// box answered: the launcher ends as its Quit ends it (code 0, the player's close the log's last
// line, after what the box's worker logged), whichever box it was: a worker's (the patch not
// found, a download error, the end of patching) or the second launcher's refusal, which leaves
// the first launcher's log alone.
TEST_F(LauncherPatchRoad, WindowClosedWhileABoxWaitsEndsOnceTheBoxIsAnswered) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* lastLog;  // how the log ends once the launcher has ended
    } cases[] = {
        {"patch not found", [&] { m_server.Set("/p/1/1.0.0.1.html", "[1.0.0.2]\r\n"); },
         "Patch Not Found\nNotice: Patch Not Found\nThe player closed the launcher\n"},
        {"download error",
         [&] {
             m_server.Set("/p/1/1.0.0.1.html", "[1.0.0.2]\r\nHTTP " + m_server.Url("/files/missing.exe") + "\r\n");
         },
         "to manually download the update patches.\nThe player closed the launcher\n"},
        {"patching completed", [&] { OfferPatch("#!/bin/sh\necho ran >> patched.txt\nexit 0\n"); },
         "Auto-patching Completed\nNotice: Auto-patching Completed!\nThe player closed the launcher\n"},
        {"second launcher's refusal", [&] { m_server.Set("/p/1/1.0.0.1.html", "END\r\n"); },
         "No update patch available!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer leaves the spot where the last box's OK stood, so that the next one shows
        // it lit only once the pointer comes.
        std::system(("DISPLAY=" + m_x->name + " xdotool mousemove 0 0 >/dev/null 2>&1").c_str());
        WritePrivateProfileString("Net", "DatVersion", "1.0.0.1", (m_game + "/patch.ini").c_str());
        c.serve();
        const bool second = std::string(c.name) == "second launcher's refusal";
        int first = 0;
        std::string before;
        if (second) {
            first = StartPlay();
            ASSERT_GT(first, 0);
            ASSERT_TRUE(WaitLog("No update patch available!\n")) << Log();
            // The first launcher's start is in the log whole: the check's thread is named before
            // what the thread found, on a busy machine too.
            before = Log();
            const size_t thread = before.find("Creat Executive Command Thread");
            EXPECT_NE(thread, std::string::npos) << before;
            EXPECT_LT(thread, before.find("No update patch available!\n")) << before;
        }
        const int pid = StartPlay();
        ASSERT_GT(pid, 0);
        const WindowPlace box = WaitWindow(pid, "Notice");
        ASSERT_FALSE(box.id.empty()) << Log();
        const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
        ASSERT_FALSE(main.id.empty()) << Log();
        CloseAsTheWindowManagerDoes(main);
        // The launcher waits for the box.
        ASSERT_FALSE(WaitWindow(pid, "Notice").id.empty());
        ClickOk(box);
        int code = -100;
        ASSERT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited);
        EXPECT_EQ(code, 0) << Log();
        const std::string log = Log();
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), std::strlen(c.lastLog))), c.lastLog) << log;
        if (second) {
            // The refused second launcher left the first one's log as it was.
            EXPECT_EQ(log, before);
            EXPECT_TRUE(Running(first));
            EndAndWait(first);
        }
    }
}

// A launcher started from a terminal as a job: Ctrl-C (SIGINT to the job's process group) or the
// terminal's hang-up (SIGHUP to it) while the patch program runs leaves the program to finish
// its work whole; the launcher ends once it has, with the version stored, and the next start
// finds nothing to do. Under nohup the program keeps the hang-up ignored, as the launcher had it.
// The program holds nothing of the terminal, nor any other descriptor of the launcher's: its
// descriptors are 0 (/dev/null), 1 and 2 (the launcher's log) only.
TEST_F(LauncherPatchRoad, TerminalsSignalsNeverCutAPatchProgram) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    if (!OnPath("setsid") || !OnPath("nohup")) GTEST_SKIP() << "needs setsid and nohup";
    ASSERT_FALSE(m_x->name.empty());
    // Notes its start and end, and whether it ignores hang-ups (bit 1 of its ignored signals);
    // then, its process id written down, it becomes a shell that reads no script, so that the
    // descriptors it holds are those it was given.
    const std::string program =
        "#!/bin/sh\necho start >> patched.txt\n"
        "hup=$(( 0x$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status) & 1 ))\necho \"hup ignored $hup\" >> patched.txt\n"
        "echo $$ > program.pid\n"
        "exec sh -c 'while [ ! -e go.txt ]; do sleep 0.05; done; echo end >> patched.txt; exit 0'\n";
    struct Case {
        const char* folder;
        int signal;
        bool nohup;
    } cases[] = {{"interrupted", SIGINT, false}, {"hung-up", SIGHUP, false}, {"under-nohup", SIGINT, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string game = m_dir / c.folder;
        ASSERT_NO_FATAL_FAILURE(MakeGame(game, "/p/"));
        OfferPatch(program);
        auto read = [&](const char* name) { return ReadIn(game, name); };
        const int pid = StartAsAJob(game, c.nohup);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitFor([&] { return read("patched.txt").find("hup ignored") != std::string::npos; })) << read("log.txt");
        int program = 0;
        ASSERT_TRUE(WaitFor([&] {
            program = std::atoi(read("program.pid").c_str());
            return program > 0 && ReadIn("/proc/" + std::to_string(program), "cmdline").rfind(std::string("sh\0-c\0", 6), 0) == 0;
        })) << read("log.txt");
        // Just after the exec the new shell's loader still holds its libraries open for a moment:
        // the descriptors are those it was given once that passes (one it was given stays).
        std::map<std::string, std::string> descriptors;
        const std::string log = std::filesystem::canonical(game + "/log.txt").string();
        const std::map<std::string, std::string> expected{{"0", "/dev/null"}, {"1", log}, {"2", log}};
        WaitFor([&] {
            descriptors.clear();
            std::error_code error;
            for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(program) + "/fd", error))
                descriptors[fd.path().filename().string()] = std::filesystem::read_symlink(fd.path(), error).string();
            return descriptors == expected;
        });
        EXPECT_EQ(descriptors, expected) << "the terminal: " << std::filesystem::canonical(game + "/terminal").string();
        ::kill(-pid, c.signal);
        ASSERT_TRUE(WaitFor([&] { return read("log.txt").find("the launcher ends once it has finished") != std::string::npos; }))
            << read("log.txt");
        EXPECT_TRUE(Running(pid));
        std::ofstream(game + "/go.txt") << "go\n";
        int code = -100;
        ASSERT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited);
        EXPECT_EQ(code, 0) << read("log.txt");
        EXPECT_EQ(read("patched.txt"), std::string("start\nhup ignored ") + (c.nohup ? "1" : "0") + "\nend\n")
            << read("log.txt");
        EXPECT_EQ(VersionIn(game), "1.0.0.2") << read("log.txt");

        const int next = StartPlay(game, {});
        ASSERT_GT(next, 0);
        EXPECT_TRUE(WaitFor([&] { return read("log.txt").find("No update patch available!\n") != std::string::npos; }))
            << read("log.txt");
        EXPECT_EQ(read("patched.txt").find("start", 1), std::string::npos);
        EndAndWait(next);
    }
}


// One close of the launcher's window by the window manager while a patch program runs is one
// request to quit: one box says that the launcher closes once the patch is applied, the log
// names it once, and the launcher ends once that box is answered and the program has ended.
TEST_F(LauncherPatchRoad, OneCloseDuringAPatchShowsOneBox) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    OfferPatch(kHeldProgram);
    const int pid = StartPlay();
    ASSERT_GT(pid, 0);
    const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    ASSERT_TRUE(WaitStarted()) << Log();
    CloseAsTheWindowManagerDoes(main);
    const WindowPlace box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty()) << Log();
    Screen("box");
    const char* notice = "Notice: A patch is being applied. The launcher will close when it has finished.\n";
    EXPECT_EQ(Occurrences(Log(), notice), 1) << Log();
    ClickOk(box);
    LetProgramEnd();
    int code = -100;
    ASSERT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited) << "the launcher waits for a second box:\n" << Log();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Occurrences(Log(), notice), 1) << Log();
    EXPECT_EQ(Version(), "1.0.0.2") << Log();
}

// Quit while a worker waits on a server that takes the connection and never answers (the
// announcement's, or the patch server's): the transfer ends at the stop, and the process ends
// with its window, no worker left behind (the log would name one). A transfer stopped so is no
// failure: the player's close stays the log's last line.
TEST_F(LauncherPatchRoad, QuitEndsTheLauncherWhileTheAnnouncementServerIsSilent) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    for (const bool patchServer : {false, true}) {
        SCOPED_TRACE(patchServer ? "silent patch server" : "silent announcement server");
        std::filesystem::remove(m_game + "/log.txt");
        // The pointer leaves the Quit button of the last round, which then shows it lit only
        // once the pointer comes.
        std::system(("DISPLAY=" + m_x->name + " xdotool mousemove 0 0 >/dev/null 2>&1").c_str());
        const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(silent, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(silent, 8), 0);
        ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
        const std::string base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
        if (patchServer) {
            WritePrivateProfileString("URLLINK", "Announce", m_server.Url("/Announce.html").c_str(),
                                      (m_game + "/play.ini").c_str());
            WritePrivateProfileString("Net", "patch", (base + "p/").c_str(), (m_game + "/patch.ini").c_str());
        } else {
            WritePrivateProfileString("URLLINK", "Announce", (base + "news.html").c_str(), (m_game + "/play.ini").c_str());
        }
        m_server.Set("/p/1/1.0.0.1.html", "END\r\n");
        const int pid = StartPlay();
        ASSERT_GT(pid, 0);
        // The request reaches the server, which says nothing.
        pollfd waiting{silent, POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 90000), 1) << Log();
        const int connection = ::accept4(silent, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(connection, 0);
        const WindowPlace main = WaitWindow(pid, "Vesk Auto-patching");
        ASSERT_FALSE(main.id.empty());
        if (!patchServer) {
            ASSERT_TRUE(WaitLog("No update patch available!\n")) << Log();
        }
        ClickQuit(main);
        const auto quit = std::chrono::steady_clock::now();
        int code = -100;
        EXPECT_EQ(WaitProcess(pid, 90000, &code), WaitResult::Exited);
        std::printf("the launcher ended %.2f s after Quit\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - quit).count());
        EXPECT_EQ(code, 0);
        const std::string log = Log();
        EXPECT_EQ(log.find("still ran as the launcher ended"), std::string::npos) << log;
        const std::string close = "\nThe player closed the launcher\n";
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), close.size())), close) << log;
        ::close(connection);
        ::close(silent);
    }
}

// The launchers working in `game`.
std::vector<int> LauncherProcessesIn(const std::string& game) {
    std::vector<int> found;
    std::error_code error;
    const std::filesystem::path play = std::filesystem::canonical(PLAY_PATH, error);
    const std::filesystem::path folder = std::filesystem::canonical(game, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code gone;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", gone);
        const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", gone);
        if (!gone && exe == play && cwd == folder) found.push_back(std::stoi(name));
    }
    return found;
}

// The processes whose name (as ps, pkill and killall see it, or as pidof reads it from the
// command) is `name` and that work in `game`.
std::vector<int> ProcessesNamedIn(const std::string& game, const std::string& name) {
    std::vector<int> found;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(game, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path() / "cwd", gone) != folder || gone) continue;
        std::ifstream comm(entry.path() / "comm"), cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string shown, command;
        std::getline(comm, shown);
        std::getline(cmdline, command, '\0');
        if (shown == name || std::filesystem::path(command).filename() == name) found.push_back(std::stoi(id));
    }
    return found;
}

// Every process's parent and state, by process id.
std::map<int, std::pair<int, char>> ProcessParents() {
    std::map<int, std::pair<int, char>> parents;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        // One line; a process that ends while it is read leaves it empty (an iterator over the
        // file's buffer would throw there instead).
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        const size_t close = text.rfind(')');
        char state = 0;
        int parent = 0;
        if (close != std::string::npos && std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2)
            parents[std::stoi(id)] = {parent, state};
    }
    return parents;
}

// `pid` and every process it started that still runs under it, but those in `spared` and what
// they started.
std::vector<int> ProcessTree(int pid, const std::vector<int>& spared = {}) {
    const std::map<int, std::pair<int, char>> parents = ProcessParents();
    std::vector<int> tree{pid};
    for (size_t at = 0; at < tree.size(); ++at)
        for (const auto& [child, parent] : parents)
            if (parent.first == tree[at] && std::find(spared.begin(), spared.end(), child) == spared.end())
                tree.push_back(child);
    return tree;
}

// The ended children that `pid` holds without reaping them.
int ZombiesUnder(int pid) {
    int zombies = 0;
    for (const auto& [child, parent] : ProcessParents()) zombies += parent.first == pid && parent.second == 'Z';
    return zombies;
}

// How the launcher of a patch run is killed, and when the next one starts.
enum class Kill { kLauncher, kEveryPlay, kGroup, kEverything, kAllButTheProgram };
enum class Next { kAtOnce, kAfterTheEnd };
struct KilledRun {
    const char* name;
    Kill kill;
    int after;  // seconds into the program's work
    Next next;
    // The installed version (patch.ini's DatVersion), what patchlog.ini's CurDatVersion says
    // before the run, and the version the program brings.
    const char* installed = "1.0.0.1";
    const char* curDat = "1.0.0.1";
    const char* offered = "1.0.0.2";
    // What the program writes into CurDatVersion as it starts, on its way to its version (a patch
    // that brings several versions notes each); nothing when null.
    const char* firstStep = nullptr;
};
const KilledRun kKilledRuns[] = {{"Launcher1sNextAtOnce", Kill::kLauncher, 1, Next::kAtOnce},
                                 {"Launcher3sNextAfterTheEnd", Kill::kLauncher, 3, Next::kAfterTheEnd},
                                 {"EveryPlay1sNextAfterTheEnd", Kill::kEveryPlay, 1, Next::kAfterTheEnd},
                                 {"EveryPlay3sNextAtOnce", Kill::kEveryPlay, 3, Next::kAtOnce},
                                 {"Group1sNextAfterTheEnd", Kill::kGroup, 1, Next::kAfterTheEnd},
                                 {"Group3sNextAtOnce", Kill::kGroup, 3, Next::kAtOnce},
                                 {"Everything1sNextAtOnce", Kill::kEverything, 1, Next::kAtOnce},
                                 {"Everything3sNextAfterTheEnd", Kill::kEverything, 3, Next::kAfterTheEnd},
                                 {"AllButAFailingProgram3sNextAfterTheEnd", Kill::kAllButTheProgram, 3, Next::kAfterTheEnd},
                                 // The version's last number falls (1.0.0.8 to 1.0.1.0); cut off, the program
                                 // had moved CurDatVersion to 1.0.0.9 on its way, whose last number is past the
                                 // offered version's, but which is not that version.
                                 {"LastNumberFallsEverything1sNextAfterTheEnd", Kill::kEverything, 1, Next::kAfterTheEnd,
                                  "1.0.0.8", "1.0.0.8", "1.0.1.0", "1.0.0.9"},
                                 // patchlog.ini, copied from another install, is past the version before the run.
                                 {"CurDatPastTheVersionEverything1sNextAfterTheEnd", Kill::kEverything, 1,
                                  Next::kAfterTheEnd, "1.0.0.1", "1.0.0.9", "1.0.0.2"}};

class LauncherKilledRoad : public LauncherPatchRoad, public ::testing::WithParamInterface<KilledRun> {};

// A launcher started from a terminal as a job and killed outright (SIGKILL) one or three seconds
// into its six-second patch program: alone, with every process named `play` in the folder (as
// `pkill -9 play`, `killall -9 play` or `kill -9 $(pidof play)` do), with its job's process group
// (a shell's `kill -9 %1`), with everything it started, the program included, or with everything
// but the program, which then ends with exit code 3 while nothing watches it. A launcher started
// again (at once, or after the program's end) waits while the program runs, and then reads its
// outcome from what it left: the program that ran to its end changed CurDatVersion to its
// version, which is stored, and it runs once; a program cut off, or one that failed while
// nothing watched, left CurDatVersion as it was (whatever it says, a version past the offered
// one or one whose last number is higher): the launcher says that the earlier run's outcome is
// not known and runs it again, its status line saying so while it runs. What the program leaves
// behind (a daemon, an ended child) neither holds a launcher nor stays with one as a zombie, and
// neither does a `tail -f` of the program file. What the program said stays in log.txt, read
// by the player and a maintainer, however the launcher was killed and whenever the next came.
TEST_P(LauncherKilledRoad, APatchIsJudgedByWhatItsProgramLeft) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    if (!OnPath("setsid")) GTEST_SKIP() << "needs setsid";
    ASSERT_FALSE(m_x->name.empty());
    const KilledRun& c = GetParam();
    // Six seconds or more of work between "start" and "end", saying 200 lines meanwhile (into the
    // launcher's log); then the version in patchlog.ini, as the demo's program writes it, a
    // daemon left running and a child left to end at once. With fails-once in the folder its
    // first run fails (exit code 3) instead.
    auto curDatTo = [](const std::string& version) {
        return "sed -i 's/^CurDatVersion=[0-9.]*/CurDatVersion=" + version + "/' patchlog.ini\n";
    };
    const std::string program =
        "#!/bin/sh\necho start >> run.log\n" + (c.firstStep ? curDatTo(c.firstStep) : std::string()) +
        "i=1\nwhile [ $i -le 200 ]; do echo \"patch line $i\"; i=$((i + 1)); sleep 0.03; done\n"
        "if [ -e fails-once ] && [ ! -e failed ]; then : > failed; echo end >> run.log; exit 3; fi\n"
        "echo end >> run.log\n" + curDatTo(c.offered) +
        "setsid sleep 100 </dev/null >/dev/null 2>&1 &\n( : & )\nexit 0\n";
    const std::string& game = m_game;
    const std::string file = game + "/" + c.offered + "_0.exe";
    const bool fails = c.kill == Kill::kAllButTheProgram;
    if (fails) std::ofstream(game + "/fails-once") << "";
    WritePrivateProfileString("Net", "DatVersion", c.installed, (game + "/patch.ini").c_str());
    WritePrivateProfileString("VERVION", "CurDatVersion", c.curDat, (game + "/patchlog.ini").c_str());
    OfferPatch(program, c.installed, c.offered);
    auto logSays = [&](const char* line) { return WaitLog(line); };
    const int pid = StartAsAJob(game, false);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return Read("run.log") == "start\n"; })) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(c.after));
    ASSERT_EQ(Read("run.log"), "start\n");
    std::vector<int> killed;
    if (c.kill == Kill::kLauncher) killed = {pid};
    if (c.kill == Kill::kEveryPlay) {
        killed = ProcessesNamedIn(game, "play");
        EXPECT_EQ(killed, std::vector<int>{pid});
    }
    if (c.kill == Kill::kEverything) killed = ProcessTree(pid);
    if (c.kill == Kill::kAllButTheProgram) killed = ProcessTree(pid, ProcessesRunningFile(file));
    if (c.kill == Kill::kGroup) ::kill(-pid, SIGKILL);
    for (int each : killed) ::kill(each, SIGKILL);
    ASSERT_EQ(WaitProcess(pid, 90000), WaitResult::Exited);
    const bool cutOff = c.kill == Kill::kEverything;
    if (c.next == Next::kAfterTheEnd) {
        ASSERT_TRUE(WaitFor([&] { return (cutOff || Read("run.log") == "start\nend\n") && ProcessesRunningFile(file).empty(); }));
    }
    // Someone follows the program file (`tail -f`): that is no run of it.
    int tail = 0;
    if (c.next == Next::kAfterTheEnd) {
        StartOptions start;
        start.workDir = game.c_str();
        start.searchPath = true;
        start.detached = true;
        tail = StartProcess("tail", {"-f", std::string(c.offered) + "_0.exe"}, start);
        ASSERT_GT(tail, 0);
        m_started.push_back(tail);
    }

    const int next = StartPlay(game, {});
    ASSERT_GT(next, 0);
    const bool runsAgain = cutOff || fails;
    if (c.next == Next::kAtOnce && !cutOff) {
        EXPECT_TRUE(logSays("still runs: waiting for it\n")) << Log();
    }
    if (runsAgain) {
        // While the program runs again, the launcher's window says why.
        const std::string again = cutOff ? "start\nstart\n" : "start\nend\nstart\n";
        ASSERT_TRUE(WaitFor([&] { return Read("run.log") == again; })) << Log();
        const WindowPlace main = WaitWindow(next, "Vesk Auto-patching");
        ASSERT_FALSE(main.id.empty());
        bool shown = false;
        WaitFor([&] {
            shown = StatusReads(main, {"The outcome of the last patch run is not known: patching", "again"}, "not-known");
            return shown || Read("run.log") != again;
        });
        EXPECT_TRUE(shown) << "the status line did not say why the patch runs again (lowest contrast of a line "
                           << m_worstContrast << ":1)\n" << Log();
    }
    EXPECT_TRUE(logSays(runsAgain ? "Auto-patching Completed\n" : "No update patch available!\n")) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("was run by an earlier launcher"), std::string::npos) << log;
    // A program that has ended is settled at once, whatever it left running.
    if (c.next == Next::kAfterTheEnd) {
        EXPECT_EQ(log.find("still runs"), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("the outcome of that run is not known") != std::string::npos, runsAgain) << log;
    EXPECT_EQ(log.find("offered again") != std::string::npos, runsAgain) << log;
    EXPECT_EQ(Read("run.log"), cutOff ? "start\nstart\nend\n" : fails ? "start\nend\nstart\nend\n" : "start\nend\n") << log;
    // What the program said is kept whole in the log: that of the launcher that saw it end, even
    // when that one started while an earlier launcher's program still wrote into the log, and
    // that of a launcher started once the program had ended while nothing watched it.
    {
        size_t at = 0;
        for (int line = 1; line <= 200 && at != std::string::npos; ++line) {
            const size_t found = log.find("patch line " + std::to_string(line) + "\n", at);
            EXPECT_NE(found, std::string::npos) << "the program's line " << line << " is not in the log:\n" << log;
            at = found;
        }
    }
    EXPECT_EQ(Version(), c.offered) << log;
    // Only the second launcher is left in the folder, and it holds no ended child.
    EXPECT_TRUE(WaitFor([&] { return LauncherProcessesIn(game) == std::vector<int>{next}; }))
        << LauncherProcessesIn(game).size() << " launcher processes in the folder";
    EXPECT_EQ(ZombiesUnder(next), 0);
    ::kill(next, SIGKILL);
    WaitProcess(next, 90000);
    for (int daemon : ProcessesNamedIn(game, "sleep")) ::kill(daemon, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Kills, LauncherKilledRoad, ::testing::ValuesIn(kKilledRuns),
                         [](const ::testing::TestParamInfo<KilledRun>& run) { return std::string(run.param.name); });

}  // namespace
