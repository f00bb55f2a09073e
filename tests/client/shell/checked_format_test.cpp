/*
 * Checks format strings against the types of the arguments before any text is made from them.
 * FormatMatches judges one format against a type list. FormatChecked takes its first format if
 * that fits, then the fallback, and cuts the result to the buffer.
 */
#include "client/shell/checked_format.h"

#include <gtest/gtest.h>

#include <string>

TEST(CheckedFormat, ConversionsMustFitTheArgumentTypes) {
    using A = FormatArg;
    // One list serves all the cases: a text, then an int. Arguments left over are allowed, but
    // each conversion must fit the argument at its place.
    const A sd[] = {A::String, A::Int};
    struct Case {
        const char* format;
        bool ok;
    } cases[] = {
        {"%s got %d", true},
        {"%-10.5s|%05x|%%", true},
        {"%s", true},                // fewer than given
        {"no conversions", true},
        {"%d %s", false},            // wrong order
        {"%s %d %d", false},         // more than given
        {"%s %ld", false},           // 64-bit where an int is passed
        {"%s %n", false},
        {"%s %*d", false},
        {"%1$s %2$d", false},
        {"%s %99999d", false},       // absurd width
        {"%s %.99999d", false},
        {"%s %Lf", false},
        {"%ls", false},
        {"%s %m", false},
        {"%s %", false},             // cut-off conversion
        {"%s %c", true},
        {"%s %hhd", true},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMatches(c.format, sd, 2), c.ok) << c.format;
    EXPECT_FALSE(FormatMatches(nullptr, sd, 2));

    const A wide[] = {A::Int64, A::Double, A::Pointer};
    EXPECT_TRUE(FormatMatches("%lld %f %p", wide, 3));
    EXPECT_TRUE(FormatMatches("%zu %g", wide, 3));
    EXPECT_FALSE(FormatMatches("%d", wide, 3));
}

TEST(CheckedFormat, FallsBackToTheProgramsOwnText) {
    char out[16];
    // 2 to the power 40 doesn't fit an int, so reading it through "%d" would show a wrong number.
    long long big = 1LL << 40;
    EXPECT_EQ(FormatChecked(out, sizeof out, "%s=%d", "x", "a", 5), 3u);
    EXPECT_STREQ(out, "a=5");
    FormatChecked(out, sizeof out, "%d=%s", "fix %s %d", "a", 5);
    EXPECT_STREQ(out, "fix a 5");
    FormatChecked(out, sizeof out, "%d", nullptr, big);  // no fallback: shown as plain text
    EXPECT_STREQ(out, "%d");
    FormatChecked(out, sizeof out, "%d", "%lld", big);
    EXPECT_STREQ(out, "1099511627776");
    FormatChecked(out, sizeof out, "%n", "%n", 1);       // a fallback that does not fit: nothing
    EXPECT_STREQ(out, "");
    // Cut to the buffer.
    EXPECT_EQ(FormatChecked(out, sizeof out, "%s", nullptr, "0123456789abcdefghij"), 15u);
    EXPECT_STREQ(out, "0123456789abcde");
    char one[1] = {'x'};
    // A single byte has room for just the terminator.
    EXPECT_EQ(FormatChecked(one, 1, "%s", nullptr, "abc"), 0u);
    EXPECT_EQ(one[0], '\0');
}
