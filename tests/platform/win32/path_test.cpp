#include "platform/win32/path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

using test_support::TempDir;

TEST(ResolvePath, BackslashesAndCaseAreFoundOneComponentAtATime) {
    TempDir dir;
    dir.Write("Menu/Quit/back.TCB", "x");
    const std::string base = dir.Path();
    struct Case {
        std::string in, out;
    } cases[] = {
        {base + "\\menu\\quit\\BACK.tcb", base + "/Menu/Quit/back.TCB"},
        {base + "/Menu/Quit/back.TCB", base + "/Menu/Quit/back.TCB"},
        {base + "\\MENU\\\\quit\\back.tcb", base + "/Menu/Quit/back.TCB"},  // doubled separator
        // A file that does not exist keeps its own spelling below the folders that do.
        {base + "\\menu\\NEW.txt", base + "/Menu/NEW.txt"},
        {base + "\\nothing\\Here.txt", base + "/nothing/Here.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
}

TEST(ResolvePath, RelativeNamesAndExactSpellingWins) {
    TempDir dir;
    dir.Write("kv.ini", "a");
    dir.Write("KV.INI", "b");
    dir.Write("Data/x.dat", "c");
    test_support::ScopedCurrentDir cd(dir.Path());
    EXPECT_EQ(ResolvePath(".\\kv.ini"), "./kv.ini");
    EXPECT_EQ(ResolvePath("Kv.Ini"), "KV.INI");  // no exact match: the smallest name
    EXPECT_EQ(ResolvePath("data\\X.DAT"), "Data/x.dat");
    EXPECT_EQ(ResolvePath(""), "");

    FILE* f = OpenResolvedFile("DATA\\X.dat", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'c');
    std::fclose(f);
    EXPECT_TRUE(ResolvedPathExists("data"));
    EXPECT_FALSE(ResolvedPathExists("data\\y.dat"));
    EXPECT_TRUE(DeleteResolvedFile("DATA\\x.dat"));
    EXPECT_FALSE(ResolvedPathExists("data\\x.dat"));
    // Folders: an existing one in another spelling is kept, a new one is made, a file is no
    // folder.
    EXPECT_TRUE(MakeResolvedFolder("DATA"));
    EXPECT_FALSE(std::filesystem::exists(dir / "DATA"));
    EXPECT_TRUE(MakeResolvedFolder("data\\bmp"));
    EXPECT_TRUE(ResolvedPathExists("Data/bmp"));
    EXPECT_FALSE(MakeResolvedFolder("kv.ini"));
}

// Case-blind lookups remember a folder's names, but a file made after a miss is found: in a
// folder that just changed (within one tick of the file-system clock) and in one long settled.
TEST(ResolvePath, AFileMadeAfterAMissIsFound) {
    TempDir dir;
    dir.Write("fresh/a.txt", "a");
    dir.Write("settled/a.txt", "a");
    const std::string base = dir.Path();
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (base + "/settled").c_str(), past, 0), 0);
    for (const char* folder : {"fresh", "settled"}) {
        const std::string asked = base + "/" + folder + "/NEW.TXT";
        EXPECT_EQ(ResolvePath(asked), asked);   // missed: kept as written
        EXPECT_EQ(ResolvePath(asked), asked);
        dir.Write(std::string(folder) + "/new.txt", "n");
        EXPECT_EQ(ResolvePath(asked), base + "/" + folder + "/new.txt") << folder;
        ASSERT_EQ(::unlink((base + "/" + folder + "/new.txt").c_str()), 0);
        EXPECT_EQ(ResolvePath(asked), asked) << folder;
    }
}
