/*
 * Reads settings from an ini file in the current directory into global variables. Each test that
 * reads the file works in its own temporary folder and sets globals to telling values first, to
 * see whether a load wrote them or left them alone. The globals outlive a test, so the tests put
 * several of them back at the end.
 */
#include "client/shell/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/shell/connection_settings.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

TEST(Settings, NumbersConvertLikeScanfAndLeaveTheOldValueOtherwise) {
    // 99 stands for the old value and must survive a text without a number. Digits followed by
    // other characters count up to the first bad one, and a number out of range is held at the
    // nearest int.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},     {" -3", true, -3},  {"+4", true, 4},      {"7abc", true, 7},
        {"abc", false, 99},   {"", false, 99},    {"-", false, 99},     {"99999999999", true, 2147483647},
        {"-99999999999", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        int v = 99;
        EXPECT_EQ(ParseSettingInt(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(Settings, LoginKeysWithTheirDefaultsAndBadValues) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    // Missing file: the defaults (RecordMode and local_action default to 1).
    std::strcpy(g_serverHost, "x");
    g_serverPortIndex = 0;
    g_serverPorts[0] = 1;
    g_recordMode = 0;
    g_localAction = 0;
    LoadLoginSettings();
    EXPECT_STREQ(g_serverHost, "127.0.0.1");
    EXPECT_EQ(g_serverPorts[0], 8888);
    EXPECT_EQ(g_recordMode, 1);
    EXPECT_EQ(g_localAction, 1);
    EXPECT_EQ(g_loginSettingsLoaded, 1);

    dir.Write("KV.INI",
              "[login]\r\n"
              "Host=" + std::string(50, 'h') + "\r\n"
              "Port=abc\r\n"
              "RunMode=2\r\n"
              "PlayMode=1x\r\n"
              "RecordMode=zero\r\n"
              "CheckMap=12345678901\r\n"  // read whole: too big for an int, refused
              "debug= 5\r\n"
              "newchar_message=\r\n"
              "local_action=0\r\n");
    // The port goes into the slot chosen by g_serverPortIndex, here slot 2, whose old value must
    // survive "abc".
    g_serverPortIndex = 2;
    g_serverPorts[2] = 9000;
    g_recordMode = 3;
    g_newCharMessage = 4;
    LoadLoginSettings();
    EXPECT_EQ(std::string(g_serverHost), std::string(39, 'h'));  // cut to 39
    EXPECT_EQ(g_serverPorts[2], 9000);                           // "abc" leaves the port alone
    EXPECT_EQ(g_runMode, 2);
    EXPECT_EQ(g_playMode, 1);
    // The default of 1 is for a missing key. A key with a bad value keeps what was there, here 3.
    EXPECT_EQ(g_recordMode, 3);
    EXPECT_EQ(g_checkMap, 0);
    EXPECT_EQ(g_debugText, 5);
    EXPECT_EQ(g_newCharMessage, 4);  // present but empty: not a number
    EXPECT_EQ(g_localAction, 0);
    g_serverPortIndex = 0;
    g_runMode = g_playMode = g_checkMap = g_debugText = g_newCharMessage = 0;
    g_localAction = 1;
}

TEST(Settings, StartAndShellSwitches) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    struct Case {
        const char* writeLog;
        uint8_t on;
    } cases[] = {{"2", 1}, {"1", 1}, {"x", 0}, {"0", 0}, {"-1", 1}};
    for (const Case& c : cases) {
        dir.Write("kv.ini", std::string("[LOGIN]\nWriteLog=") + c.writeLog + "\nCheckObj=3\n");
        // 7 is neither result, so it shows that the switch is always written, as 0 or 1. Unlike
        // the number settings, "x" doesn't keep the old value but turns it off.
        g_writeLog = 7;
        LoadStartSettings();
        EXPECT_EQ(g_writeLog, c.on) << c.writeLog;
    }
    // CheckObj keeps its number and isn't reduced to 0 or 1.
    EXPECT_EQ(g_checkObj, 3);

    dir.Write("kv.ini", "[LOGIN]\nWalkMessage=1\nSystem=1\nI_am_a_gm_yo=abc\nNoUpdate=1\n");
    g_gmMode = 0;
    EXPECT_EQ(LoadShellSettings(), 1);
    EXPECT_EQ(g_walkMessage, 1);
    EXPECT_EQ(g_systemMode, 1);
    EXPECT_EQ(g_gmMode, 0);
    dir.Write("kv.ini", "");
    EXPECT_EQ(LoadShellSettings(), 0);
    g_walkMessage = g_systemMode = g_checkObj = 0;
    g_writeLog = 0;
}

// kverror.txt quotes a refused value so that the file stays readable text: control bytes, bytes
// outside ASCII, a quote and a backslash escaped; a long value cut to its first 80 bytes.
TEST(Settings, ARefusedValueIsQuotedAsReadableText) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    // The CheckMap value has 79 + 3 = 82 bytes. The cut after 80 keeps the sevens and the \x02,
    // and drops \x03 and "z". Bytes are counted before escaping, so \x02 counts as one although it
    // is written with four characters.
    dir.Write("kv.ini", std::string("[LOGIN]\r\nRunMode=\x01x\xff\"\\\x1b[2J\r\nCheckMap=") + std::string(79, '7') +
                            "\x02\x03z\r\n");
    int value = 4;
    ReadSettingInt("LOGIN", "RunMode", "0", &value);
    ReadSettingInt("LOGIN", "CheckMap", "0", &value);
    // The "0" passed above is the default for a missing key, so a refused value must not bring it
    // in.
    EXPECT_EQ(value, 4);
    const std::string errors = dir.Read("kverror.txt");
    EXPECT_NE(errors.find("kv.ini [LOGIN] RunMode: \"\\x01x\\xff\\\"\\\\\\x1b[2J\" is not a number"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("kv.ini [LOGIN] CheckMap: \"" + std::string(79, '7') + "\\x02...\" is not a number"),
              std::string::npos)
        << errors;
    for (const char c : errors) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(uint8_t(c));
}
