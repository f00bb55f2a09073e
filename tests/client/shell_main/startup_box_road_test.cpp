// The client's start-up messages as a player started from a desktop sees them: the real program
// in a scratch game folder on an X server of the test's own (Xvfb), its message box found by its
// title, its text read off a picture of the screen, and closed with a key or a click; and the
// same start without a display, where the messages go to standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/message_box.h"
#include "platform/win32/process.h"
#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/shell_test_support.h"
#include "tests/client/shell_main/x_screen.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/language_text.h"
#include "tests/support/place_program.h"

namespace {

using namespace std::chrono_literals;

std::string Line(int n) { return mkgame::LanguageLines().at(size_t(n)); }

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class StartupBoxRoad : public ::testing::Test {
protected:
    // The client's and the launcher's locks lie in a runtime folder of the test's own, apart
    // from those of the tests running beside it.
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1); }
    void TearDown() override {
        for (int pid : {m_pid, m_launcher})
            if (pid > 0 && WaitProcess(pid, 0) == WaitResult::TimedOut) {
                EndProcess(pid);
                WaitProcess(pid, 5000);
            }
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    // A whole game folder as mkgame writes it, with progress logging on.
    void MakeGame() {
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(m_game.Path(), options, &error)) << error;
        std::string kv = m_game.Read("kv.ini");
        kv.insert(kv.find("[LOGIN]\r\n") + 9, "WriteLog=1\r\n");
        m_game.Write("kv.ini", kv);
    }

    // Starts the client program (copied into the game folder) with "ran", its standard error
    // going to stderr.txt of the folder; it ends by itself after `frames` turns of its loop
    // (turns, not time: a slow machine takes longer over them).
    void StartClient(int frames) {
        ASSERT_TRUE(test_support::PlaceProgram(TOVARIN_BUILD_DIR "/client/tovarin", m_game.Path() + "/tovarin"));
        ::setenv("TOVARIN_MAX_FRAMES", std::to_string(frames).c_str(), 1);
        StartOptions start;
        start.workDir = m_game.Path().c_str();
        start.searchPath = true;
        m_pid = StartProcess("sh", {"-c", "exec ./tovarin ran 2>stderr.txt"}, start);
        ::unsetenv("TOVARIN_MAX_FRAMES");
        ASSERT_GT(m_pid, 0);
    }
    int WaitClient() {
        int code = -100;
        if (WaitProcess(m_pid, uint32_t(m_time.MsLeft()), &code) != WaitResult::Exited) {
            ADD_FAILURE() << "the client did not end within the test's time";
            EndProcess(m_pid);
            WaitProcess(m_pid, 5000, &code);
        }
        m_pid = -1;
        return code;
    }

    // What the client left when the window looked for did not show: how it ended (when it did),
    // its standard error and its log.
    std::string WhyNoWindow() {
        int code = -100;
        std::string how = "the client still runs";
        if (m_pid > 0 && WaitProcess(m_pid, 0, &code) == WaitResult::Exited) {
            how = "the client ended with " + std::to_string(code);
            m_pid = -1;
        }
        return how + "; its standard error:\n" + m_game.Read("stderr.txt") + "its log:\n" + m_game.Read("log.txt");
    }

    // The client's window that `pick` chooses (by its title and size), once it shows; 0 when the
    // client ended or the test's time ran out first.
    unsigned long WaitWindow(const std::string& display, const std::function<bool(const std::string& title, const Geometry&)>& pick,
                             Geometry* geometry) {
        const std::string x = "DISPLAY=" + display + " ";
        while (!m_time.Up()) {
            const std::string ids =
                FirstLine(x + "xdotool search --onlyvisible --pid " + std::to_string(m_pid) + " 2>/dev/null | tr '\\n' ' '");
            for (size_t at = 0; at < ids.size();) {
                const size_t end = ids.find(' ', at);
                const std::string id = ids.substr(at, end - at);
                at = end == std::string::npos ? ids.size() : end + 1;
                if (id.empty()) continue;
                const std::string title = FirstLine(x + "xdotool getwindowname " + id + " 2>/dev/null");
                Geometry g;
                if (WindowGeometry(display, id, &g.x, &g.y, &g.width, &g.height) && pick(title, g)) {
                    *geometry = g;
                    return std::stoul(id);
                }
            }
            if (WaitProcess(m_pid, 0) != WaitResult::TimedOut) return 0;
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }

    // Waits until a picture of the screen shows, where the box stands, the box with exactly this
    // text (as the engine draws it), within the test's time; the last picture stays in the build
    // folder.
    bool ScreenShowsBox(const std::string& display, const Geometry& at, const std::string& text, const std::string& name) {
        const WMessageBoxLayout layout = LayoutMessageBox(text.c_str());
        WCanvas expected;
        PaintMessageBox(expected, layout, false);
        if (at.width != layout.width || at.height != layout.height) {
            ADD_FAILURE() << "the box is " << at.width << " x " << at.height << ", its text needs " << layout.width
                          << " x " << layout.height;
            return false;
        }
        const std::string picture = std::string(TOVARIN_BUILD_DIR) + "/" + name + ".png";
        int differ = 0;
        do {
            std::system(("DISPLAY=" + display + " import -window root " + picture + " >/dev/null 2>&1").c_str());
            const ScreenShot screen(picture);
            differ = 0;
            for (int y = 0; y < layout.height; ++y)
                for (int x = 0; x < layout.width; ++x) differ += screen.At(at.x + x, at.y + y) != expected.GetPixel(x, y);
            if (differ == 0) return true;
            std::this_thread::sleep_for(200ms);
        } while (!m_time.Up());
        ADD_FAILURE() << differ << " pixels of the box differ from its text's picture (see " << picture << ")";
        return false;
    }

    void Run(const std::string& display, const std::string& command) {
        std::system(("DISPLAY=" + display + " " + command + " >/dev/null 2>&1").c_str());
    }

    RoadTime m_time;
    ScratchFolder m_runtime;
    ScratchFolder m_game;
    int m_pid = -1;
    int m_launcher = -1;  // a stand-in launcher
};

