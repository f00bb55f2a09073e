// What a user's disk and settings can do to the real program, against the demo test server: a
// chat channel out of range in kv.ini, a kv.ini that cannot be written (on a full disk), a
// kv.ini that is a folder, a kv.ini with a hard link, damaged packs and pictures.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "client/shell/settings.h"
#include "tests/client/shell_main/player_road.h"
#include "tools/mkgame/language_text.h"

namespace {

class BadDiskRoad : public PlayerRoad {
protected:
    // The client's standard error of the last road.
    std::string Errors() const { return ReadText(m_game.Path() + "/stderr.txt"); }
    std::string Kverror() const { return ReadText(m_game.Path() + "/kverror.txt"); }

    // The chat list (written out as test.txt) holds the unsaved-settings line exactly once.
    void ExpectToldOnceInTheChatList() const {
        const std::string chat = ReadText(m_game.Path() + "/test.txt");
        const std::string told = std::string(kSettingsUnsavedText).substr(0, 30);  // the chat list wraps the line
        const size_t first = chat.find(told);
        EXPECT_NE(first, std::string::npos) << chat;
        EXPECT_EQ(chat.find(told, first + 1), std::string::npos) << chat;
    }

    // PlayRoad with the client's standard error kept in stderr.txt of the game folder.
    std::string PlayRoadKeepingErrors(const Road& road, const Prepare& prepare) {
        ScriptedServer server(RunningTestName(), m_scenario, {"--timeout", kServerSeconds});
        if (server.Port() <= 0) {
            ADD_FAILURE() << "the scripted server did not start";
            return {};
        }
        const int code = RunClient(server.Port(), road(server.LogPath()), &server, prepare, true);
        EXPECT_EQ(code, 0) << Errors();
        return server.Log();
    }

