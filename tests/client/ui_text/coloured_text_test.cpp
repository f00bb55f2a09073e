#include "client/ui/coloured_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Applies the escape at the start of `bytes` the way a drawer of the given consumer would.
struct EscapeCase {
    const char* name;
    std::string bytes;
    EscapeSyntax syntax;
    LetterTable table;
    int length;  // bytes consumed; 0 = no escape (a drawer drops the ESC alone)
    int colour;  // colour after it, starting from 0x123456 with default 0xABCDEF
};

TEST(ColourEscape, FormsAndTablesByConsumer) {
    const EscapeSyntax main = kMainWindowEscapes;
    const EscapeSyntax chat{EscapeLetters::AlphaColon, EscapeBrackets::StrictOrLetter};
    const EscapeSyntax textBox{EscapeLetters::ColonTo7F, EscapeBrackets::StrictOrLetter};
    const EscapeSyntax history{EscapeLetters::Any, EscapeBrackets::StrictOrLetter};
    const EscapeSyntax loose{EscapeLetters::Any, EscapeBrackets::Loose};
    const std::vector<EscapeCase> cases = {
        {"bright red", "\x1b[1;31m", main, LetterTable::MainWindow, 7, 0xFF0000},
        {"bright 8 keeps colour", "\x1b[1;38m", main, LetterTable::MainWindow, 7, 0x123456},
        {"bright without m", "\x1b[1;31", main, LetterTable::MainWindow, 0, 0x123456},
        {"default form", "\x1b[2;37;0m", main, LetterTable::MainWindow, 9, 0xABCDEF},
        {"dark 7", "\x1b[37m", main, LetterTable::MainWindow, 5, 0xBFBFBF},
        {"dark 0", "\x1b[30mX", main, LetterTable::MainWindow, 5, 0x000000},
        {"dark 9 keeps colour", "\x1b[39m", main, LetterTable::MainWindow, 5, 0x123456},
        {"letter N is default", "\x1bN", main, LetterTable::MainWindow, 2, 0xABCDEF},
        {"letter e main", "\x1b" "e", main, LetterTable::MainWindow, 2, 0xA956CE},
        {"letter e text box", "\x1b" "e", textBox, LetterTable::TextBox, 2, 0xFAD67E},
        {"letter e chat list", "\x1b" "e", chat, LetterTable::ChatList, 2, 0xFAD67E},
        {"letter A text box", "\x1b" "A", textBox, LetterTable::TextBox, 2, 0xFF59FF},
        {"letter A chat list keeps", "\x1b" "A", chat, LetterTable::ChatList, 2, 0x123456},
        {"colon not a main escape", "\x1b:", main, LetterTable::MainWindow, 0, 0x123456},
        {"colon chat list", "\x1b:", chat, LetterTable::ChatList, 2, 0xEAEAEA},
        {"colon text box", "\x1b:", textBox, LetterTable::TextBox, 2, 0xEAEAEA},
        {"text box takes 0x7F", "\x1b\x7f", textBox, LetterTable::TextBox, 2, 0x123456},
        {"text box refuses '9'", "\x1b" "9", textBox, LetterTable::TextBox, 0, 0x123456},
        {"bracket letter consumed", "\x1b[", main, LetterTable::MainWindow, 2, 0x123456},
        {"ESC at end", "\x1b", main, LetterTable::MainWindow, 0, 0x123456},
        {"loose bright ignores middle", "\x1b[1xx5m", loose, LetterTable::HistoryBox, 7, 0xFF00FF},
        {"strict bright refuses it", "\x1b[1xx5m", main, LetterTable::MainWindow, 0, 0x123456},
        {"loose default", "\x1b[2.....m", loose, LetterTable::HistoryBox, 9, 0xABCDEF},
        {"loose falls back to letter", "\x1b[2", loose, LetterTable::HistoryBox, 2, 0x123456},
        // An incomplete form: no escape for the main window, the letter '[' for the text box,
        // chat list and history box drawers (underlining there).
        {"main drops ESC before [1", "\x1b[1Ann", main, LetterTable::MainWindow, 0, 0x123456},
        {"chat list takes [ before 1", "\x1b[1Ann", chat, LetterTable::ChatList, 2, 0x123456},
        {"text box takes [ before 2", "\x1b[2Ann", textBox, LetterTable::TextBox, 2, 0x123456},
        {"history box takes [ before 3", "\x1b[3Ann", history, LetterTable::HistoryBox, 2, 0x123456},
        {"chat list still reads a whole form", "\x1b[1;31m", chat, LetterTable::ChatList, 7, 0xFF0000},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorEscape esc = MatchColorEscape(c.bytes.data(), c.bytes.size(), c.syntax);
        EXPECT_EQ(esc.length, c.length);
        int colour = 0x123456;
        ApplyColorEscape(esc, c.table, 0xABCDEF, &colour);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(ColourEscape, ParseColorEscapeReturnsBytesAfterEsc) {
    struct {
        const char* text;
        int result;
        int colour;
    } cases[] = {
        {"\x1b[1;32m", 6, 0x00FF00},
        {"\x1b[1;38m", 6, 0xFFFFFF},  // no change from the default
        {"\x1b[2;37;0m", 8, 0xFFFFFF},
        {"\x1b[34m", 4, 0x00007F},
        {"\x1bR", 1, 0xFF0000},
        {"\x1bZ", 1, 0xFFFFFF},  // letter without an entry: the default
        {"\x1b:", 0, 0xFFFFFF},
        {"\x1b[1;3", 0, 0xFFFFFF},  // cut bright form: no escape at all
        {"\x1b[x", 1, 0xFFFFFF},    // ESC '[' without a form digit is a letter escape
        {"abc", 0, 0xFFFFFF},
        {"\x1b", 0, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + 1);
        int colour = 0;
        EXPECT_EQ(ParseColorEscape(c.text, 0xFFFFFF, &colour), c.result);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(ColourEscape, ColorFromLetterMapsNToWhiteAndSkipsUnknown) {
    int colour = 7;
    ColorFromLetter('N', &colour);
    EXPECT_EQ(colour, 0xFFFFFF);
    ColorFromLetter('d', &colour);
    EXPECT_EQ(colour, 0xF2B13C);
    ColorFromLetter('Z', &colour);
    EXPECT_EQ(colour, 0xF2B13C);
    ColorFromLetter(':', &colour);
    EXPECT_EQ(colour, 0xEAEAEA);
}

TEST(ColourTag, RecognisedOnlyWhenAllSevenBytesLieBeforeTheEnd) {
    const char text[] = " ^piv*Rhello";
    int colour = 1;
    EXPECT_EQ(ParseColorTag(text, text + 7, &colour), 7);  // letter is the last byte
    EXPECT_EQ(colour, 0xFF0000);
    colour = 1;
    EXPECT_EQ(ParseColorTag(text, text + 6, &colour), 0);  // letter at the end
    EXPECT_EQ(colour, 1);
    const char other[] = " ^piv*Q";
    EXPECT_TRUE(IsColorTag(other, other + 7));
    EXPECT_EQ(ParseColorTag(other, other + 7, &colour), 7);
    EXPECT_EQ(colour, 1);  // Q names no colour
    const char digit[] = " ^piv*1";
    EXPECT_FALSE(IsColorTag(digit, digit + 7));
}

TEST(EmoteCode, OneOrTwoDigits) {
    int n = -1;
    const char a[] = "#07x";
    EXPECT_EQ(ParseEmoteCode(a, a + 4, &n), 3);
    EXPECT_EQ(n, 7);
    const char b[] = "#5";
    EXPECT_EQ(ParseEmoteCode(b, b + 2, &n), 2);
    EXPECT_EQ(n, 5);
    const char c[] = "#123";
    EXPECT_EQ(ParseEmoteCode(c, c + 4, &n), 3);
    EXPECT_EQ(n, 12);
    const char d[] = "#x";
    EXPECT_EQ(ParseEmoteCode(d, d + 2, &n), 0);
    EXPECT_EQ(ParseEmoteCode(c, c + 1, &n), 0);
}

TEST(CutHalfCharacter, RemovesOnlyALoneTrailingLeadByte) {
    struct {
        std::string in, out;
    } cases[] = {
        {"ab\xc4", "ab"},
        {"ab\xc4\xe3", "ab\xc4\xe3"},
        {"\xc4\xe3\xba", "\xc4\xe3"},
        {"\xc4\xe3\xba\xc3", "\xc4\xe3\xba\xc3"},
        {"a\xc4" "b\xc4", "a\xc4" "b"},  // 'b' is the trail byte of the first character
        {"", ""},
    };
    for (const auto& c : cases) {
        std::vector<char> buf(c.in.begin(), c.in.end());
        buf.push_back(0);
        CutHalfCharacter(buf.data());
        EXPECT_EQ(std::string(buf.data()), c.out);
    }
}

TEST(CutHalfCharacter, CopyTextCutNeverHalvesACharacter) {
    char dst[6];
    CopyTextCut(dst, sizeof dst, "ab\xc4\xe3\xba\xc3");  // 5 bytes fit: the second character is halved
    EXPECT_STREQ(dst, "ab\xc4\xe3");
    CopyTextCut(dst, sizeof dst, "abc");
    EXPECT_STREQ(dst, "abc");
    CopyTextCut(dst, sizeof dst, nullptr);
    EXPECT_STREQ(dst, "");
}

TEST(VisibleTextLength, EscapesCountNothing) {
    struct {
        const char* text;
        int length;
    } cases[] = {
        {"\x1bRab", 2},
        {"abc\x1b", 3},                                // ESC alone at the end
        {"\x1b[1;31mx\x1b[2;37;0my\x1b[32mz", 3},
        {"\x1b[1??", 3},                               // no 'm' in place: ESC '[' skipped, "1??" counted
        {"\x1b\x1b\x1bRq", 1},                         // ESC ESC, then ESC R
        {"\xc4\xe3", 2},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VisibleTextLength(c.text), c.length) << c.text;
    EXPECT_EQ(VisibleLineLength("\x1bGab\ncdef"), 2);
}

TEST(WrapTextLines, FiveLinesOf24CutAfterTheFifthWithDots) {
    const std::string text(300, 'x');
    char dst[200];
    const char* rest = WrapTextLines(dst, sizeof dst, text.c_str(), 24, 5);
    ASSERT_NE(rest, nullptr);
    // The first line takes 25 bytes, the others 24; the fifth break stops the copy.
    EXPECT_EQ(rest - text.c_str(), 25 + 24 * 4);
    const std::string out(dst);
    EXPECT_EQ(out.substr(out.size() - 3), "...");
    EXPECT_EQ(out.substr(0, 26), std::string(25, 'x') + "\n");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
}

TEST(WrapTextLines, WholeTextFitsReturnsNull) {
    char dst[64];
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, "short", 24, 5), nullptr);
    EXPECT_STREQ(dst, "short");
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, "", 24, 5), nullptr);
    EXPECT_STREQ(dst, "");
}

