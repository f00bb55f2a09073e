// The real client in a window of an X server that goes away under it: killed or ended while the
// server list shows, while the player is in the game, and while the client is quitting. Each
// time the client must end (within moments on a quiet machine), by a plain exit (no abort, no crash report),
// saying on stderr that it lost its display, and with the files a normal quit leaves.
//
// And the client that cannot be seen or is asked to end (EndRequestRoad): started where no
// display can be opened it says so and ends at once; SIGTERM, SIGINT and SIGHUP end it on the
// server list, behind a start-up box and in the game, with what a normal quit keeps.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "platform/engine/display_lost.h"
#include "platform/win32/profile.h"
#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/x_screen.h"
#include "tests/support/scoped_env.h"
#include "tests/support/place_program.h"

// Last: Xlib's macros would stand in the way of the headers above.
#include "tests/support/window_close.h"

namespace {

using Clock = std::chrono::steady_clock;

// An X server of the test's own that the test can stop and kill: Xvfb started directly, on a
// display number it picks itself (and, as XScreen's, one that never resets between clients).
class OwnXServer {
public:
    explicit OwnXServer(const std::string& dir) {
        const std::string numberFile = dir + "/x-number";
        std::filesystem::remove(numberFile);
        StartOptions start;
        start.searchPath = true;
        m_pid = StartProcess("sh", {"-c", "exec Xvfb -displayfd 1 -screen 0 1024x768x24 -ac -noreset -nolisten tcp >'" + numberFile + "' 2>/dev/null"}, start);
        for (int waited = 0; m_pid > 0 && waited < 20000; waited += 50) {
            const std::string number = ReadText(numberFile);
            if (!number.empty() && number.back() == '\n') {
                m_number = number.substr(0, number.size() - 1);
                name = ":" + m_number;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~OwnXServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGCONT);
            Kill(SIGKILL);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    void Stop() { ::kill(m_pid, SIGSTOP); }
    // Ends the server with `signal` and waits for it; a killed server leaves its lock and socket
    // behind, which go with it.
    void Kill(int signal) {
        if (m_pid <= 0) return;
        ::kill(m_pid, signal);
        int code = 0;
        if (WaitProcess(m_pid, 10000, &code) != WaitResult::Exited) {
            EndProcess(m_pid);
            WaitProcess(m_pid, 5000, &code);
        }
        const std::string lock = "/tmp/.X" + m_number + "-lock";
        if (std::atoi(ReadText(lock).c_str()) == m_pid) {
            std::filesystem::remove(lock);
            std::filesystem::remove("/tmp/.X11-unix/X" + m_number);
        }
        m_pid = -1;
    }

    std::string name;  // ":N", empty when the server did not start

private:
    int m_pid = -1;
    std::string m_number;
};

class DisplayLostRoad : public PlayerRoad {
protected:
    // A game folder for a server on `port` with the client in it, and a record.txt left by an
    // earlier run (a normal quit deletes it).
    void MakeGame(int port) {
        mkgame::GameFolderOptions options;
        options.port = port;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(m_game.Path(), options, &error)) << error;
        ASSERT_TRUE(test_support::PlaceProgram(TOVARIN_BUILD_DIR "/client/tovarin", m_game.Path() + "/tovarin"));
        m_game.Write("record.txt", "an earlier run\n");
    }

    // Starts the client in a window on `display` with the input script; its stdout goes to
    // client.out, its stderr to client.err in the game folder.
    int StartClient(const std::string& display, const std::string& script) {
        m_game.Write("input.txt", script);
        std::filesystem::remove(m_game.Path() + "/client.err");
        test_support::ScopedEnv input("TOVARIN_INPUT_SCRIPT", m_game.Path() + "/input.txt");
        XClientEnvironment x(display);
        StartOptions start;
        start.workDir = m_game.Path().c_str();
        start.searchPath = true;
        return StartProcess("sh", {"-c", "exec ./tovarin ran >client.out 2>client.err"}, start);
    }

    bool WaitForGameFile(const std::string& name, int ms) { return WaitForFile(m_game.Path() + "/" + name, ms); }

    // Waits for the client `pid` to write `name` in the game folder, as long as it runs: a busy
    // machine may take minutes to start a sanitised client, and a client that ended without it
    // is not waited for. A client that did not write it in four minutes is ended; false then.
    bool WaitForClientFile(int pid, const std::string& name) {
        for (int t = 0; t < 240000; t += 50) {
            if (m_game.Exists(name)) return true;
            if (WaitProcess(pid, 50) == WaitResult::Exited) return m_game.Exists(name);
        }
        EndProcess(pid);
        WaitProcess(pid, 5000);
        return false;
    }

    // Starts the client on `display`, takes it into the game on `server` and plays `then` there;
    // the client's pid once it is in, else -1 with the test failed and the client ended.
    int StartInTheGame(const std::string& display, const ScriptedServer& server, const std::string& then) {
        const int pid = StartClient(display, EnterTheGame(server.LogPath()) + then + "p10 shot " + m_game.Path() + "/in.png\n");
        if (pid <= 0) {
            ADD_FAILURE() << "the client did not start";
            return -1;
        }
        if (!WaitForGameFile("in.png", 120000)) {
            EndProcess(pid);
            WaitProcess(pid, 5000);
            ADD_FAILURE() << "the client did not enter the game; server log:\n" << server.Log();
            return -1;
        }
        return pid;
    }

    // Waits for the client to end once its display went (a client still
    // running then is ended and fails the test), and checks that it ended as a lost display
    // ends it.
    void ExpectGoneAsALostDisplayEnds(int pid, const std::string& display) {
        const auto lost = Clock::now();
        int code = -100;
        // The client ends within moments on a quiet machine; the wait is long so that a busy one
        // (a sanitized build beside many others) does not fail it: what matters is that it ends
        // rather than spin or hang on the dead connection.
        if (WaitProcess(pid, 60000, &code) != WaitResult::Exited) {
            EndProcess(pid);
            WaitProcess(pid, 5000, &code);
            ADD_FAILURE() << "the client still ran 60 s after its display went; stderr:\n" << m_game.Read("client.err");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - lost).count();
        const std::string err = m_game.Read("client.err");
        EXPECT_EQ(code, kDisplayLostExitCode) << "after " << seconds << " s; stderr:\n" << err;
        EXPECT_NE(err.find("lost the display " + display + " "), std::string::npos) << err;
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        // No crash was reported, and record.txt went as at a normal quit.
        for (const auto& entry : std::filesystem::directory_iterator(m_game.Path()))
            EXPECT_NE(entry.path().extension(), ".cab") << entry.path();
        EXPECT_FALSE(m_game.Exists("record.txt"));
    }
};

}  // namespace

// On the server list page, the X server killed (or ended) under the client, several times: each
// trial is a test of its own, so that they run side by side.
class DisplayLostTrial : public DisplayLostRoad, public ::testing::WithParamInterface<int> {};

TEST_P(DisplayLostTrial, TheClientOnTheServerListEndsWhenItsXServerIsKilled) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    const int signal = GetParam();
    SCOPED_TRACE("signal " + std::to_string(signal));
    MakeGame(1);
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    const int pid = StartClient(x.name, "p3 shot " + m_game.Path() + "/up.png\n");
    ASSERT_GT(pid, 0);
    if (!WaitForClientFile(pid, "up.png")) FAIL() << "the server list did not come up; stderr:\n" << m_game.Read("client.err");
    x.Kill(signal);
    ExpectGoneAsALostDisplayEnds(pid, x.name);
}

