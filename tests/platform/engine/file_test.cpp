// Reading files through the open packs and the game folder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/file.h"

namespace fs = std::filesystem;

namespace {

// A game folder of its own, made the current directory for the test.
class GameFolder : public ::testing::Test {
protected:
    // Process id and test name keep tests that run at the same time apart; remove_all clears what
    // an earlier process with the same id may have left. The old directory is saved before the
    // switch so TearDown can return to it.
    void SetUp() override {
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() / ("wfile_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    // Open packs belong to WFile as a whole, not to the fixture, so they are closed here lest the
    // next test find them. The current directory is left before it is deleted.
    void TearDown() override {
        WFile::CloseAllDataFiles();
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    static void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
        // A bare name such as "b.zip" has an empty parent path, which create_directories would
        // reject, so "." stands in.
        fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        for (auto& f : files) {
            // The last argument 0 leaves the buffer owned by the caller. libzip reads it only in
            // zip_close, so the strings in files must stay alive and unchanged until then.
            zip_source_t* src = zip_source_buffer(z, f.second.data(), f.second.size(), 0);
            // ZIP_FL_ENC_RAW stores the name's bytes as given, so backslashes and capitals reach
            // the reader untouched.
            ASSERT_GE(zip_file_add(z, f.first.c_str(), src, ZIP_FL_ENC_RAW), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    static void WriteLoose(const std::string& path, const std::string& text) {
        fs::path p(path);
        if (!p.parent_path().empty()) fs::create_directories(p.parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // The "<missing>" marker keeps a failed open distinct from an empty file, which gives "".
    static std::string ReadAll(const char* path) {
        WFile f;
        if (f.Open(path) != 0) return "<missing>";
        std::string s(size_t(f.GetSize()), '\0');
        f.Read(s.data(), f.GetSize(), nullptr);
        return s;
    }

    fs::path m_old, m_dir;
};

TEST_F(GameFolder, OpenPackFirstThenLooseFilesAndClosedPackGone) {
    WriteZip("menu/share.dat", {{"menu/share/back.tcb", "from pack"}, {"menu/share/only.txt", "pack only"}});
    WriteLoose("menu/share/back.tcb", "loose");
    EXPECT_EQ(ReadAll("menu/share/back.tcb"), "loose");
    ASSERT_EQ(WFile::OpenDataFile("menu\\share.dat"), 0);
    EXPECT_EQ(WFile::OpenDataFile("MENU/Share.dat"), 0);  // already open: harmless
    EXPECT_EQ(ReadAll("menu/share/back.tcb"), "from pack");
    EXPECT_EQ(ReadAll("Menu\\Share\\BACK.TCB"), "from pack");  // any case, either slash
    EXPECT_EQ(ReadAll("menu/share/only.txt"), "pack only");
    // One close is enough after two opens: opening an already open pack does not add a count that
    // must be matched.
    WFile::CloseDataFile("menu/share.dat");
    EXPECT_EQ(ReadAll("menu/share/only.txt"), "<missing>");
    EXPECT_EQ(ReadAll("menu/share/back.tcb"), "loose");
}

// A pack opened again after its close reads as its file is now: unchanged, replaced by a file
// of the same size, or gone.
TEST_F(GameFolder, APackOpenedAgainReadsItsFileAsItIsNow) {
    WriteZip("char/a.dat", {{"a/one.tca", "first"}});
    // Dating the file ten seconds back also makes the later rewrite visible by its write time,
    // because "first" and "again" have five letters each and the archive's length does not change.
    const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(10);
    fs::last_write_time("char/a.dat", past);  // an old file: its pack is kept when closed
    // The second round opens the pack after a close with the file untouched, so a kept pack must
    // serve the same content again and still be hidden while closed.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(WFile::OpenDataFile("char/a.dat"), 0);
        EXPECT_EQ(ReadAll("char/a/one.tca"), "first");
        WFile::CloseDataFile("char/a.dat");
        EXPECT_EQ(ReadAll("char/a/one.tca"), "<missing>");
    }
    // Rewritten in place: the same file, as long as before.
    WriteZip("b.zip", {{"a/one.tca", "again"}});
    {
        // Copying into the existing path keeps the file's identity, where replacing it could give
        // a new one. The block ends both streams, so the bytes are on file before the pack is
        // opened.
        std::ifstream in("b.zip", std::ios::binary);
        std::ofstream out("char/a.dat", std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    ASSERT_EQ(WFile::OpenDataFile("char/a.dat"), 0);
    EXPECT_EQ(ReadAll("char/a/one.tca"), "again");
    WFile::CloseDataFile("char/a.dat");
    fs::remove("char/a.dat");
    EXPECT_EQ(WFile::OpenDataFile("char/a.dat"), -1);
    EXPECT_EQ(ReadAll("char/a/one.tca"), "<missing>");
}

TEST_F(GameFolder, NamesRelativeToThePackAndAbsolutePaths) {
    // The first name is joined to the pack's folder, menu + quit\back.tcb, and the second to the
    // pack's path without its extension, menu/quit + Icon.TCA.
    WriteZip("menu/quit.dat", {{"quit\\back.tcb", "a"}, {"Icon.TCA", "b"}});
    ASSERT_EQ(WFile::OpenDataFile("menu/quit.dat"), 0);
    EXPECT_EQ(ReadAll("menu/quit/back.tcb"), "a");   // stored from the pack's folder
    EXPECT_EQ(ReadAll("menu/quit/icon.tca"), "b");   // stored from the pack's own name
    // No menu/quit folder exists on disk, so "a" can only come from the pack, found by way of the
    // current directory's prefix.
    std::string absolute = (fs::current_path() / "menu/quit/back.tcb").string();
    EXPECT_EQ(ReadAll(absolute.c_str()), "a");
}

TEST_F(GameFolder, MissingFilesAndPacksFailCleanly) {
    EXPECT_EQ(WFile::OpenDataFile("nothing.dat"), -1);
    WriteLoose("broken.dat", "not a zip at all");
    // This file exists, so the failure comes from its content, unlike the missing pack above.
    EXPECT_EQ(WFile::OpenDataFile("broken.dat"), -1);
    EXPECT_FALSE(WFile::IsDataFileOpen("broken.dat"));
    WFile f;
    EXPECT_EQ(f.Open("no/such/file.tcb"), -1);
    EXPECT_FALSE(f.IsOpen());
    char buf[4];
    // Starting at 7 shows that Read itself stores the zero, even on a file that never opened.
    int got = 7;
    EXPECT_EQ(f.Read(buf, 4, &got), 0);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(f.Open(nullptr), -1);
    EXPECT_EQ(f.Open(""), -1);
}

TEST_F(GameFolder, ReadSkipTellStopAtTheEnd) {
    WriteLoose("Data/Some File.BIN", "0123456789");
    WFile f;
    ASSERT_EQ(f.Open("data\\some file.bin"), 0);  // case-insensitive on disk
    EXPECT_EQ(f.GetSize(), 10);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "012");
    // Skip returns the new position, 3 + 4 = 7, whereas Read returns a byte count. Skipping 100
    // further on therefore gives the file's end, 10.
    EXPECT_EQ(f.Skip(4), 7);
    EXPECT_EQ(f.Tell(), 7);
    int got = 0;
    // Eight bytes are asked for with 10 - 7 = 3 left, so both the result and got report the short
    // count.
    EXPECT_EQ(f.Read(buf, 8, &got), 3);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(f.Skip(100), 10);
    EXPECT_EQ(f.Read(buf, 1), 0);
    // Load reuses an object whose position is at the end, and GetData still gives the content from
    // its first byte.
    EXPECT_EQ(f.Load("DATA/some file.bin"), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetData()), 10), "0123456789");
}

// A key comes out in lower case with forward slashes, without a leading "./" or doubled slashes.
// Folding must step over whole double-byte characters: turning the trail byte 0x41 into 0x61 would
// name a different character.
TEST(PackKey, FoldsOnlySingleByteLetters) {
    EXPECT_EQ(WFile::PackKey("Menu\\Share\\A.TCB"), "menu/share/a.tcb");
    EXPECT_EQ(WFile::PackKey("./menu//x"), "menu/x");
    // A double-byte character whose trail byte is 'A' keeps it.
    EXPECT_EQ(WFile::PackKey("\xB0\x41.TXT"), "\xB0\x41.txt");
}

}  // namespace