TEST(WrapTextLines, EscapesDoNotCountTowardsTheLine) {
    char dst[64];
    // Five visible bytes then an escape then five more: lineBytes 6 breaks after the escape's
    // bytes only once the visible count passes the limit.
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, "abcde\x1bRfghij", 6, 0), nullptr);
    EXPECT_STREQ(dst, "abcde\x1bRfg\nhij");
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, "abcdefghij", 6, 0), nullptr);
    EXPECT_STREQ(dst, "abcdefg\nhij");
}

TEST(WrapTextLines, TwoByteCharactersAreNeverSplit) {
    char dst[64];
    // Lead bytes break at i >= limit: three characters (6 bytes) per line of 6.
    const char* gbk = "\xc4\xe3\xba\xc3\xc4\xe3\xba\xc3\xc4\xe3";
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, gbk, 6, 0), nullptr);
    EXPECT_STREQ(dst, "\xc4\xe3\xba\xc3\xc4\xe3\n\xba\xc3\xc4\xe3");
    // A lead byte just before the NUL is one invalid character: the copy ends before it.
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, "ab\xc4", 6, 0), nullptr);
    EXPECT_STREQ(dst, "ab");
}

TEST(WrapTextLines, TextLineFeedCountsALine) {
    char dst[64];
    const char* text = "a\nb\nc\nd";
    const char* rest = WrapTextLines(dst, sizeof dst, text, 24, 2);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest - text, 4);
    EXPECT_STREQ(dst, "a\nb...");
}