    static std::string Type(const std::string& text) { return "+300 key ENTER\n+150 text " + text + "\n+150 key ENTER\n"; }
};

// [channelsetting] channelsetting=7 names no channel of the six, and -1 none that the selector
// offers: the key keeps its default (channel 0, "say"), kverror.txt names the value, and a typed
// line goes out.
TEST_F(BadDiskRoad, AChannelOutOfRangeStillSendsTheTypedLineOnTheDefaultChannel) {
    for (const std::string value : {"7", "-1"}) {
        SCOPED_TRACE("channelsetting=" + value);
        const std::string log = PlayRoadKeepingErrors(
            [&](const std::string& serverLog) {
                return EnterTheGame(serverLog) + Type("hello out there") + Type("/s done") + "+0 until " + serverLog +
                       " line: say done\n" + Type("/exit") + "+5000 quit\n";
            },
            [&](const std::string& game) {
                std::filesystem::remove(game + "/kverror.txt");
                WritePrivateProfileString("channelsetting", "channelsetting", value.c_str(), (game + "/kv.ini").c_str());
            });
        const std::vector<std::string> said = SentLines(log, "say ");
        EXPECT_NE(std::find(said.begin(), said.end(), "say hello out there"), said.end()) << log;
        EXPECT_NE(Kverror().find("kv.ini [channelsetting] channelsetting: \"" + value + "\""), std::string::npos) << Kverror();
    }
}

// A tmpfs of its own, unmounted when the test ends; empty when the test may not mount one.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0) m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    // Makes the disk read-only: nothing on it can be changed from here on.
    bool MakeReadOnly() const {
        return m_mounted && ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Writes blocks until the disk is full.
    void Fill() const {
        std::ofstream filler(m_folder + "/filler", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), std::streamsize(block.size())); ++i) {
        }
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

// kv.ini lies on a full disk: the client reads it, but nothing it saves reaches it. The player is
// told once (the notice, and a line that stays in the chat list, which "savefile" writes out),
// standard error says which keys and why, and kv.ini keeps what it held.
TEST_F(BadDiskRoad, SettingsThatCannotBeWrittenAreToldOnceAndKvIniStaysWhole) {
    const std::string disk = m_game.Path() + "/full";
    std::unique_ptr<SmallDisk> small;
    std::string before;
    const std::string log = PlayRoadKeepingErrors(
        [&](const std::string& serverLog) {
            return EnterTheGame(serverLog) + Type("savefile") + Type("/s done") + "+0 until " + serverLog + " line: say done\n" +
                   Type("/exit") + "+5000 quit\n";
        },
        [&](const std::string& game) {
            small = std::make_unique<SmallDisk>(disk);
            if (!small->Mounted()) return;
            std::filesystem::copy_file(game + "/kv.ini", disk + "/kv.ini");
            std::filesystem::remove(game + "/kv.ini");
            std::filesystem::create_symlink(disk + "/kv.ini", game + "/kv.ini");
            before = ReadText(disk + "/kv.ini");
            small->Fill();
        });
    if (!small || !small->Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_NE(log.find("demo: entered the game"), std::string::npos) << log;
    EXPECT_EQ(ReadText(disk + "/kv.ini"), before);
    // The first login's agreement and the account name were both refused; the player heard it once.
    ExpectToldOnceInTheChatList();
    const std::string errors = Errors();
    EXPECT_NE(errors.find("kv.ini: [LOGIN] FirstLogin=0 not saved: No space left on device"), std::string::npos) << errors;
    EXPECT_NE(errors.find("kv.ini: [USER] name=tester not saved: No space left on device"), std::string::npos) << errors;
}

// A returning player's kv.ini on a read-only disk: nothing the road in writes is new to it, so
// the first change is the chat channel written when the player quits. The client finds out at
// start and tells the player once, on screen and in the chat list, while the player can still be
// told; standard error says why.
TEST_F(BadDiskRoad, AReadOnlyKvIniIsToldOnScreenBeforeAnyChangeIsLost) {
    const std::string disk = m_game.Path() + "/readonly";
    std::unique_ptr<SmallDisk> small;
    bool readOnly = false;
    std::string before;
    const std::string log = PlayRoadKeepingErrors(
        [&](const std::string& serverLog) {
            // The login page shows the account kept in kv.ini, with the password field focused.
            return "500 move 400 300\n"
                   "p10 click left 745 477\n"
                   "p25 text Pass123\n"
                   "p6 key ENTER\n"
                   "+0 until " + serverLog + " demo: logged in\n"
                   "p45 key ENTER\n"
                   "+0 until " + serverLog + " demo: entered the game\n" +
                   Type("savefile") + Type("/s done") + "+0 until " + serverLog + " line: say done\n" + Type("/exit") +
                   "+5000 quit\n";
        },
        [&](const std::string& game) {
            const std::string kv = game + "/kv.ini";
            // What the road in writes is there already, as after an earlier run.
            WritePrivateProfileString("LOGIN", "FirstLogin", "0", kv.c_str());
            WritePrivateProfileString("USER", "name", "tester", kv.c_str());
            WritePrivateProfileString("CHS", "LOCAL", "0", kv.c_str());
            WritePrivateProfileString("CHS", "ACP", "0", kv.c_str());
            small = std::make_unique<SmallDisk>(disk);
            if (!small->Mounted()) return;
            std::filesystem::copy_file(kv, disk + "/kv.ini");
            std::filesystem::remove(kv);
            std::filesystem::create_symlink(disk + "/kv.ini", kv);
            before = ReadText(disk + "/kv.ini");
            readOnly = small->MakeReadOnly();
        });
    if (!small || !small->Mounted() || !readOnly) GTEST_SKIP() << "no read-only tmpfs can be mounted here";
    EXPECT_NE(log.find("demo: entered the game as Ardent"), std::string::npos) << log;
    EXPECT_EQ(ReadText(disk + "/kv.ini"), before);
    // Told in the game, before the quit (savefile wrote the chat list out then), and once.
    ExpectToldOnceInTheChatList();
    const std::string errors = Errors();
    EXPECT_NE(errors.find("kv.ini: cannot be written: Read-only file system"), std::string::npos) << errors;
    EXPECT_NE(errors.find("kv.ini: [channelsetting] channelsetting=0 not saved: Read-only file system"), std::string::npos)
        << errors;
}

// A start and an end of the client that change no setting leave kv.ini alone: a hard link to it
// still shares its inode, and its time stays. A start that changes a value writes kv.ini whole,
// the rest of its bytes as they were.
TEST_F(BadDiskRoad, KvIniIsWrittenOnlyWhenAValueChanged) {
    struct stat before {}, after {};
    std::string bytes;
    const auto prepare = [&](const char* local) {
        return [&, local](const std::string& game) {
            const std::string kv = game + "/kv.ini";
            WritePrivateProfileString("CHS", "LOCAL", local, kv.c_str());
            WritePrivateProfileString("CHS", "ACP", "0", kv.c_str());
            std::filesystem::remove(game + "/kv.link");
            ASSERT_EQ(::link(kv.c_str(), (game + "/kv.link").c_str()), 0);
            const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, kv.c_str(), old, 0), 0);
            ASSERT_EQ(::stat(kv.c_str(), &before), 0);
            bytes = ReadText(kv);
        };
    };
    const std::string shot = m_game.Path() + "/server.png";
    const std::string script = "300 move 400 300\np30 shot " + shot + "\np10 quit\n";
    EXPECT_EQ(RunClient(1, script, nullptr, prepare("0"), true), 0);
    ASSERT_TRUE(std::filesystem::exists(shot)) << Errors();
    const std::string kv = m_game.Path() + "/kv.ini";
    ASSERT_EQ(::stat(kv.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadText(kv), bytes);
    EXPECT_EQ(Errors().find("kv.ini"), std::string::npos) << Errors();

    // LOCAL=1: the client's start writes 0, and only that changes.
    std::filesystem::remove(shot);
    EXPECT_EQ(RunClient(1, script, nullptr, prepare("1"), true), 0);
    ASSERT_TRUE(std::filesystem::exists(shot)) << Errors();
    std::string expected = bytes;
    const size_t at = expected.find("LOCAL=1");
    ASSERT_NE(at, std::string::npos);
    expected[at + 6] = '0';
    EXPECT_EQ(ReadText(kv), expected);
    EXPECT_EQ(ReadText(m_game.Path() + "/kv.link"), bytes);
}

// kv.ini is a folder: the client runs on the defaults, as with no kv.ini, the player is told
// that the settings cannot be kept, and the login goes on through the select page into the game.
TEST_F(BadDiskRoad, KvIniAFolderStillLogsInToTheSelectPage) {
    const std::string log = PlayRoadKeepingErrors(
        [&](const std::string& serverLog) {
            return EnterTheGame(serverLog) + Type("savefile") + Type("/s done") + "+0 until " + serverLog + " line: say done\n" +
                   Type("/exit") + "+5000 quit\n";
        },
        [](const std::string& game) {
            std::filesystem::remove(game + "/kv.ini");
            std::filesystem::create_directory(game + "/kv.ini");
        });
    EXPECT_NE(log.find("demo: logged in"), std::string::npos) << log;
    EXPECT_NE(log.find("demo: entered the game"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_directory(m_game.Path() + "/kv.ini"));
    // The chat list wraps the line: its first words.
    EXPECT_NE(ReadText(m_game.Path() + "/test.txt").find(std::string(kSettingsUnsavedText).substr(0, 30)), std::string::npos);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("kv.ini: [LOGIN] FirstLogin=0 not saved: Is a directory"), std::string::npos) << errors;
}

// WriteLog=1 with a folder named log.txt: the progress log, which writes lines every frame,
// cannot reach its file. Standard error names the file once, with why, however many frames pass.
TEST_F(BadDiskRoad, ALogFileThatCannotBeWrittenIsNamedOnce) {
    const std::string shot = m_game.Path() + "/server.png";
    const int code = RunClient(1, "300 move 400 300\np300 shot " + shot + "\np10 quit\n", nullptr,
                               [](const std::string& game) {
                                   WritePrivateProfileString("LOGIN", "WriteLog", "1", (game + "/kv.ini").c_str());
                                   std::filesystem::create_directory(game + "/log.txt");
                               },
                               true);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(std::filesystem::exists(shot)) << Errors();  // the frames were drawn
    const std::string errors = Errors();
    size_t named = 0;
    for (size_t at = errors.find("log.txt: Is a directory: "); at != std::string::npos;
         at = errors.find("log.txt: Is a directory: ", at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << errors.substr(0, 2000);
}

// Numbers too big for their keys, read whole: kverror.txt quotes each as kv.ini holds it (the
// keys keep their defaults, as the key table's test shows).
TEST_F(BadDiskRoad, HugeNumbersInKvIniAreRefusedAsWritten) {
    const std::string shot = m_game.Path() + "/server.png";
    const int code = RunClient(1, "300 move 400 300\np30 shot " + shot + "\np10 quit\n", nullptr,
                               [](const std::string& game) {
                                   const std::string kv = game + "/kv.ini";
                                   WritePrivateProfileString("LOGIN", "CheckObj", "99999999999", kv.c_str());
                                   WritePrivateProfileString("LOGIN", "RunMode", "12345678901234567890", kv.c_str());
                                   WritePrivateProfileString("syssetting", "sound", "4294967297", kv.c_str());
                               },
                               true);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(std::filesystem::exists(shot)) << Errors();
    const std::string kverror = Kverror();
    EXPECT_NE(kverror.find("kv.ini [LOGIN] CheckObj: \"99999999999\" is not a number"), std::string::npos) << kverror;
    EXPECT_NE(kverror.find("kv.ini [LOGIN] RunMode: \"12345678901234567890\" is not a number"), std::string::npos) << kverror;
    EXPECT_NE(kverror.find("kv.ini [syssetting] sound: \"4294967297\" is not a number"), std::string::npos) << kverror;
}

// Puts `bytes` in place of the pack entry `name`.
bool ReplaceEntry(const std::string& pack, const std::string& name, const std::string& bytes) {
    int error = 0;
    zip_t* z = zip_open(pack.c_str(), 0, &error);
    if (!z) return false;
    zip_source_t* source = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(z, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) < 0) {
        if (source) zip_source_free(source);
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A login pack cut in half and a server-list picture that is no picture (the page loads it for
// each of its bars): the data check's box names the pack on standard error and in kverror.txt,
// and kverror.txt names each damaged file once, however often it is opened; the pages still draw.
TEST_F(BadDiskRoad, DamagedPacksAndPicturesAreNamedOncePerFile) {
    PlayRoadKeepingErrors([&](const std::string&) { return std::string("500 move 400 300\np30 shot ") + m_game.Path() + "/server.png\np10 quit\n"; },
                          [](const std::string& game) {
                              const std::string login = ReadText(game + "/menu/login.dat");
                              std::ofstream(game + "/menu/login.dat", std::ios::binary | std::ios::trunc)
                                  << login.substr(0, login.size() / 2);
                              ASSERT_TRUE(ReplaceEntry(game + "/menu/server.dat", "menu/server/bar.tcb", "TCB garbage"));
                          });
    const std::string errors = Errors(), kverror = Kverror();
    const std::string box = "[" + mkgame::LanguageLines().at(379) + "] " + mkgame::LanguageLines().at(381);
    EXPECT_EQ(Count(errors, box), 1u) << errors;
    EXPECT_NE(errors.find("data check: menu/login/login.tca cannot be read from menu/login.dat"), std::string::npos) << errors;
    EXPECT_NE(kverror.find("data check: menu/login/login.tca cannot be read from menu/login.dat"), std::string::npos) << kverror;
    EXPECT_EQ(Count(kverror, "damaged file menu/login.dat: not a readable pack"), 1u) << kverror;
    EXPECT_EQ(Count(kverror, "damaged file menu/server/bar.tcb: not a picture of its kind"), 1u) << kverror;
    EXPECT_TRUE(std::filesystem::exists(m_game.Path() + "/server.png"));
}

}  // namespace
