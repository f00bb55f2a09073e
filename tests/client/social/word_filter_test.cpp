// The banned-word filters: the masking filter of shown text and the hashed filter of sent lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/social/word_filter.h"
#include "client/social/word_hash_filter.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"

namespace {

std::string Inverted(std::string text) {
    for (char& c : text) c = static_cast<char>(~static_cast<unsigned char>(c));
    return text;
}

std::string Masked(CWordFilter& filter, std::string text) {
    filter.Mask(text.data());
    return text;
}

TEST(WordFilter, LoadsTheInvertedListAndMasksEveryOccurrence) {
    test_support::TempDir dir;
    // A decoded 0 byte ends the list: "late" is not a word.
    const std::string path = dir.Write("banstr.dat", Inverted(std::string("**bad*ugly**\0late", 17)));
    CWordFilter filter(path.c_str());
    EXPECT_EQ(filter.WordDataLength(), 12);
    EXPECT_EQ(Masked(filter, "a bad, ugly, bad* late"), "a ***, ****, ***\x2a late");
    // One object serves any number of texts.
    EXPECT_EQ(Masked(filter, "ugly"), "****");

    CWordFilter missing((dir / "none.dat").c_str());
    EXPECT_EQ(Masked(missing, "bad"), "bad");
}

TEST(WordFilter, MatchesWholeCharactersOfDoubleByteText) {
    CWordFilter filter;
    // Two double-byte words and a single-byte one.
    filter.SetWords("\xb0\xa1\xb0\xa2*\xa2\xb0*A");
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"x\xb0\xa1\xb0\xa2y", "x****y"},
        // The word's bytes straddle two text characters: \xa2\xb0 in \xb0\xa2\xb0\xa1.
        {"\xb0\xa2\xb0\xa1", "\xb0\xa2\xb0\xa1"},
        // A single-byte word on a trail byte (\xb0A is one character) stays.
        {"\xb0" "AA", "\xb0" "A*"},
        // A lead byte cut off at the end of the text is not a whole character.
        {"\xb0\xa1\xb0", "\xb0\xa1\xb0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Masked(filter, c.text), c.expected) << c.text;
}

TEST(WordFilter, AWordAfterAPartialMatchIsStillFound) {
    CWordFilter filter;
    filter.SetWords("bad");
    EXPECT_EQ(Masked(filter, "babad"), "ba***");
    EXPECT_EQ(Masked(filter, "bbad bad"), "b*** ***");
    // A listed word cut inside a double-byte character never matches.
    filter.SetWords("x\xb0");
    EXPECT_EQ(Masked(filter, "x\xb0\xa1 x"), "x\xb0\xa1 x");
}

TEST(WordHashFilter, ChecksStarOneLeftmostWordAtATime) {
    CWordHashFilter filter(500);
    filter.AddWord("ugly");
    filter.AddWord("bad");
    char line[] = "say ugly bad ugly\r\n";
    EXPECT_EQ(filter.Check(line), 0);
    EXPECT_STREQ(line, "say **** bad ugly\r\n");
    EXPECT_EQ(filter.Check(line), 0);
    EXPECT_STREQ(line, "say **** *** ugly\r\n");
    char clean[] = "say hello\r\n";
    EXPECT_EQ(filter.Check(clean), 1);
    EXPECT_STREQ(clean, "say hello\r\n");
}

TEST(WordHashFilter, LineEndAndCharacterBoundaries) {
    CWordHashFilter filter(500);
    filter.AddWord("ab");
    filter.AddWord("b");             // one byte: never matches with this many buckets
    filter.AddWord("\xa1" "c");      // only ever a trail byte in the lines below
    filter.AddWord("z\xb0");         // would cut the character \xb0\xa1 in two
    struct Case {
        const char* line;
        int result;
        const char* after;
    } cases[] = {
        {"xx ab\r\n", 0, "xx **\r\n"},
        {"xxxxab", 1, "xxxxab"},  // starts in the last three bytes
        {"bbbbbbbb\r\n", 1, "bbbbbbbb\r\n"},
        {"\xb0\xa1" "cxxx", 1, "\xb0\xa1" "cxxx"},
        {"z\xb0\xa1xxx", 1, "z\xb0\xa1xxx"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(filter.Check(line.data()), c.result) << c.line;
        EXPECT_EQ(line, c.after) << c.line;
    }
}

TEST(WordHashFilter, BucketsAndLoading) {
    EXPECT_EQ(CWordHashFilter(0).BucketCount(), 10);
    EXPECT_EQ(CWordHashFilter(-3).BucketCount(), 10);
    EXPECT_EQ(HashBanWord("\xff\xff"), 4335u);

    test_support::TempDir dir;
    // An over-long line is cut to 29 bytes without splitting its last character; words that
    // share their first two bytes share a bucket in file order.
    std::string list = "\r\nabcd\r\n\r\nabxy\n" + std::string(28, 'q') + "\xb0\xa1\r";
    while (list.size() < 1000) list += "filler\n";
    const std::string path = dir.Write("newmap.txt", Inverted(list));
    CWordHashFilter filter(500);
    ASSERT_TRUE(filter.Load(path.c_str()));
    const auto& bucket = filter.Bucket(int(HashBanWord("ab") % 500));
    ASSERT_GE(bucket.size(), 2u);
    EXPECT_EQ(bucket[0], "abcd");
    EXPECT_EQ(bucket[1], "abxy");
    EXPECT_EQ(filter.Bucket(int(HashBanWord("qq") % 500)), std::vector<std::string>{std::string(28, 'q')});
    // A short list or a missing file is refused.
    CWordHashFilter small(500);
    EXPECT_FALSE(small.Load(dir.Write("short.txt", Inverted("abcd\r\n")).c_str()));
    EXPECT_FALSE(small.Load((dir / "none.txt").c_str()));
    // The table dump names every bucket.
    ASSERT_TRUE(filter.Dump((dir / "filterlog.txt").c_str()));
    EXPECT_NE(dir.Read("filterlog.txt").find("j=0 : abcd"), std::string::npos);
}

}  // namespace

// The word list of sent lines lies inside menu/share.dat in a game folder as mkgame writes it:
// the program's own loader must find it there, with no loose copy beside the pack.
TEST(WordHashFilter, LoadsTheWordListFromInsideTheSharedPack) {
    test_support::TempDir dir;
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(dir.Path(), options, &error)) << error;
    ASSERT_FALSE(std::filesystem::exists(dir / "menu/share/newmap.txt"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ASSERT_EQ(WFile::OpenDataFile("menu/share.dat"), 0);
    CWordHashFilter filter(500);
    const bool loaded = filter.Load("menu/share/newmap.txt");
    char line[] = "say badword007 now";
    const int result = filter.Check(line);
    WFile::CloseDataFile("menu/share.dat");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(line, "say ********** now");
}