TEST(WrapTextLines, SmallDestinationAlwaysKeepsItsNul) {
    const std::string text(100, 'y');
    for (int size : {1, 2, 3, 4, 5, 8, 26, 27, 28}) {
        SCOPED_TRACE(size);
        std::vector<char> dst(static_cast<size_t>(size) + 1, '#');  // one guard byte after
        WrapTextLines(dst.data(), size, text.c_str(), 24, 5);
        EXPECT_EQ(dst[static_cast<size_t>(size) - 1], 0);
        EXPECT_EQ(dst[static_cast<size_t>(size)], '#');
    }
    // Two-byte characters that no longer fit end the copy whole.
    char dst[4];
    EXPECT_EQ(WrapTextLines(dst, sizeof dst, "\xc4\xe3\xba\xc3", 24, 0), nullptr);
    EXPECT_STREQ(dst, "\xc4\xe3");
}

TEST(ReadDecimal, ReadsLikePercentDWithinBounds) {
    const char* s = " -42x";
    int v = 0;
    EXPECT_TRUE(ReadDecimal(s, s + 5, &v));
    EXPECT_EQ(v, -42);
    EXPECT_FALSE(ReadDecimal(s, s + 2, &v));  // the sign is the last byte in bounds
    const char* big = "99999999999999999999";
    EXPECT_TRUE(ReadDecimal(big, big + 20, &v));
    EXPECT_EQ(v, 2147483647);
}

}  // namespace