bool IsTitled(const std::string& title, const std::string& wanted) { return title == wanted; }

// The data check fails (menu\quit.dat is gone): the box with line 381 under the caption of line
// 379 stands alone before any window of the game; start-up waits for it and, once Enter closed
// it, goes on to the game's window and its frames.
TEST_F(StartupBoxRoad, DataCheckBoxWaitsForThePlayerThenStartUpGoesOn) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(m_game.Path() + "/x", false, "1024x768", m_time.MsLeft());
    ASSERT_FALSE(screen.name.empty()) << screen.Errors();
    MakeGame();
    std::filesystem::remove(m_game.Path() + "/menu/quit.dat");
    {
        XClientEnvironment inX(screen.name);
        StartClient(30);
    }
    Geometry box;
    const unsigned long id = WaitWindow(screen.name, [](const std::string& t, const Geometry&) { return IsTitled(t, Line(379)); }, &box);
    ASSERT_NE(id, 0u) << WhyNoWindow();
    EXPECT_TRUE(ScreenShowsBox(screen.name, box, Line(381), "startup_box_data_check"));
    // The box holds start-up: the launcher update check comes only after it.
    const std::string logWhileOpen = m_game.Read("log.txt");
    EXPECT_NE(logWhileOpen.find("[" + Line(379) + "] " + Line(381)), std::string::npos) << logWhileOpen;
    EXPECT_EQ(logWhileOpen.find("check update for play.exe"), std::string::npos);
    Run(screen.name, "xdotool windowfocus " + std::to_string(id) + " key Return");
    EXPECT_EQ(WaitClient(), 0);
    const std::string log = m_game.Read("log.txt");
    const size_t message = log.find(Line(381));
    const size_t window = log.find("CreateMainWindow succeed !");
    EXPECT_NE(window, std::string::npos) << log;
    EXPECT_LT(message, window);
    EXPECT_NE(log.find("in Idle"), std::string::npos);
    EXPECT_NE(m_game.Read("stderr.txt").find("[" + Line(379) + "] " + Line(381)), std::string::npos);
}