INSTANTIATE_TEST_SUITE_P(Signals, DisplayLostTrial, ::testing::Values(SIGKILL, SIGKILL, SIGTERM, SIGKILL, SIGKILL));

// In the game: the client ends and keeps the chat channel, as leaving through the quit window
// keeps it.
TEST_F(DisplayLostRoad, APlayerInTheGameKeepsTheChatChannelWhenTheDisplayGoes) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ScriptedServer server(RunningTestName(), m_scenario, {"--timeout", "170"});
    ASSERT_GT(server.Port(), 0);
    MakeGame(server.Port());
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    const int pid = StartInTheGame(x.name, server, "");
    if (pid <= 0) return;
    EXPECT_EQ(m_game.Read("kv.ini").find("channelsetting"), std::string::npos);
    x.Kill(SIGKILL);
    ExpectGoneAsALostDisplayEnds(pid, x.name);
    const std::string settings = m_game.Read("kv.ini");
    const size_t section = settings.find("[channelsetting]");
    ASSERT_NE(section, std::string::npos) << settings;
    EXPECT_NE(settings.find("channelsetting=", section), std::string::npos) << settings;
}

// The player quits while the display is going (a desktop session logging out): the X server
// stops answering, the client leaves its loop and starts its shutdown, then the server dies.
TEST_F(DisplayLostRoad, AClientQuittingAsItsDisplayGoesStillEnds) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    MakeGame(1);
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    const std::string go = m_game.Path() + "/go";
    const int pid = StartClient(x.name, "p3 shot " + m_game.Path() + "/up.png\n+0 until " + go + " quit\n+0 quit\n");
    ASSERT_GT(pid, 0);
    if (!WaitForClientFile(pid, "up.png")) FAIL() << "the server list did not come up; stderr:\n" << m_game.Read("client.err");
    x.Stop();
    m_game.Write("go", "quit\n");
    // The shutdown's first step deletes record.txt: from there on the client is quitting.
    for (int waited = 0; waited < 60000 && m_game.Exists("record.txt"); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(m_game.Exists("record.txt")) << "the client did not start quitting";
    x.Kill(SIGKILL);
    ExpectGoneAsALostDisplayEnds(pid, x.name);
}

