// The update check, the HTTP patch download and the client start, against a local server.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <set>

#include "launcher/http.h"
#include "launcher/http_download.h"
#include "launcher/shell_open.h"
#include "platform/engine/messages.h"
#include "platform/win32/named_mutex.h"
#include "platform/win32/process.h"
#include "tests/launcher/fixture.h"

namespace {
std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr);
    std::string hex;
    char b[3];
    for (unsigned i = 0; i < n; ++i) std::snprintf(b, 3, "%02x", digest[i]), hex += b;
    return hex;
}

// A patch program: a shell script that leaves a mark and ends with the code, padded to a size.
std::string PatchProgram(int exitCode, size_t size = 0) {
    std::string script = "#!/bin/sh\necho ran >> patched.txt\nexit " + std::to_string(exitCode) + "\n";
    if (script.size() < size) script += "#" + std::string(size - script.size() - 1, 'p');
    return script;
}
}  // namespace

class UpdateTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        Ini("patch.ini", "Net", "patch", server.Url("/p/"));
        dir.Write("patch.txt", "");
        server.Set("/p/1/0.html", "END\n");
    }
    // Runs the launcher until the Start button is usable (the check ended with "END").
    bool RunToEnd() {
        MakeDialog(true);
        return PumpUntil([&] { return dlg->StartEnabled(); });
    }
    std::string Sha256(const std::string& name) { return Sha256OfFile(dir / name); }
    TestHttpServer server;
};

