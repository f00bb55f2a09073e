// The BitTorrent side of the patch download, through a stand-in downloader library.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/bt_download.h"
#include "launcher/dib.h"
#include "launcher/http_download.h"
#include "tests/launcher/fixture.h"

// Sets up a launcher folder and a local server that offer one patch, 1.0.7, by two routes. Both
// routes deliver the same program unless a test changes one, so the server's request count tells
// which was used.
class BtTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        Ini("patch.ini", "Net", "patch", server.Url("/p/"));
        dir.Write("patch.txt", "");
        std::filesystem::copy_file(FAKE_BTDL, dir / "btdl.so");
        // Each run appends a line to patched.txt, so the file shows how often the program ran as
        // well as whether it did.
        program = "#!/bin/sh\necho ran >> patched.txt\nexit 0\n";
        dir.Write("source.bin", program);
        server.Set("/files/a.exe", program);
        // The page for the version just installed lists nothing more, which ends the round after
        // one patch.
        server.Set("/p/1/1.0.7.html", "END\n");
        // Far longer than the 30 seconds a test waits, so the watchdog cannot be what ends a
        // download unless a test lowers it.
        g_btWatchdogSeconds = 300;
    }
    // Publishes the torrent and the page that leads from version 0 to 1.0.7, with the BT address
    // ahead of the HTTP one. A digest, if given, follows the HTTP address on its line.
    void Page(const std::string& torrent, const std::string& digest = "") {
        server.Set("/files/a.torrent", torrent);
        server.Set("/p/1/0.html", "[1.0.7]\nBT " + server.Url("/files/a.torrent") + "\nHTTP " + server.Url("/files/a.exe") +
                                      (digest.empty() ? "" : " " + digest) + "\n");
    }
    // Returns false if the Start button is still disabled after 30 seconds. It does not suit a
    // failed patch, which leaves the button disabled.
    bool RunToEnd() {
        MakeDialog(true);
        return PumpUntil([&] { return dlg->StartEnabled(); }, 30000);
    }
    TestHttpServer server;
    std::string program;
};

TEST_F(BtTest, CompletedDownloadRunsOnceAndTheHttpSlotEnds) {
    std::string torrent = "FAKE 1.0.7.exe " + (dir / "source.bin") + "\n";
    // Padding gives the torrent a known length, so the 2000 bytes on disk are a true beginning and
    // the rest must be asked for from byte 2000. The text has to stay under 3000 bytes, as the
    // subtraction is unsigned.
    torrent += std::string(3000 - torrent.size(), ' ');
    dir.Write("1.0.7.torrent", torrent.substr(0, 2000));  // a partial .torrent is continued
    Page(torrent, Sha256OfFile(dir / "source.bin"));
    ASSERT_TRUE(RunToEnd()) << Log();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7.exe"));
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7.torrent"));
    bool ranged = false;
    for (const auto& r : server.Requests()) ranged |= r.headers.find("Range: bytes=2000-") != std::string::npos;
    EXPECT_TRUE(ranged);
    EXPECT_NE(Log().find("BT Download Completed"), std::string::npos);
}

// A program that arrived through BitTorrent and was ended by a signal is a failed patch, as
// over HTTP: no version is stored and the HTTP slot ends without fetching it.
TEST_F(BtTest, KilledProgramFromBitTorrentStoresNoVersion) {
    // The program writes its line before it kills itself, which proves that it was started. The
    // HTTP copy stays the working one, so a wrong fallback would add a second line. The digest is
    // taken after this write and matches the new content.
    dir.Write("source.bin", "#!/bin/sh\necho ran >> patched.txt\nkill -9 $$\n");
    std::string torrent = "FAKE 1.0.7.exe " + (dir / "source.bin") + "\n";
    Page(torrent, Sha256OfFile(dir / "source.bin"));
    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return HasMessage("Auto-patching Failed! Please try it again!"); }, 30000)) << Log();
    // A fetch begun late by a worker would be missed if the counts were read before the workers
    // had ended.
    ASSERT_TRUE(WaitForAllWorkers(20000));
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "");
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
    EXPECT_FALSE(HasMessage("Auto-patching Completed!"));
    EXPECT_FALSE(dlg->StartEnabled());
}