namespace {

class EndRequestRoad : public DisplayLostRoad {
protected:
    // Waits for the client to end after a request to end (a client still running after a long
    // wait is ended and fails the test); its exit code, -100 when it had to be ended.
    int WaitEnded(int pid, const char* after) {
        const auto asked = Clock::now();
        int code = -100;
        if (WaitProcess(pid, 120000, &code) != WaitResult::Exited) {
            EndProcess(pid);
            WaitProcess(pid, 5000, &code);
            ADD_FAILURE() << "the client still ran 120 s after " << after << "; stderr:\n" << m_game.Read("client.err");
            return -100;
        }
        std::printf("the client ended %.2f s after %s\n", std::chrono::duration<double>(Clock::now() - asked).count(), after);
        EXPECT_EQ(m_game.Read("client.err").find("Sanitizer"), std::string::npos) << m_game.Read("client.err");
        return code;
    }
};

}  // namespace

// Where no display can be opened (an X display nobody listens on, with SDL left to choose its
// driver or asked for X11, or no display named at all) the client says so on standard error and
// in its logs and ends with exit code 1 at once, before it writes a setting: it never runs
// unseen. Started as a player starts it (no arguments, to hand over to the launcher) it says so
// itself before it ends, and starts no launcher, which could not show itself either and would
// say so only once the shell had taken the terminal back.
TEST_F(EndRequestRoad, WithoutADisplayTheClientSaysSoAndEnds) {
    MakeGame(1);
    ASSERT_TRUE(test_support::PlaceProgram(TOVARIN_BUILD_DIR "/launcher/play", m_game.Path() + "/play"));
    WritePrivateProfileString("LOGIN", "WriteLog", "1", (m_game.Path() + "/kv.ini").c_str());
    // A player's folder: without arguments the client hands over.
    WritePrivateProfileString("LOGIN", "NoUpdate", "0", (m_game.Path() + "/kv.ini").c_str());
    const std::string settings = m_game.Read("kv.ini");
    const std::string unused = UnusedDisplay();
    for (const NoDisplayCase& c : kNoDisplayCases)
        for (const char* command : {"exec ./tovarin ran 2>client.err", "exec ./tovarin 2>client.err"}) {
            SCOPED_TRACE(std::string(c.what) + ": " + command);
            for (const char* name : {"client.err", "kverror.txt", "log.txt"}) std::filesystem::remove(m_game.Path() + "/" + name);
            int pid = -1;
            {
                NoDisplayEnvironment without(c.named ? unused : "", c.driver);
                StartOptions start;
                start.workDir = m_game.Path().c_str();
                start.searchPath = true;
                pid = StartProcess("sh", {"-c", command}, start);
            }
            ASSERT_GT(pid, 0);
            EXPECT_EQ(WaitEnded(pid, "its start"), 1);
            const std::string line = c.named ? "cannot open the display " + unused + " (" : "cannot open the display: none is named";
            const std::string said = m_game.Read("client.err");
            EXPECT_NE(said.find("tovarin: " + line), std::string::npos) << said;
            EXPECT_NE(m_game.Read("log.txt").find(line), std::string::npos) << m_game.Read("log.txt");
            EXPECT_NE(m_game.Read("kverror.txt").find(line), std::string::npos) << m_game.Read("kverror.txt");
            EXPECT_EQ(m_game.Read("kv.ini"), settings);
            EXPECT_EQ(("\n" + said).find("\nplay: "), std::string::npos) << said;
        }
}

// On the server list each request to end (SIGTERM, SIGINT, SIGHUP) ends the client as its own
// quit does: exit code 0, record.txt gone.
TEST_F(EndRequestRoad, TheClientOnTheServerListEndsOnARequestToEnd) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    MakeGame(1);
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        m_game.Write("record.txt", "an earlier run\n");
        std::filesystem::remove(m_game.Path() + "/up.png");
        const int pid = StartClient(x.name, "p3 shot " + m_game.Path() + "/up.png\n");
        ASSERT_GT(pid, 0);
        if (!WaitForClientFile(pid, "up.png")) FAIL() << "the server list did not come up; stderr:\n" << m_game.Read("client.err");
        ::kill(pid, signal);
        EXPECT_EQ(WaitEnded(pid, "the signal"), 0);
        EXPECT_FALSE(m_game.Exists("record.txt"));
    }
}