TEST_F(UpdateTest, NothingNewerEnablesStart) {
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(dlg->Status(), "No Update Patch!");
    EXPECT_EQ(dlg->m_progress.Percent(), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(server.Count("/p/1/0.html"), 1);  // no DatVersion: version 0
    EXPECT_EQ(server.Count("/p/1/code.txt"), 1);
    EXPECT_NE(Log().find("No update patch available!"), std::string::npos);
    EXPECT_EQ(dlg->State().m_checkRunning, 0);
}

TEST_F(UpdateTest, MissingResourcesSendThePlayerToThePatchPage) {
    Ini("play.ini", "URLLINK", "Patch", "http://patch-page.example/");
    Ini("patchlog.ini", "Resources", "ResourcesNo", "5");
    Ini("resource.ini", "Resources", "ResourcesNo", "5");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_TRUE(Messages().empty());
    TearDown();

    Ini("resource.ini", "Resources", "ResourcesNo", "4");
    g_launcherStop = 0;
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_TRUE(HasMessage("latest resource is missing"));
    ASSERT_EQ(Urls().size(), 1u);
    EXPECT_EQ(Urls()[0], "http://patch-page.example/");
}

TEST_F(UpdateTest, PatchIsDownloadedVerifiedRunAndTheNextCycleEnds) {
    const std::string program = PatchProgram(0, 3000);
    server.Set("/files/a.exe", program);
    dir.Write("probe", program);
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + " " + Sha256("probe") + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7_0.exe"));
    EXPECT_EQ(dlg->Status(), "Auto-patching Completed");
    EXPECT_EQ(dlg->m_progress.Percent(), 100);
    EXPECT_TRUE(HasMessage("Auto-patching Completed!"));
    EXPECT_EQ(server.Count("/p/1/code.txt"), 1);  // only in the first cycle
    EXPECT_NE(Log().find("Acquiring new version number1.0.7\n"), std::string::npos);
}

// A part left on disk is resumed (Range with If-Range) only while the validator kept beside it
// still names the server's file; a program replaced by another of the same length, or a part
// kept without a validator, is fetched again from byte 0 and never joined to the other.
TEST_F(UpdateTest, PartIsResumedOnlyWhileItIsTheSameFile) {
    auto program = [](const char* mark) {
        std::string script = std::string("#!/bin/sh\necho ") + mark + " >> patched.txt\nexit 0\n";
        return script + "#" + std::string(5000 - script.size() - 1, 'p');
    };
    struct Case {
        const char* name;
        const char* kept;       // validator beside the part (none when null)
        const char* etag;       // the server's ETag now
        const char* modified;   // the server's Last-Modified now
        const char* served;     // the program the server has now
        const char* ifRange;    // the If-Range header the resume must carry, or null: no resume
    } cases[] = {
        {"same ETag", "\"v1\"", "\"v1\"", "", "old", "If-Range: \"v1\""},
        {"same date", "Tue, 15 Nov 2022 12:45:26 GMT", "", "Tue, 15 Nov 2022 12:45:26 GMT", "old",
         "If-Range: Tue, 15 Nov 2022 12:45:26 GMT"},
        {"replaced", "\"v1\"", "\"v2\"", "", "new", nullptr},
        {"weak ETag only", "W/\"v1\"", "W/\"v1\"", "", "new", nullptr},
        {"no validator kept", nullptr, "\"v1\"", "", "new", nullptr},
    };
    server.Set("/p/1/1.0.7.html", "END\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_launcherStop = 0;
        TestHttpServer files;
        TestHttpServer::Answer answer;
        answer.body = program(c.served);
        answer.etag = c.etag;
        answer.lastModified = c.modified;
        files.Set("/a.exe", answer);
        server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + files.Url("/a.exe") + "\n");
        Ini("patch.ini", "Net", "DatVersion", "0");
        dir.Write("1.0.7_0.exe", program("old").substr(0, 1000));
        if (c.kept) dir.Write("1.0.7_0.exe.validator", std::string(c.kept) + "\n");
        ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
        std::string ranged;
        for (const auto& r : files.Requests())
            if (r.headers.find("Range: bytes=1000-") != std::string::npos) ranged = r.headers;
        if (c.ifRange) EXPECT_NE(ranged.find(c.ifRange), std::string::npos) << ranged;
        else EXPECT_EQ(ranged, "");
        EXPECT_EQ(dir.Read("patched.txt"), std::string(c.served) + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7_0.exe"));
        EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7_0.exe.validator"));
        std::filesystem::remove(dir / "patched.txt");
        TearDown();
    }
}

// A transfer that ends early is resumed from the whole address, however long, with the range
// and the validator of the first answer, until the program is whole.
TEST_F(UpdateTest, TransferCutShortResumesFromTheWholeAddress) {
    const std::string path = "/files/" + std::string(120, 'x') + ".exe";
    TestHttpServer::Answer answer;
    answer.body = PatchProgram(0, 3000);
    answer.etag = "\"v1\"";
    answer.cutAfter = 1000;
    server.Set(path, answer);
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url(path) + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
    std::vector<std::string> ranges;
    for (const auto& r : server.Requests()) {
        EXPECT_TRUE(r.path == path || r.path.rfind("/p/1/", 0) == 0) << r.path;
        if (r.path == path && r.headers.find("Range: bytes=") != std::string::npos) {
            EXPECT_NE(r.headers.find("If-Range: \"v1\""), std::string::npos) << r.headers;
            ranges.push_back(r.headers.substr(r.headers.find("Range: bytes="), 18));
        }
    }
    EXPECT_EQ(ranges, (std::vector<std::string>{"Range: bytes=1000-", "Range: bytes=2000-"}));
}

// A transfer that stalls is ended and resumed, and meanwhile the status says that it is
// reconnecting and how often it has tried.
TEST_F(UpdateTest, StalledTransferSaysItReconnects) {
    CHttpFile::SetStallSeconds(1);
    TestHttpServer::Answer answer;
    answer.body = PatchProgram(0, 3000);
    answer.etag = "\"v1\"";
    answer.stallAfter = 1000;
    server.Set("/files/a.exe", answer);
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");
    MakeDialog(true);
    std::set<std::string> shown;
    const bool ended = PumpUntil([&] {
        shown.insert(dlg->Status());
        return dlg->StartEnabled();
    }, 60000);
    CHttpFile::SetStallSeconds(60);
    ASSERT_TRUE(ended) << Log();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(shown.count("Reconnecting to download 1.0.7: try 1 of 20"), 1u);
    EXPECT_EQ(shown.count("Reconnecting to download 1.0.7: try 2 of 20"), 1u);
}

TEST_F(UpdateTest, FailingProgramOrWrongDigestStoresNoVersion) {
    struct Case {
        int exitCode;
        bool wrongDigest;
        const char* message;
    } cases[] = {{3, false, "Auto-patching Failed! Please try it again!"},
                 {9, false, "Auto-patching Failed! Please close the client process."},
                 {0, true, "Auto-Patch Download Error!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        server.Set("/files/a.exe", PatchProgram(c.exitCode));
        std::string line = "HTTP " + server.Url("/files/a.exe") + (c.wrongDigest ? " " + std::string(64, '0') : "");
        server.Set("/p/1/0.html", "[1.0.7]\n" + line + "\n");
        MakeDialog(true);
        ASSERT_TRUE(PumpUntil([&] { return HasMessage(c.message); }));
        ASSERT_TRUE(WaitForAllWorkers(20000));
        EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "");
        EXPECT_FALSE(dlg->StartEnabled());
        EXPECT_EQ(std::filesystem::exists(dir / "patched.txt"), !c.wrongDigest);
        std::filesystem::remove(dir / "patched.txt");
        std::filesystem::remove(dir / "1.0.7_0.exe");
        dlg.reset();
    }
}

// A program ended by a signal (here its own SIGKILL) left its patch half applied: no version is
// stored, the player is told, and the next start offers the patch again, which then applies.
TEST_F(UpdateTest, ProgramKilledBySignalIsAFailureOfferedAgain) {
    server.Set("/files/a.exe", "#!/bin/sh\necho ran >> patched.txt\nkill -9 $$\n");
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Auto-patching Failed! Please try it again!"); })) << Log();
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "");
    EXPECT_FALSE(HasMessage("Auto-patching Completed!"));
    EXPECT_FALSE(dlg->StartEnabled());
    EXPECT_NE(Log().find("was ended by signal 9\n"), std::string::npos) << Log();
    TearDown();

    g_launcherStop = 0;
    server.Set("/files/a.exe", PatchProgram(0));
    ASSERT_TRUE(RunToEnd()) << Log();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\nran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
    EXPECT_TRUE(HasMessage("Auto-patching Completed!"));
}

