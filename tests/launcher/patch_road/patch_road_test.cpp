// The launcher `play` as a player meets it: started in a game folder made by mkgame (default
// settings, but for the patch server's address), on an X display of the test's own, against a
// local patch server. Each road waits for what the launcher shows (its windows, its log lines,
// its requests), and keeps pictures of the screen in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "tests/launcher/http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"
#include "tools/mkgame/game_folder.h"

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
        mkgame::GameFolderOptions options;
        options.samples = false;
        options.webPort = m_server.Port();
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(m_game, options, &error)) << error;
        // The publisher's patch server is this test's; the folder's links and server list point
        // at the same server.
        WritePrivateProfileString("Net", "patch", m_server.Url("/p/").c_str(), (m_game + "/patch.ini").c_str());
        // An installation carries patch.txt, without which the launcher downloads no patch.
        std::ofstream(m_game + "/patch.txt") << "";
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
        m_x.reset();
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    bool Ready() const { return OnPath("xvfb-run") && OnPath("xdotool") && OnPath("xwininfo") && OnPath("import"); }

    int StartPlay() {
        StartOptions start;
        start.workDir = m_game.c_str();
        XClientEnvironment inX(m_x->name);
        const int pid = StartProcess(PLAY_PATH, {}, start);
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

    std::string Read(const std::string& name) {
        std::ifstream in(m_game + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Log() { return Read("log.txt"); }
    bool WaitLog(const std::string& line) {
        for (int t = 0; t < 90000; t += 100) {
            if (Log().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    std::string Version() {
        char out[64];
        GetPrivateProfileString("Net", "DatVersion", "", out, sizeof out, (m_game + "/patch.ini").c_str());
        return out;
    }

    // A picture of the whole screen, kept in the build folder under the test's name.
    std::unique_ptr<WBitmap> Screen(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = std::string(TOVARIN_BUILD_DIR) + "/launcher-patch-road";
        std::filesystem::create_directories(folder);
        const std::string picture = folder + "/" + test->name() + "-" + name + ".png";
        std::system(("DISPLAY=" + m_x->name + " import -window root " + picture + " >/dev/null 2>&1").c_str());
        std::ifstream in(picture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto screen = std::make_unique<WBitmap>();
        screen->Load(bytes.data(), bytes.size());
        return screen;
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
    // The OK button of a message box's window; the Quit button of the launcher's.
    void ClickOk(const WindowPlace& box) { Click(box.x + 177 + 31, box.y + 176 + 12, "ok"); }
    void ClickQuit(const WindowPlace& main) { Click(main.x + 3 + 407 + 40, main.y + 3 + 517 + 20, "quit"); }

    // The patch program the version page of 1.0.0.1 offers as 1.0.0.2.
    void OfferPatch(const std::string& program) {
        m_server.Set("/files/1.0.0.2.exe", program);
        m_server.Set("/p/1/1.0.0.1.html", "[1.0.0.2]\r\nHTTP " + m_server.Url("/files/1.0.0.2.exe") + "\r\n");
        m_server.Set("/p/1/1.0.0.2.html", "END\r\n");
    }

    test_support::TempDir m_dir;
    std::string m_game = m_dir / "game";
    TestHttpServer m_server;
    std::unique_ptr<XScreen> m_x;
    std::vector<int> m_started;
};

// A second launcher in the folder shows its refusal and quits at its OK: it fetches nothing and
// writes nothing while the first one, done with its check, waits for the player.
TEST_F(LauncherPatchRoad, SecondLauncherOnlyRefuses) {
    if (!Ready()) GTEST_SKIP() << "needs xvfb-run, xdotool, xwininfo and ImageMagick's import";
    ASSERT_FALSE(m_x->name.empty());
    m_server.Set("/p/1/1.0.0.1.html", "END\r\n");
    const int first = StartPlay();
    ASSERT_GT(first, 0);
    const WindowPlace main = WaitWindow(first, "Vesk Auto-patching");
    ASSERT_FALSE(main.id.empty());
    ASSERT_TRUE(WaitLog("No update patch available!\n")) << Log();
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

    OfferPatch("#!/bin/sh\necho ran >> patched.txt\nexit 0\n");
    pid = StartPlay();
    ASSERT_GT(pid, 0);
    box = WaitWindow(pid, "Notice");
    ASSERT_FALSE(box.id.empty()) << Log();
    Screen("applied");
    EXPECT_EQ(Read("patched.txt"), "ran\nran\n");
    EXPECT_EQ(Version(), "1.0.0.2");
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

}  // namespace