// A start-up message box (the data check's, menu/quit.dat gone) stands open: SIGTERM closes it
// and the client ends within moments, as a desktop's logout or a service stop waits for: start-up
// stops there rather than make its window and pages first (which took seconds on a busy machine).
TEST_F(EndRequestRoad, AStartUpBoxGivesWayToARequestToEnd) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    MakeGame(1);
    WritePrivateProfileString("LOGIN", "WriteLog", "1", (m_game.Path() + "/kv.ini").c_str());
    const std::string settings = m_game.Read("kv.ini");
    std::filesystem::remove(m_game.Path() + "/menu/quit.dat");
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    const int pid = StartClient(x.name, "");
    ASSERT_GT(pid, 0);
    // The box is the only window the client shows before its own.
    bool shown = false;
    for (int waited = 0; waited < 60000 && !shown; waited += 100) {
        shown = !FirstLine("DISPLAY=" + x.name + " xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null").empty();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(shown) << "no box showed; stderr:\n" << m_game.Read("client.err");
    ::kill(pid, SIGTERM);
    // How long the rest takes is told (a busy machine stretches it); that start-up went no
    // further than the box is what the log shows.
    EXPECT_EQ(WaitEnded(pid, "SIGTERM"), 0);
    const std::string log = m_game.Read("log.txt");
    // Start-up made nothing after the box: the main window's step never began.
    EXPECT_NE(log.find("asked to end during start-up"), std::string::npos) << log;
    EXPECT_EQ(log.find("new main object"), std::string::npos) << log;
    EXPECT_NE(m_game.Read("client.err").find("message box: closed by a request to end"), std::string::npos)
        << m_game.Read("client.err");
    EXPECT_EQ(m_game.Read("kv.ini"), settings);
    EXPECT_FALSE(m_game.Exists("record.txt"));
}

// In the game, with the quit window open (the window's close opened it): SIGTERM ends the client
// at once, and the chat channel is kept, as leaving through the quit window keeps it.
TEST_F(EndRequestRoad, APlayerInTheGameKeepsTheChatChannelWhenAskedToEnd) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ScriptedServer server(RunningTestName(), m_scenario, {"--timeout", "170"});
    ASSERT_GT(server.Port(), 0);
    MakeGame(server.Port());
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    const int pid = StartInTheGame(x.name, server, "p10 close\n");
    if (pid <= 0) return;
    EXPECT_EQ(m_game.Read("kv.ini").find("channelsetting"), std::string::npos);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitEnded(pid, "SIGTERM"), 0);
    EXPECT_FALSE(m_game.Exists("record.txt"));
    const std::string settings = m_game.Read("kv.ini");
    const size_t section = settings.find("[channelsetting]");
    ASSERT_NE(section, std::string::npos) << settings;
    EXPECT_NE(settings.find("channelsetting=", section), std::string::npos) << settings;
}

// One close of the game's window by the window system (WM_DELETE_WINDOW, as a window manager
// sends it) is one close: the client takes it once and opens its quit window, and goes on
// running. (The engine's message trace shows what reached the client.)
TEST_F(EndRequestRoad, OneCloseOfTheGamesWindowOpensTheQuitWindowOnce) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    ScriptedServer server(RunningTestName(), m_scenario, {"--timeout", "170"});
    ASSERT_GT(server.Port(), 0);
    MakeGame(server.Port());
    OwnXServer x(m_game.Path());
    ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
    test_support::ScopedEnv trace("TOVARIN_TRACE_MESSAGES", "1");
    const int pid = StartInTheGame(x.name, server, "");
    if (pid <= 0) return;
    auto waitUntil = [](const std::function<bool()>& done, int ms) {
        for (int waited = 0; waited < ms; waited += 100) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return done();
    };
    const std::string xdo = "DISPLAY=" + x.name + " xdotool ";
    std::string id;
    if (FILE* search = popen((xdo + "search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null").c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, search)) id = std::to_string(std::strtoul(line, nullptr, 10));
        pclose(search);
    }
    ASSERT_FALSE(id.empty() || id == "0");
    ASSERT_TRUE(CloseAsAWindowManagerDoes(x.name, std::stoul(id)));
    const std::string close = "msg 0x0010 ";
    ASSERT_TRUE(WaitForGameFile("client.out", 1000));
    ASSERT_TRUE(waitUntil([&] { return m_game.Read("client.out").find(close) != std::string::npos; }, 60000));
    // A move of the pointer over the window comes after everything the close brought.
    std::system((xdo + "mousemove --window " + id + " 123 45 mousemove --window " + id + " 400 300 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(waitUntil([&] {
        const std::string out = m_game.Read("client.out");
        return out.find("msg 0x0200 ", out.find(close)) != std::string::npos;
    }, 60000)) << m_game.Read("client.out").substr(m_game.Read("client.out").find(close));
    std::string out = m_game.Read("client.out");
    int closes = 0;
    for (size_t at = out.find(close); at != std::string::npos; at = out.find(close, at + 1)) ++closes;
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(WaitProcess(pid, 0), WaitResult::TimedOut) << "one close ended the client";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitEnded(pid, "SIGTERM"), 0);
}