// A version page whose connection ends before its Content-Length (here inside the HTTP line,
// before the program's digest) could not be read: nothing is downloaded or run.
TEST_F(UpdateTest, VersionPageCutShortIsNotUsed) {
    server.Set("/files/a.exe", PatchProgram(0));
    const std::string page = "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + " " + std::string(64, 'a') + "\n";
    TestHttpServer::Answer answer;
    answer.body = page;
    answer.cutAfter = int(page.find(' ', page.find("HTTP ") + 5));
    server.Set("/p/1/0.html", answer);
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Auto-Patch Download Error!"); })) << Log();
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "patched.txt"));
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "");
    EXPECT_FALSE(dlg->StartEnabled());
    EXPECT_EQ(dlg->State().m_checkRunning, 0);
}

// A version page that offers the installed version, or one installed earlier in this run,
// stops the walk with the download error (Start stays disabled) instead of patching in a circle.
TEST_F(UpdateTest, VersionOfferedAgainStopsTheWalk) {
    server.Set("/files/a.exe", PatchProgram(0));
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> pages;
        int runs;  // programs run before the walk stops
    } cases[] = {
        {"installed version", {{"/p/1/0.html", "[0]"}}, 0},
        {"a circle", {{"/p/1/0.html", "[1.0.7]"}, {"/p/1/1.0.7.html", "[1.0.8]"}, {"/p/1/1.0.8.html", "[1.0.7]"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_launcherStop = 0;
        Ini("patch.ini", "Net", "DatVersion", "0");
        for (const auto& [path, version] : c.pages)
            server.Set(path, version + "\nHTTP " + server.Url("/files/a.exe") + "\n");
        MakeDialog(true);
        ASSERT_TRUE(PumpUntil([&] { return HasMessage("Auto-Patch Download Error!"); }, 30000)) << Log();
        ASSERT_TRUE(WaitForAllWorkers(20000));
        std::string ran;
        for (int i = 0; i < c.runs; ++i) ran += "ran\n";
        EXPECT_EQ(dir.Read("patched.txt"), ran);
        EXPECT_FALSE(dlg->StartEnabled());
        EXPECT_EQ(dlg->State().m_checkRunning, 0);
        std::filesystem::remove(dir / "patched.txt");
        TearDown();
    }
}

// A new version with no HTTP line says that the patch could not be found and sends the player
// to the patch page, as a missing version page does.
TEST_F(UpdateTest, NewVersionWithoutAnHttpLineIsNotFound) {
    Ini("play.ini", "URLLINK", "Patch", "http://patch-page.example/");
    server.Set("/p/1/0.html", "[1.0.7]\nFTP somewhere\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Patch Not Found") && !Urls().empty(); })) << Log();
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_EQ(Urls(), std::vector<std::string>{"http://patch-page.example/"});
    EXPECT_FALSE(dlg->StartEnabled());
    EXPECT_EQ(dlg->State().m_checkRunning, 0);
}

