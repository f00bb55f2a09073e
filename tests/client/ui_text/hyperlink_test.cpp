/*
 * Checks how links embedded in text are read: a TAB with an opener character, a number, a comma,
 * the display text, '=', values, and a closing TAB with its closer. ParseHyperlink reads a link
 * starting at the first byte and reports its parts as byte offsets, FindHyperlinkAt searches a
 * longer text for the link around a position, and HyperlinkCharAt turns a pixel offset into a
 * character of the display text. End offsets are one past the closer.
 */
#include "client/ui/hyperlink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the values with -7 so that a value the parser never wrote can be told from the -1 it
// leaves when no complete link is found.
HyperlinkInfo Cleared() {
    HyperlinkInfo info{};
    info.value1 = info.value2 = info.value3 = -7;
    return info;
}

TEST(ParseHyperlink, Table) {
    struct Case {
        const char* name;
        std::string link;
        int found, kind, end, textStart, textLength;
        std::string text;
        int v1, v2, v3;  // -7: left as the caller cleared it
    };
    // In the first row the comma is byte 10, so the text starts at 11; '=' at 14 makes it 3 bytes
    // long, and the closer at 20 gives end 21.
    const Case cases[] = {
        {"player", "\t+16777215,Ann=1234\t-", 1, 1, 21, 11, 3, "Ann", 1234, -7, -7},
        {"item with three values", "\t*255,[Sword]=1,2,3\t/", 1, 2, 21, 6, 7, "[Sword]", 1, 2, 3},
        {"kind 3", "\t#0,x=5,6\t$tail", 1, 3, 11, 4, 1, "x", 5, 6, -7},
        {"kind 4 by default", "\t<0,abc=\tH", 1, 4, 10, 4, 3, "abc", -7, -7, -7},
        {"pet", "\t(15921664,[Cat]=77\t)", 1, 5, 21, 11, 5, "[Cat]", 77, -7, -7},
        {"no '='", "\t*255,abc\t/", 0, 0, -1, -1, -1, "", -1, -1, -1},
        {"no closer", "\t+255,Ann=1", 0, 0, -1, -1, -1, "", -1, -1, -1},
        {"two '='", "\t+255,a=b=7\t-", 1, 1, 13, 6, 1, "a", -7, -7, -7},
        {"any closer ends any link", "\t*255,[a]=1\t)", 1, 2, 13, 6, 3, "[a]", 1, -7, -7},
        {"',' after '=' is also the text separator", "\t+255=1,2\t-", 0, 0, -1, -1, -1, "", -1, -1, -1},
        {"second ',' in the text stays text", "\t+1,a,b=9\t-", 1, 1, 11, 4, 3, "a,b", 9, -7, -7},
        {"closer TAB as the last byte", "\t+1,a=9\t", 0, 0, -1, -1, -1, "", -1, -1, -1},
        {"value read stops at the link", "\t+1,a=\t-5", 1, 1, 8, 4, 1, "a", -7, -7, -7},
        {"two-byte display text", "\t+1,\xc4\xe3\xba\xc3=3\t-", 1, 1, 12, 4, 4, "\xc4\xe3\xba\xc3", 3, -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HyperlinkInfo info = Cleared();
        // True means only that the text begins with an opener. The rows with found 0 return true
        // as well, so a caller has to look at found before using the offsets or the text.
        EXPECT_TRUE(ParseHyperlink(c.link.c_str(), &info));
        EXPECT_EQ(info.found, c.found);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.end, c.end);
        EXPECT_EQ(info.textStart, c.textStart);
        EXPECT_EQ(info.textLength, c.textLength);
        if (c.found) {
            EXPECT_EQ(std::string(info.text), c.text);
        }
        EXPECT_EQ(info.value1, c.v1);
        EXPECT_EQ(info.value2, c.v2);
        EXPECT_EQ(info.value3, c.v3);
    }
}

TEST(ParseHyperlink, RefusesWhatStartsNoLink) {
    HyperlinkInfo info = Cleared();
    EXPECT_FALSE(ParseHyperlink(nullptr, &info));
    EXPECT_FALSE(ParseHyperlink("", &info));
    EXPECT_FALSE(ParseHyperlink("\t", &info));
    EXPECT_FALSE(ParseHyperlink("\t-abc", &info));
    EXPECT_FALSE(ParseHyperlink("x\t+1,a=1\t-", &info));
    // The kind tests are satisfied by the two opener bytes alone and say nothing about whether the
    // link is complete.
    EXPECT_TRUE(IsPlayerLink("\t+"));
    EXPECT_TRUE(IsItemLink("\t*"));
    EXPECT_TRUE(IsKind3Link("\t#"));
    EXPECT_TRUE(IsKind4Link("\t<"));
    EXPECT_TRUE(IsPetLink("\t("));
    EXPECT_FALSE(IsPetLink("\t+"));
}

