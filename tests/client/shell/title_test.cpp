/*
 * Builds the window title from version files, a language line and, once a hero is known, the
 * server and hero names. The finished title reaches the tests through a hook, and a second hook
 * can alter the displayed text. Hooks, names and language lines are globals and are reset at the
 * end of the test that sets them.
 */
#include "client/shell/title.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {
std::string g_title;
void CatchTitle(const char* t) { g_title = t; }
// The string is static so that the returned pointer stays valid after the call, until the next
// one.
const char* Bracket(const char* t) {
    static std::string s;
    s = "<" + std::string(t) + ">";
    return s.c_str();
}
}  // namespace

TEST(Title, BuiltFromTheVersionsTheHeroAndLanguageLine388) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    std::string lines;
    for (int i = 0; i < 388; ++i) lines += "\n";
    dir.Write("LanguageData.dat", lines + "Tovarin Online v%s\n");
    dir.Write("patchlog.ini", "[VERVION]\r\nCurDatVersion=2.0.117\r\n");
    dir.Write("patch.ini", "[Net]\r\nDatVersion=" + std::string(40, '9') + "\r\n");
    LoadLanguageText();
    LoadClientVersion();
    EXPECT_STREQ(g_clientVersion, "2.0.117");

    SetWindowTitleHook(CatchTitle);
    UpdateWindowTitle(0, nullptr);
    EXPECT_EQ(g_title, "Tovarin Online v2.0.117");
    EXPECT_EQ(std::string(g_latestVersion), std::string(29, '9'));  // at most 29 characters

    std::strcpy(g_serverName, "East");
    SetDisplayTextHook(Bracket);
    UpdateWindowTitle(1234, "Hero");
    EXPECT_EQ(g_title, "<East> Hero(1234)--version:2.0.117");

    // A line whose conversions do not fit the version text is not used as a format.
    dir.Write("LanguageData.dat", lines + "bad %d %n\n");
    LoadLanguageText();
    UpdateWindowTitle(0, nullptr);
    // The line was loaded but refused, so the built-in text is used. A line that isn't loaded
    // gives an empty title instead.
    EXPECT_EQ(g_title, "Tovarin 2.0.117");

    SetWindowTitleHook(nullptr);
    SetDisplayTextHook(nullptr);
    FreeLanguageText();
    g_serverName[0] = '\0';
}

TEST(Title, MissingVersionFiles) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    LoadClientVersion();
    EXPECT_STREQ(g_clientVersion, "unknown version");
    char title[64];
    BuildWindowTitle(title, sizeof title, 0, nullptr);
    EXPECT_STREQ(g_latestVersion, "unknown version");
    EXPECT_STREQ(title, "");  // language line 388 not loaded: an empty text
}