// In a folder that holds only the settings and the language table, both the data check's box
// and, once the window is made, the word list's box show, each under the start-up boxes' caption;
// a click on OK closes the first, Esc the second, and the client quits.
TEST_F(StartupBoxRoad, WordListBoxOverTheWindowAndTheClientQuits) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(m_game.Path() + "/x", false, "1024x768", m_time.MsLeft());
    ASSERT_FALSE(screen.name.empty()) << screen.Errors();
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=1\r\nWriteLog=1\r\n");
    m_game.Write("LanguageData.dat", mkgame::LanguageFile());
    {
        XClientEnvironment inX(screen.name);
        StartClient(100000);
    }
    Geometry box;
    unsigned long id = WaitWindow(screen.name, [](const std::string& t, const Geometry&) { return IsTitled(t, Line(379)); }, &box);
    ASSERT_NE(id, 0u) << WhyNoWindow();
    EXPECT_TRUE(ScreenShowsBox(screen.name, box, Line(381), "startup_box_first"));
    const WMessageBoxLayout layout = LayoutMessageBox(Line(381).c_str());
    Run(screen.name, "xdotool mousemove " + std::to_string(box.x + layout.buttonX + layout.buttonW / 2) + " " +
                         std::to_string(box.y + layout.buttonY + layout.buttonH / 2) + " click 1");

    Geometry wordBox;
    id = WaitWindow(screen.name,
                    [&](const std::string& t, const Geometry& g) {
                        return IsTitled(t, Line(379)) && !(g.width == 800 && g.height == 600) &&
                               (g.width != box.width || g.height != box.height);
                    },
                    &wordBox);
    ASSERT_NE(id, 0u) << WhyNoWindow();
    EXPECT_TRUE(ScreenShowsBox(screen.name, wordBox, Line(387), "startup_box_word_list"));
    int mainX = 0, mainY = 0;
    EXPECT_TRUE(FindClientWindow(screen.name, &mainX, &mainY));  // the game's window stands behind it
    Run(screen.name, "xdotool windowfocus " + std::to_string(id) + " key Escape");
    EXPECT_EQ(WaitClient(), 0);
    const std::string err = m_game.Read("stderr.txt");
    EXPECT_NE(err.find("[" + Line(379) + "] " + Line(387)), std::string::npos) << err;
}

// A launcher update is pending while the launcher of this folder runs (the one way a copy already
// running stops this start): the launcher is ended, the box with line 384 shows, and after the
// click on its OK the client ends with exit code 0, without a window of the game.
TEST_F(StartupBoxRoad, RunningLauncherIsEndedAndTheClientEndsAfterTheBox) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(m_game.Path() + "/x", false, "1024x768", m_time.MsLeft());
    ASSERT_FALSE(screen.name.empty()) << screen.Errors();
    MakeGame();
    std::filesystem::copy_file("/bin/sleep", m_game.Path() + "/play", std::filesystem::copy_options::overwrite_existing);
    ::chmod((m_game.Path() + "/play").c_str(), 0755);
    StartOptions start;
    start.workDir = m_game.Path().c_str();
    const int launcher = m_launcher = StartProcess((m_game.Path() + "/play").c_str(), {"300"}, start);
    ASSERT_GT(launcher, 0);
    // The client looks for it as the system lists it.
    auto listed = [&] {
        for (const ProcessEntry& p : ListProcesses())
            if (p.pid == launcher && p.exeName == "play") return true;
        return false;
    };
    while (!listed() && !m_time.Up()) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(listed()) << "the stand-in launcher never showed as play";
    m_game.Write("play.tmp", "updated launcher");
    {
        XClientEnvironment inX(screen.name);
        StartClient(100000);
    }
    Geometry box;
    const unsigned long id = WaitWindow(screen.name, [](const std::string& t, const Geometry&) { return IsTitled(t, Line(379)); }, &box);
    ASSERT_NE(id, 0u) << WhyNoWindow();
    EXPECT_TRUE(ScreenShowsBox(screen.name, box, Line(384), "startup_box_launcher_ended"));
    if (WaitProcess(launcher, uint32_t(m_time.MsLeft())) == WaitResult::Exited)
        m_launcher = -1;
    else
        ADD_FAILURE() << "the launcher still runs";
    const WMessageBoxLayout layout = LayoutMessageBox(Line(384).c_str());
    Run(screen.name, "xdotool mousemove " + std::to_string(box.x + layout.buttonX + 5) + " " +
                         std::to_string(box.y + layout.buttonY + 5) + " click 1");
    EXPECT_EQ(WaitClient(), 0);
    int mainX = 0, mainY = 0;
    EXPECT_FALSE(FindClientWindow(screen.name, &mainX, &mainY));
    EXPECT_EQ(m_game.Read("play.tmp"), "updated launcher");  // copied at the next start
}

// Without a display the same start shows no box and waits for nobody: the messages go to
// standard error, and start-up goes on.
TEST_F(StartupBoxRoad, WithoutADisplayTheMessagesGoToStandardError) {
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=1\r\n");
    m_game.Write("LanguageData.dat", mkgame::LanguageFile());
    StartClient(100000);
    EXPECT_EQ(WaitClient(), 0);
    const std::string err = m_game.Read("stderr.txt");
    EXPECT_NE(err.find("[" + Line(379) + "] " + Line(381) + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[" + Line(379) + "] " + Line(387) + "\n"), std::string::npos) << err;
}

}  // namespace