namespace {
// A patch program that marks its start and end, and between them waits for the file "go" (or
// for the test's folder to go).
const char kWaitingProgram[] =
    "#!/bin/sh\necho start >> patched.txt\nwhile [ ! -e go ] && [ -e patch.txt ]; do sleep 0.05; done\n"
    "echo end >> patched.txt\nexit 0\n";
}  // namespace

// Quit while the patch program runs says so and waits for it: the launcher closes once the
// program has ended and its version is recorded, and starts no further cycle.
TEST_F(UpdateTest, QuitWhileAPatchRunsWaitsForIt) {
    server.Set("/files/a.exe", kWaitingProgram);
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return dir.Read("patched.txt") == "start\n"; })) << Log();
    dlg->OnKeyDown(VK_ESCAPE);
    EXPECT_TRUE(HasMessage("A patch is being applied. The launcher will close when it has finished."));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(quits, 0);
    dir.Write("go", "");
    ASSERT_TRUE(PumpUntil([&] { return quits.load() == 1; })) << Log();
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_EQ(dir.Read("patched.txt"), "start\nend\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
    EXPECT_EQ(server.Count("/p/1/1.0.7.html"), 0);
    EXPECT_EQ(g_launcherStop, 1);
}

// A copy of the patch program left running by an earlier launcher: the next launcher neither
// rewrites nor runs the file until that copy has ended, and then runs it after it, not beside it.
TEST_F(UpdateTest, PatchIsNeverRunBesideACopyOfItself) {
    server.Set("/files/a.exe", kWaitingProgram);
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");
    dir.Write("1.0.7_0.exe", kWaitingProgram);
    std::filesystem::permissions(dir / "1.0.7_0.exe", std::filesystem::perms::owner_all);
    StartOptions start;
    start.workDir = dir.Path().c_str();
    const int earlier = StartProcess((dir / "1.0.7_0.exe").c_str(), {}, start);
    ASSERT_GT(earlier, 0);
    ASSERT_TRUE(PumpUntil([&] { return dir.Read("patched.txt") == "start\n"; }));
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return dlg->Status().find("Waiting for the patch program that still runs") == 0; })) << Log();
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(dir.Read("patched.txt"), "start\n");
    EXPECT_EQ(server.Count("/files/a.exe"), 1);  // the first answer only: nothing written yet
    EXPECT_EQ(dir.Read("1.0.7_0.exe"), kWaitingProgram);
    dir.Write("go", "");
    EXPECT_EQ(WaitProcess(earlier, 20000), WaitResult::Exited);
    ASSERT_TRUE(PumpUntil([&] { return dlg->StartEnabled(); })) << Log();
    EXPECT_EQ(dir.Read("patched.txt"), "start\nend\nstart\nend\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
}

