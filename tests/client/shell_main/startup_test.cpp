// The run-or-hand-over decision, the login mode, the launcher's self-update and whole runs of
// the client program in a scratch game folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/actor/state_icons.h"
#include "client/shell/settings.h"
#include "client/shell/startup.h"
#include "client/ui/emote_icons.h"
#include "platform/win32/named_mutex.h"
#include "platform/win32/process.h"
#include "tests/client/shell_main/shell_test_support.h"
#include "tests/support/scoped_env.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/ground_art.h"
#include "tests/support/place_program.h"

namespace {

TEST(StartupDecision, RunsOrHandsOver) {
    struct Case {
        int noUpdate;
        const char* line;
        bool runs;
    } cases[] = {
        {0, "", false},         {1, "", true},          {0, "ran", true},      {0, "ran /N:abc", true},
        {0, "a", true},         {0, "abc", true},       {0, "abcd", false},    {1, "play now", false},
        {1, "ranx", true},      {0, "Ran", true},       {0, "RAN token", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShouldRunClient(c.noUpdate, c.line), c.runs) << c.line;
}

TEST(StartupDecision, LoginModeFromTheCommandLine) {
    char token[kLauncherTokenSize];
    struct Case {
        std::string line;
        int mode;
        std::string token;
    } cases[] = {
        {"ran", 0, ""},
        {"ran /N:", 1, "/N:"},
        {"ran /V:abc", 1, "/V:abc"},
        {"ran /N", 2, "/N"},
        {"ran token123", 2, "token123"},
        {"ab", 0, ""},
        {"ran " + std::string(251, 'x'), 2, std::string(251, 'x')},
        {"ran " + std::string(252, 'x'), 0, ""},  // 256 characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginModeFromCommandLine(c.line, token, sizeof token), c.mode) << c.line;
        EXPECT_EQ(std::string(token), c.token) << c.line;
    }
}

// A long-running program to stand for a launcher: a copy of sleep named play.
int StartFakeLauncher(const std::string& folder) {
    std::filesystem::copy_file("/bin/sleep", folder + "/play", std::filesystem::copy_options::overwrite_existing);
    ::chmod((folder + "/play").c_str(), 0755);
    StartOptions options;
    options.workDir = folder.c_str();
    const int pid = StartProcess((folder + "/play").c_str(), {"30"}, options);
    // Wait until the system reports the new program's file (a busy machine may take its time);
    // the tests of a launcher that the client never saw prove nothing.
    for (int i = 0; i < 12000; ++i) {
        for (const ProcessEntry& p : ListProcesses())
            if (p.pid == pid && p.exeName == "play") return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the stand-in launcher never showed as play";
    return pid;
}

bool Running(int pid) { return WaitProcess(pid, 0) == WaitResult::TimedOut; }

TEST(LauncherUpdate, ReplacesPlayAndEndsOnlyThisFoldersLauncher) {
    ScratchFolder game;
    ScratchFolder other;  // another game folder with its own launcher
    const int foreign = StartFakeLauncher(other.Path());
    const int ours = StartFakeLauncher(game.Path());
    game.Write("play.tmp", "new launcher");

    // A running launcher is ended; the copy waits for the next start.
    EXPECT_EQ(UpdateLauncherFirstStage(game.Path()), LauncherUpdate::LauncherEnded);
    EXPECT_FALSE(Running(ours));
    EXPECT_TRUE(Running(foreign));
    EXPECT_EQ(game.Read("play.tmp"), "new launcher");
    EXPECT_NE(game.Read("play"), "new launcher");
    EXPECT_EQ(UpdateLauncherFirstStage(game.Path()), LauncherUpdate::Replaced);
    EXPECT_EQ(game.Read("play"), "new launcher");
    EXPECT_FALSE(game.Exists("play.tmp"));
    EXPECT_FALSE(game.Exists("play.new"));
    EXPECT_EQ(::access((game.Path() + "/play").c_str(), X_OK), 0);

    // No launcher running: the copy alone.
    game.Write("play.tmp", "newer launcher");
    EXPECT_EQ(UpdateLauncherFirstStage(game.Path()), LauncherUpdate::Replaced);
    EXPECT_EQ(game.Read("play"), "newer launcher");
    EXPECT_TRUE(Running(foreign));
    EndProcess(foreign);
    WaitProcess(foreign, 2000);

    EXPECT_EQ(UpdateLauncherFirstStage(game.Path()), LauncherUpdate::None);
}

TEST(LauncherUpdate, FailedCopyKeepsTheOldLauncherAndPlayTmp) {
    ScratchFolder game;
    game.Write("play", "old launcher");
    game.Write("play.tmp", "new launcher");
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(game.Path() + "/play.new");
    EXPECT_EQ(UpdateLauncherFirstStage(game.Path()), LauncherUpdate::CopyFailed);
    EXPECT_EQ(game.Read("play"), "old launcher");
    EXPECT_EQ(game.Read("play.tmp"), "new launcher");

    // The running client's second stage renames it over play.
    EXPECT_TRUE(UpdateLauncherSecondStage(game.Path()));
    EXPECT_EQ(game.Read("play"), "new launcher");
    EXPECT_FALSE(game.Exists("play.tmp"));
    EXPECT_FALSE(UpdateLauncherSecondStage(game.Path()));
}

// Runs the client program, copied into the scratch folder, with arguments; returns its exit code.
int RunClient(const ScratchFolder& game, const std::vector<std::string>& args, int frames = 20) {
    const std::string program = game.Path() + "/tovarin";
    // Copied beside and renamed over: the crash helper of an earlier run may still be running
    // the old file for a moment, and a busy program file cannot be written in place.
    EXPECT_TRUE(test_support::PlaceProgram(TOVARIN_BUILD_DIR "/client/tovarin", program));
    ::setenv("TOVARIN_MAX_FRAMES", std::to_string(frames).c_str(), 1);
    StartOptions options;
    options.workDir = game.Path().c_str();
    const int pid = StartProcess(program.c_str(), args, options);
    int code = -100;
    if (!WaitWhileWorking(pid, &code)) {
        ADD_FAILURE() << "the client stood still";
        EndProcess(pid);
        WaitProcess(pid, 5000, &code);
    }
    ::unsetenv("TOVARIN_MAX_FRAMES");
    return code;
}

class ClientRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Mutexes of these runs live in a folder of their own.
        m_runtimeEnv = std::make_unique<test_support::ScopedEnv>("XDG_RUNTIME_DIR", m_runtime.Path());
    }
    void TearDown() override { m_runtimeEnv.reset(); }
    ScratchFolder m_runtime;
    std::unique_ptr<test_support::ScopedEnv> m_runtimeEnv;
    ScratchFolder m_game;
};

TEST_F(ClientRun, WithoutArgumentsItStartsTheLauncherAndExits) {
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=0\r\nWriteLog=1\r\n");
    m_game.Write("play", "#!/bin/sh\necho \"[$*]\" > started.txt\n");
    ::chmod((m_game.Path() + "/play").c_str(), 0755);
    EXPECT_EQ(RunClient(m_game, {}), 1);
    for (int i = 0; i < 6000 && !m_game.Exists("started.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(m_game.Read("started.txt"), "[]\n");
    // The launcher it started owns log.txt: the client's progress lines stay out of it.
    const std::string log = m_game.Read("log.txt");
    EXPECT_EQ(log.find("run play.exe and execute Ostmere.exe !"), std::string::npos);
    EXPECT_EQ(log.find("program start !"), std::string::npos);

    // A long command line not beginning with "ran" goes to the launcher whole, word by word.
    std::filesystem::remove(m_game.Path() + "/started.txt");
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=1\r\n");
    EXPECT_EQ(RunClient(m_game, {"login", std::string(400, 't')}), 1);
    for (int i = 0; i < 6000 && !m_game.Exists("started.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(m_game.Read("started.txt"), "[login " + std::string(400, 't') + "]\n");
}

TEST_F(ClientRun, RanRunsTheClientLogsItsStartAndReleasesTheMutex) {
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=0\r\nWriteLog=1\r\nSystem=1\r\n");
    EXPECT_EQ(RunClient(m_game, {"ran"}), 0);
    const std::string log = m_game.Read("log.txt");
    const char* order[] = {"program start !", "check version", "check update for play.exe", "read ini setting",
                           "new main object", "new 4 window", "new wingame", "new hero",
                           "CreateMainWindow succeed !", "Execute", "in Idle"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = log.find(std::string(line) + "\n", at);
        EXPECT_NE(found, std::string::npos) << line;
        if (found != std::string::npos) at = found;
    }
    EXPECT_FALSE(m_game.Exists("record.txt"));
    EXPECT_NE(m_game.Read("kv.ini").find("[CHS]"), std::string::npos);
    // The client's mutex is gone with it: a second client sees none.
    EXPECT_FALSE(NamedMutex::Exists(kClientMutexName));
    EXPECT_EQ(RunClient(m_game, {"ran"}), 0);
}

TEST_F(ClientRun, CheckObjRebuildsTheObjectSizeFileFromTheObjectPacks) {
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(m_game.Path(), options, &error)) << error;
    std::string kv = m_game.Read("kv.ini");
    kv.insert(kv.find("[LOGIN]\r\n") + 9, "CheckObj=1\r\n");
    m_game.Write("kv.ini", kv);
    m_game.Write("object/chkobj.dat", "stale");
    EXPECT_EQ(RunClient(m_game, {"ran"}), 0);
    const std::vector<uint8_t> sizes = mkgame::ObjectSizeFile();
    EXPECT_EQ(m_game.Read("object/chkobj.dat"), std::string(sizes.begin(), sizes.end()));
}

TEST_F(ClientRun, PendingLauncherUpdateEndsTheRunningLauncher) {
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=1\r\nSystem=1\r\n");
    const int launcher = StartFakeLauncher(m_game.Path());
    m_game.Write("play.tmp", "updated launcher");
    EXPECT_EQ(RunClient(m_game, {"ran"}), 0);
    EXPECT_FALSE(Running(launcher));
    EXPECT_EQ(m_game.Read("play.tmp"), "updated launcher");
    // The next start copies it.
    EXPECT_EQ(RunClient(m_game, {"ran"}), 0);
    EXPECT_EQ(m_game.Read("play"), "updated launcher");
    EXPECT_FALSE(m_game.Exists("play.tmp"));
}

TEST_F(ClientRun, AFailedLauncherCopyIsReportedAndPlayTmpKept) {
    m_game.Write("kv.ini", "[LOGIN]\r\nNoUpdate=1\r\nSystem=1\r\n");
    m_game.Write("play", "old launcher");
    m_game.Write("play.tmp", "updated launcher");
    // The temporary copy cannot be made: a folder stands in its place.
    std::filesystem::create_directory(m_game.Path() + "/play.new");
    EXPECT_EQ(RunClient(m_game, {"ran"}), 0);
    EXPECT_NE(m_game.Read("kverror.txt").find("update play.exe failed: play.tmp kept"), std::string::npos);
    // The kept file is still there for the running client's second stage, which renames it.
    EXPECT_EQ(m_game.Read("play"), "updated launcher");
    EXPECT_FALSE(m_game.Exists("play.tmp"));
}

}  // namespace

namespace {

// Shutdown frees the state icons and the emote icons, and in developer mode logs its steps to
// _Free.txt in their order.
TEST(ReleaseGlobalsTest, FreesTheIconsAndLogsItsStepsInOrder) {
    ScratchFolder folder;
    ShellWorld world;
    g_gmMode = 1;
    // The game screen made its emote icons already; shutdown must free them.
    ASSERT_NE(g_emoteIcons, nullptr);
    ASSERT_GE(FindOrAddStateIcon(7), 0);
    ReleaseGlobals();
    g_gmMode = 0;
    EXPECT_EQ(g_emoteIcons, nullptr);
    for (const StateIcon& icon : g_stateIcons) EXPECT_EQ(icon.stateId, 0);
    const std::string log = folder.Read("_Free.txt");
    size_t at = 0;
    for (const char* line : {"sound_all_destory\n", "delete charactor\n", "begin delete chars[i]", "end delete chars[i]",
                             "delete heroMe\n"}) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " after position " << at << " in\n" << log;
        if (found != std::string::npos) at = found;
    }
}

}  // namespace
