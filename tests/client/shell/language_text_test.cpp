/*
 * Loads a text file into a global table of lines and reads it back by index. Each load replaces
 * the table and FreeLanguageText empties it, so the tests share this state and have to reload or
 * free it. A line may also serve as a format, but just when its conversions fit the arguments
 * given.
 */
#include "client/shell/language_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {
struct Loaded {
    int count;
    std::string lines[4];
};

// The folder goes away on return while the table stays loaded, so callers can go on to use
// LanguageLine. Four slots are read whatever the count is, which relies on unused slots holding an
// empty text.
Loaded LoadBytes(const std::string& bytes) {
    TempDir dir;
    std::string path = dir.Write("LanguageData.dat", bytes);
    LoadLanguageText(path.c_str());
    Loaded out{g_languageTextCount, {}};
    for (int i = 0; i < 4; ++i) out.lines[i] = g_languageText[i];
    return out;
}
}  // namespace

TEST(LanguageText, LineFormsAndHeaders) {
    // A line counts once its line feed is read, so "four" at the end of the first case is dropped
    // and the count is 3. One CR before the line feed is removed and others stay.
    struct Case {
        const char* what;
        std::string bytes;
        int count;
        const char* lines[4];
    } cases[] = {
        {"CR LF lines, unterminated last line", "one\r\ntwo\r\nthree\r\nfour", 3, {"one", "two", "three", ""}},
        {"LF lines", "a\nb\n", 2, {"a", "b", "", ""}},
        {"empty middle line", "a\r\n\r\nc\r\n", 3, {"a", "", "c", ""}},
        {"0xEF 0xFF header skipped", "\xEF\xFFhead\nx\n", 2, {"head", "x", "", ""}},
        {"0xEF 0xBB is text", "\xEF\xBBx\n", 1, {"\xEF\xBBx", "", "", ""}},
        {"leading line feed keeps an empty line 0", "\nfirst\nsecond\n", 3, {"", "first", "second", ""}},
        {"header then line feed", "\xEF\xFF\nx\n", 2, {"", "x", "", ""}},
        {"only a CR before LF is dropped", "a\rb\r\r\n", 1, {"a\rb\r", "", "", ""}},
        {"double-byte text kept", "\xC4\xE3\xBA\xC3%s\r\n", 1, {"\xC4\xE3\xBA\xC3%s", "", "", ""}},
        {"empty file", "", 0, {"", "", "", ""}},
        {"no line feed at all", "lonely", 0, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        Loaded got = LoadBytes(c.bytes);
        EXPECT_EQ(got.count, c.count) << c.what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got.lines[i], c.lines[i]) << c.what << " line " << i;
    }
    FreeLanguageText();
}

TEST(LanguageText, AtMostAThousandLines) {
    std::string bytes;
    for (int i = 0; i < 1200; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    LoadBytes(bytes);
    EXPECT_EQ(g_languageTextCount, 1000);
    EXPECT_STREQ(LanguageLine(999), "line 999");
    EXPECT_STREQ(LanguageLine(1000), "");
    EXPECT_STREQ(LanguageLine(-1), "");

    FreeLanguageText();
    EXPECT_EQ(g_languageTextCount, 0);
    EXPECT_STREQ(g_languageText[0], "");
    EXPECT_STREQ(LanguageLine(999), "");
}

TEST(LanguageText, AMissingFileLeavesTheTableEmptyAndIsLogged) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    // Something is loaded first, so that the empty table below proves that a failed load clears
    // the old lines.
    LoadBytes("old\n");
    LoadLanguageText();  // no LanguageData.dat here
    EXPECT_EQ(g_languageTextCount, 0);
    EXPECT_STREQ(LanguageLine(0), "");
    EXPECT_EQ(dir.Read("kverror.txt"), "load LanguageData.dat failed\n");
}

TEST(LanguageText, LinesAreFormatsOnlyWhenTheyFitTheArguments) {
    LoadBytes("Tovarin %s\nbad %d\nworse %s %n\nplain\n");
    char out[64];
    FormatLanguageLine(out, sizeof out, 0, "fallback %s", "1.0");
    EXPECT_STREQ(out, "Tovarin 1.0");
    FormatLanguageLine(out, sizeof out, 1, "fallback %s", "1.0");
    EXPECT_STREQ(out, "fallback 1.0");
    FormatLanguageLine(out, sizeof out, 2, "fallback %s", "1.0");
    EXPECT_STREQ(out, "fallback 1.0");
    FormatLanguageLine(out, sizeof out, 3, "fallback %s", "1.0");
    EXPECT_STREQ(out, "plain");  // fewer conversions than arguments is fine
    FormatLanguageLine(out, sizeof out, 500, "fallback %s", "1.0");
    EXPECT_STREQ(out, "");       // a line that was not loaded is an empty text
    FreeLanguageText();
}