// A download that is no program (an HTML page served with 200 in its place) cannot be started:
// a failed download, reported at once and removed so that the next start fetches it again.
TEST_F(UpdateTest, DownloadThatIsNoProgramIsAFailedDownload) {
    server.Set("/files/a.exe", "<html><body>Welcome to your provider's portal</body></html>\n");
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Auto-Patch Download Error!"); })) << Log();
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7_0.exe"));
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "");
    EXPECT_TRUE(Urls().empty());
    EXPECT_FALSE(dlg->StartEnabled());
}

TEST_F(UpdateTest, VersionLineForms) {
    // One closing bracket is removed; a version that would leave the folder is refused.
    server.Set("/p/1/0.html", "[1.0.7]] more\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Patch Not Found"); }));
    EXPECT_NE(Log().find("Acquiring new version number1.0.7]\n"), std::string::npos);
    ASSERT_TRUE(WaitForAllWorkers(20000));
    dlg.reset();

    server.Set("/p/1/0.html", "[../../evil]\nHTTP " + server.Url("/files/a.exe") + "\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Auto-Patch Download Error!"); }));
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
}

TEST_F(UpdateTest, BtLineCountsOnlyBeforeTheHttpLine) {
    // Without btdl.so the BitTorrent side hands over to the HTTP slot at once.
    server.Set("/files/a.exe", PatchProgram(0));
    server.Set("/files/a.torrent", "FAKE x.exe /nonexistent");
    server.Set("/p/1/1.0.7.html", "END\n");
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\nBT " + server.Url("/files/a.torrent") + "\n");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(server.Count("/files/a.torrent"), 0);
    TearDown();

    g_launcherStop = 0;
    Ini("patch.ini", "Net", "DatVersion", "0");
    server.Set("/p/1/0.html", "[1.0.7]\nBT " + server.Url("/files/a.torrent") + "\nHTTP " + server.Url("/files/a.exe") + "\n");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(server.Count("/files/a.torrent"), 1);
    EXPECT_EQ(dir.Read("patched.txt"), "ran\nran\n");
}