TEST_F(BtTest, NoProgressOrABadTorrentFallsBackToHttp) {
    // A stalled download falls back silently after its one-second watchdog, while a broken torrent
    // shows an error. The third case also stalls, but with 300 seconds on the watchdog, so a
    // fallback in time must come from its file name, which points outside the folder.
    struct Case {
        std::string torrent;
        int watchdog;
        bool errorShown;
    } cases[] = {{"FAKE 1.0.7.exe STALL", 1, false}, {"BROKEN", 300, true}, {"FAKE ../escape.exe STALL", 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.torrent);
        g_btWatchdogSeconds = c.watchdog;
        // The cases share one folder, and a version or output left by the case before would hide
        // whether this one patched.
        Ini("patch.ini", "Net", "DatVersion", "0");
        std::filesystem::remove(dir / "patched.txt");
        Page(c.torrent);
        // The server's count runs on through the cases, so each is measured from its own start.
        const int before = server.Count("/files/a.exe");
        // The error's box is the plain system box, as the launcher shows it; the log names it.
        MakeDialog(true);
        std::vector<std::string> plainBoxes;
        // Behind the box, which holds the loop until OK, the dialog's last frame already says it
        // in the status line: every pixel of the text's letters is black there.
        bool statusShown = false;
        dlg->standardBoxHook = [&](const std::string& text) {
            plainBoxes.push_back(text);
            // The same text is drawn alone on white, and just its fully black pixels are looked up
            // in the frame, so the skin behind the letters does not matter. Requiring some ink
            // keeps a blank drawing from passing.
            CDib expected(dlg->Frame().Width(), dlg->Frame().Height());
            const WPixel565 white = 0xFFFF;
            expected.Fill(0, 0, expected.Width(), expected.Height(), white);
            expected.DrawText(LauncherFont(), text.c_str(), 46, 517, 0);
            int ink = 0, missing = 0;
            for (int y = 517; y < 533 && y < expected.Height(); ++y)
                for (int x = 46; x < 403 && x < expected.Width(); ++x)
                    if (expected.Pixel(x, y) == 0) {
                        ++ink;
                        missing += dlg->Frame().Pixel(x, y) != 0;
                    }
            statusShown = ink > 0 && missing == 0;
        };
        ASSERT_TRUE(PumpUntil([&] { return dlg->StartEnabled(); }, 30000)) << Log();
        EXPECT_EQ(server.Count("/files/a.exe"), before + 1);
        EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
        EXPECT_EQ(plainBoxes, c.errorShown ? std::vector<std::string>{"BT File Error!"} : std::vector<std::string>{});
        EXPECT_EQ(statusShown, c.errorShown) << "the status line behind the box";
        EXPECT_EQ(Log().find("Notice: BT File Error!") != std::string::npos, c.errorShown) << Log();
        EXPECT_EQ(dlg->State().m_btSink, nullptr);
        // The framework calls TearDown again after the test, so it has to bear a second call. The
        // stop flag is cleared for the next case's dialog.
        TearDown();
        g_launcherStop = 0;
    }
}

TEST_F(BtTest, StaleProgressDropsTheDownloadOnly) {
    MakeDialog();
    dlg->State().m_btActive = 1;
    // The download belongs to round 1 while the dialog is in round 2, which makes its progress
    // stale.
    dlg->State().m_btCycle = 1;
    dlg->State().m_cycle = 2;
    std::snprintf(dlg->State().m_btFileName, sizeof dlg->State().m_btFileName, "%s", "1.0.7.exe");
    std::snprintf(dlg->State().m_btVersion, sizeof dlg->State().m_btVersion, "%s", "1.0.7");
    dir.Write("1.0.7.exe.bt!", "w");
    dir.Write("1.0.7.exe.rsm", "w");
    dir.Write("1.0.7.bt", "w");
    // Even a record of 100 and 100 stores no version and moves no progress; the download's
    // leftover files are removed. The record is handed over and not deleted here.
    dlg->OnBtProgress(new BtProgressRecord{100, 100});
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7.exe.bt!"));
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7.bt"));
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "");
    EXPECT_EQ(dlg->State().Progress(), 0);
    // While no BitTorrent download runs, progress is ignored.
    dlg->State().m_btActive = 0;
    // The rounds now agree, so the inactive flag alone must be what stops the record.
    dlg->State().m_btCycle = 2;
    dlg->OnBtProgress(new BtProgressRecord{100, 50});
    EXPECT_EQ(dlg->State().Progress(), 0);
}