TEST(ParseHyperlink, LongDisplayTextIsCutTo199BytesWithoutHalvingACharacter) {
    std::string name = "a";
    for (int k = 0; k < 120; ++k) name += "\xc4\xe3";  // 241 bytes; byte 199 is a lead byte
    const std::string link = "\t*1," + name + "=1\t/";
    HyperlinkInfo info = Cleared();
    ASSERT_TRUE(ParseHyperlink(link.c_str(), &info));
    // The length is that of the text in the link, not of the shortened copy, so it must not be
    // used to index info.text.
    EXPECT_EQ(info.textLength, 241);
    EXPECT_EQ(std::string(info.text), name.substr(0, 199));
    // The extra letter moves every pair on by one byte: two letters and 98 pairs make 198, and a
    // 199th byte would be half a character.
    const std::string odd = "\t*1,ab" + name.substr(1) + "=1\t/";  // byte 199 is a trail byte
    ASSERT_TRUE(ParseHyperlink(odd.c_str(), &info));
    EXPECT_EQ(std::string(info.text).size(), 198u);
}

TEST(FindHyperlinkAt, PositionsInsideAndAround) {
    const std::string text = "hi \t+255,Ann=12\t- there \t*1,[b]=1,2,3\t/";
    // The first link runs from 3 to 16 (its closer), the second from 24 to 38.
    const int linkStart = 3, linkEnd = 17;
    struct {
        int pos;
        bool inside;
        int start, end;
    } cases[] = {
        {0, false, 0, 0},
        {2, false, 0, 0},
        {3, true, linkStart, linkEnd},   // on the TAB
        {4, true, linkStart, linkEnd},   // on the opener
        {10, true, linkStart, linkEnd},  // in the name
        {15, true, linkStart, linkEnd},  // on the closer's TAB
        {16, true, linkStart, linkEnd},  // on the closer
        {17, false, 0, 0},               // just after the link
        {20, false, 0, 0},
        {24, true, 24, 39},
        {38, true, 24, 39},
        {39, false, 0, 0},               // past the end of the text
        {-1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        int start = 0, end = 0;
        HyperlinkInfo info = Cleared();
        EXPECT_EQ(FindHyperlinkAt(text.c_str(), c.pos, &start, &end, &info), c.inside);
        // The offsets and the parsed link are checked only on success; for the other positions
        // just the return value counts.
        if (c.inside) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
            EXPECT_EQ(info.found, 1);
        }
    }
    EXPECT_FALSE(FindHyperlinkAt("", 0, nullptr, nullptr, nullptr));
    EXPECT_FALSE(FindHyperlinkAt(nullptr, 0, nullptr, nullptr, nullptr));
    // A link that never closes is not one; a closer without an opener neither.
    EXPECT_FALSE(FindHyperlinkAt("\t+1,a=1 and on", 5, nullptr, nullptr, nullptr));
    EXPECT_FALSE(FindHyperlinkAt("abc\t-", 4, nullptr, nullptr, nullptr));
}

// The results fit 6 pixels per byte, half of the 12 passed in: pixel 13 is byte 2, pixel 18 is
// byte 3, and pixel 25 is byte 4, past the four bytes of text. A size of 1 halves to 0 and is
// refused.
TEST(HyperlinkCharAt, MapsPixelsToDisplayCharacters) {
    const char* link = "\t+1,a\xc4\xe3z=1\t-";  // display text: 'a', one two-byte character, 'z'
    short code = 0;
    EXPECT_TRUE(HyperlinkCharAt(link, 12, 0, &code));
    EXPECT_EQ(code, 'a');
    EXPECT_TRUE(HyperlinkCharAt(link, 12, 13, &code));  // byte 2 is the trail byte
    // A two-byte character comes back with its lead byte high, which makes the short negative; the
    // cast is needed for the comparison to hold.
    EXPECT_EQ(static_cast<unsigned short>(code), 0xC4E3);
    EXPECT_TRUE(HyperlinkCharAt(link, 12, 18, &code));
    EXPECT_EQ(code, 'z');
    EXPECT_FALSE(HyperlinkCharAt(link, 12, 25, &code));
    EXPECT_FALSE(HyperlinkCharAt(link, 1, 0, &code));  // no width per byte
    EXPECT_FALSE(HyperlinkCharAt("\t+1,abc\t-", 12, 0, &code));
}

}  // namespace
