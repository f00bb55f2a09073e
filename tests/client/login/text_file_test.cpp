/*
 * Writes small files with exact bytes into a temporary folder and checks how CTextFile cuts them
 * into lines and how the free file functions resolve paths. ReadLine returns the bytes it
 * consumed, with zero when nothing is left; ReadAll turns a whole file into pairs of text and
 * count, which the first two tests compare with what they expect.
 */
#include "client/login/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Every line the reader gives, with the bytes each call consumed; a file that does not open
// fails the test.
std::vector<std::pair<std::string, int>> ReadAll(const std::string& path, unsigned capacity = 100) {
    CTextFile file;
    std::vector<std::pair<std::string, int>> lines;
    if (!file.Open(path.c_str(), "rb")) {
        ADD_FAILURE() << path << " did not open";
        return lines;
    }
    std::vector<char> line(capacity);
    // The cap of 100 calls ends the test even if ReadLine never returned 0.
    for (int guard = 0; guard < 100; ++guard) {
        int moved = file.ReadLine(line.data(), capacity);
        // The count, not the text, marks the end: a file that starts with "\r\n" gives an empty
        // first line with count 2, and reading goes on.
        if (moved == 0) break;
        lines.emplace_back(std::string(line.data()), moved);
    }
    return lines;
}

using Lines = std::vector<std::pair<std::string, int>>;

TEST(TextFile, LinesAndTheBytesTheyConsume) {
    test_support::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"blank line between", "ab\r\n\r\ncd", {{"ab", 6}, {"cd", 3}}},
        {"last line without end", "one\ntwo", {{"one", 4}, {"two", 4}}},
        {"starts with a line end", "\r\nx\n", {{"", 2}, {"x", 2}}},
        {"lone CR ends lines", "a\rb\r", {{"a", 2}, {"b", 2}}},
        {"NUL inside ends a line", std::string("a\0b", 3), {{"a", 2}, {"b", 2}}},
        {"empty file", "", {}},
    };
    // A run of line ends goes with the line before it, so "ab\r\n\r\n" counts 2 + 4 = 6. A last
    // line without an end counts one extra: "two" gives 4.
    for (const Case& c : cases) {
        std::string path = dir.Write(std::string(c.name) + ".txt", c.bytes);
        EXPECT_EQ(ReadAll(path), c.expected) << c.name;
    }
}

TEST(TextFile, LongLineIsCutToTheCallersBuffer) {
    test_support::TempDir dir;
    std::string path = dir.Write("long.txt", std::string(300, 'x') + "\nnext\n");
    Lines lines = ReadAll(path, 100);
    ASSERT_EQ(lines.size(), 2u);
    // One of the 100 bytes is kept for the terminating NUL, which leaves 99 characters.
    EXPECT_EQ(lines[0].first, std::string(99, 'x'));
    EXPECT_EQ(lines[0].second, 301);  // the whole line is consumed, not only what fitted
    EXPECT_EQ(lines[1].first, "next");
}

TEST(TextFile, MissingFileAndFolderAndReuse) {
    test_support::TempDir dir;
    CTextFile file;
    // The preset text shows that a failed read leaves the buffer untouched.
    char line[16] = "unchanged";
    EXPECT_FALSE(file.Open((dir / "missing.lst").c_str(), "rb"));
    EXPECT_EQ(file.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "unchanged");

    // A folder opens (fopen allows it) but holds no text.
    if (file.Open(dir.Path().c_str(), "rb")) {
        EXPECT_EQ(file.ReadLine(line, sizeof line), 0);
    }

    // Opening again starts over; Close twice is harmless.
    std::string path = dir.Write("a.lst", "first\nsecond\n");
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    EXPECT_GT(file.ReadLine(line, sizeof line), 0);
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    EXPECT_GT(file.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "first");
    file.Close();
    file.Close();
    // The size is still known after Close: 6 + 7 = 13 bytes, line ends included.
    EXPECT_EQ(file.Size(), 13);
}

TEST(TextFile, FileOperationsTakeGamePaths) {
    test_support::TempDir dir;
    test_support::ScopedCurrentDir here(dir.Path());
    dir.Write("Data/Server.LST", "x");
    // The file on disk is Data/Server.LST, so the lookup has to accept backslashes and ignore
    // case.
    EXPECT_TRUE(FileExists(".\\data\\server.lst"));
    EXPECT_FALSE(FileExists(".\\data\\other.lst"));
    EXPECT_EQ(RenameFile(".\\data\\server.lst", ".\\data\\moved.lst"), 0);
    EXPECT_TRUE(FileExists("data/moved.lst"));
    EXPECT_EQ(RemoveFile(".\\DATA\\MOVED.LST"), 0);
    EXPECT_FALSE(FileExists("data/moved.lst"));
    EXPECT_NE(RemoveFile("data/moved.lst"), 0);
}

}  // namespace