TEST_F(UpdateTest, SlotWaitsWhileABitTorrentDownloadRuns) {
    server.Set("/files/a.exe", PatchProgram(0));
    server.Set("/p/1/1.0.7.html", "END\n");
    MakeDialog();
    dlg->State().m_btActive = 1;
    dlg->State().m_cycle = 1;
    dlg->State().m_slotArgs = "1.0.7 " + server.Url("/files/a.exe") + " 0 1";
    StartDownloadSlot(dlg->State());
    ASSERT_TRUE(PumpUntil([&] { return Log().find("1 thread suspends\n") != std::string::npos; }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
    // Resumed without a finished BitTorrent download, the slot fetches and runs the program.
    dlg->State().m_btActive = 0;
    ASSERT_TRUE(dlg->State().m_slotThread->Resume());
    ASSERT_TRUE(PumpUntil([&] { return dlg->StartEnabled(); })) << Log();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
}

TEST_F(UpdateTest, CipherPluginIsInstalledOnlyWhenItMatchesItsDigest) {
    const std::string plugin = "plug-in bytes";
    server.Set("/code/12.dll", plugin);
    // A stored version equal to the offered one skips the plug-in, whatever the digest.
    Ini("patch.ini", "Net", "CodeVer", "12");
    server.Set("/p/1/code.txt", "HTTP " + server.Url("/code/12.dll") + "\nMD5:" + Md5Hex(plugin) + "\n");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(server.Count("/code/12.dll"), 0);
    TearDown();

    struct Case {
        std::string digest;
        bool installed;
    } cases[] = {{std::string(32, 'f'), false}, {Md5Hex(plugin), true}};
    for (const Case& c : cases) {
        g_launcherStop = 0;
        Ini("patch.ini", "Net", "CodeVer", "3");
        server.Set("/p/1/code.txt", "HTTP " + server.Url("/code/12.dll") + "\nMD5:" + c.digest + "\n");
        ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
        EXPECT_EQ(std::filesystem::exists(dir / "code.so"), c.installed);
        EXPECT_EQ(IniValue("patch.ini", "Net", "CodeVer"), c.installed ? "12" : "3");
        if (c.installed) {
            EXPECT_EQ(dir.Read("code.so"), plugin);
            EXPECT_EQ(IniValue("patch.ini", "Net", "MD5"), Md5Hex(plugin));
        }
        TearDown();
    }
}

// server.lst is replaced only by an answer that holds a group the client can read: an error
// status, a web page served with 200 in its place or an empty answer leave the installed list.
TEST_F(UpdateTest, ServerListIsReplacedOnlyByAGoodAnswer) {
    Ini("patch.ini", "Net", "dlsl", "1");
    Ini("play.ini", "URLLINK", "ServerListAddr", server.Url("/server.lst"));
    const std::string good = "[Local]\r\n127.0.0.1 1\r\nAlpha 127.0.0.1 101 8888 8889 8890 8891\r\n[END]\r\n";
    server.Set("/server.lst", "[Local]\n127.0.0.1 1\nAlpha 127.0.0.1 101 8888 8889 8890 8891\n[END]\n");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(dir.Read("server.lst"), good);
    TearDown();

    struct Case {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        {"not found", "gone", 404},
        {"a web page", "<html>\n<head><title>Welcome</title></head>\n<body>[Sign in]\nPlease log in to continue</body>\n</html>\n", 200},
        {"empty", "", 200},
        {"a group without servers", "[Local]\n127.0.0.1 1\n[END]\n", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_launcherStop = 0;
        server.Set("/server.lst", c.body, c.status);
        ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
        EXPECT_EQ(dir.Read("server.lst"), good);
        EXPECT_FALSE(std::filesystem::exists(dir / "server.tmp"));
        if (c.status == 200) {
            EXPECT_NE(Log().find("Server List Unreadable"), std::string::npos) << Log();
        }
        TearDown();
    }

    g_launcherStop = 0;
    Ini("patch.ini", "Net", "dlsl", "0");
    const int before = server.Count("/server.lst");
    ASSERT_TRUE(RunToEnd()) << Log() << Messages().size();
    EXPECT_EQ(server.Count("/server.lst"), before);
}

TEST_F(UpdateTest, RunningClientStopsThePatching) {
    auto client = NamedMutex::Create("kvclient.exe", true);
    server.Set("/p/1/0.html", "[1.0.7]\nHTTP " + server.Url("/files/a.exe") + "\n");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return quits.load() == 1; }));
    EXPECT_TRUE(HasMessage("Please shut down the client before auto-patching"));
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
}

TEST_F(UpdateTest, UnreachableServerIsReported) {
    Ini("patch.ini", "Net", "patch", "http://127.0.0.1:1/p/");
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Patch Not Found"); }));
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_EQ(dlg->State().m_checkRunning, 0);
    EXPECT_FALSE(dlg->StartEnabled());
}

using ClientStartTest = LauncherTest;

TEST_F(ClientStartTest, ClientGetsRanAndTheLaunchersArguments) {
    dir.Write("tovarin", "#!/bin/sh\necho \"$@\" > args.txt\n");
    std::filesystem::permissions(dir / "tovarin", std::filesystem::perms::owner_all);
    MakeDialog();
    dlg->launcherArgs = {"-x"};
    dlg->StartClient();
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(PumpUntil([&] { return dir.Read("args.txt") == "ran -x\n"; }, 10000));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ClientArguments({}), std::vector<std::string>{"ran"});
}

TEST_F(ClientStartTest, MissingClientIsReportedAndTheLauncherStillQuits) {
    MakeDialog();
    dlg->StartClient();
    EXPECT_TRUE(HasMessage("Executive Programme not found"));
    // The launcher quits once the player has answered the box.
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(PumpUntil([&] { return quits.load() == 1; }));
}
