// Every kv.ini key the client reads as a number, each given an empty value, garbage, a negative
// and a huge number (read whole, never cut to a buffer first): a value outside the key's range
// leaves the key's default (values in range are taken as they are), and kverror.txt names each
// key that was refused, once, quoting the value as the file holds it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/game/setting_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/settings.h"
#include "client/shell/connection_settings.h"
#include "client/ui/chat_list.h"
#include "tests/client/shell_main/shell_test_support.h"

namespace {

struct Key {
    const char* section;
    const char* key;
    // What the client holds after reading each case: empty, garbage, negative, huge.
    int expected[4];
    // Which of the cases the key refuses ('R') and names in kverror.txt, or takes ('-').
    const char* refused;
    std::function<int()> value;
};

const char* const kCases[4] = {"", "x7", "-5", "99999999999"};

int Option(int row) { return g_winGame->m_settingWnd->OptionValue(row); }

TEST(KvIniKeys, AValueOutOfItsRangeKeepsTheDefaultAndKverrorNamesTheKey) {
    const std::vector<Key> keys = {
        {"LOGIN", "WriteLog", {0, 0, 1, 0}, "RR-R", [] { return int(g_writeLog); }},
        {"LOGIN", "CheckObj", {0, 0, -5, 0}, "RR-R", [] { return g_checkObj; }},
        {"LOGIN", "WalkMessage", {0, 0, -5, 0}, "RR-R", [] { return g_walkMessage; }},
        {"LOGIN", "System", {0, 0, -5, 0}, "RR-R", [] { return g_systemMode; }},
        {"LOGIN", "I_am_a_gm_yo", {0, 0, -5, 0}, "RR-R", [] { return g_gmMode; }},
        {"LOGIN", "Port", {8888, 8888, 8888, 8888}, "RRRR", [] { return g_serverPorts[0]; }},
        {"LOGIN", "RunMode", {0, 0, -5, 0}, "RR-R", [] { return g_runMode; }},
        {"LOGIN", "PlayMode", {0, 0, 0, 0}, "RRRR", [] { return g_playMode; }},
        {"LOGIN", "RecordMode", {1, 1, -5, 1}, "RR-R", [] { return g_recordMode; }},
        {"LOGIN", "CheckMap", {0, 0, -5, 0}, "RR-R", [] { return g_checkMap; }},
        {"LOGIN", "debug", {0, 0, -5, 0}, "RR-R", [] { return g_debugText; }},
        {"LOGIN", "newchar_message", {0, 0, -5, 0}, "RR-R", [] { return g_newCharMessage; }},
        {"LOGIN", "local_action", {1, 1, -5, 1}, "RR-R", [] { return g_localAction; }},
        {"LOGIN", "NoDraw", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_noDraw; }},
        {"LOGIN", "cmd", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_cmd; }},
        {"LOGIN", "useuimaker", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_useUiMaker; }},
        {"LOGIN", "UseChatFirst", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_useChatFirst; }},
        // Six channels, -1 for none: anything else would drop every typed line.
        {"channelsetting", "channelsetting", {0, 0, 0, 0}, "RRRR", [] { return g_winGame->m_channelSetting; }},
        // The chat lists' width, 14 pixels a character, at least 10: they must end inside the game area.
        {"LOGIN", "maxchar", {23 * 14, 23 * 14, 10 * 14, 23 * 14}, "RR-R", [] { return g_winGame->m_chatLists[0]->m_width; }},
        {"TUTORIAL", "Show", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_tutorialShow; }},
        {"TUTORIAL", "FirstMove", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_tutorialFirstMove; }},
        {"TUTORIAL", "SkillWindow", {0, 0, -5, 0}, "RR-R", [] { return g_winGame->m_tutorialSkillWindow; }},
        // The settings window's check boxes: 0 or 1.
        {"syssetting", "music", {1, 1, 1, 1}, "RRRR", [] { return Option(CSettingWnd::kOptionMusic); }},
        {"syssetting", "sound", {1, 1, 1, 1}, "RRRR", [] { return Option(CSettingWnd::kOptionSound); }},
        {"syssetting", "chat_with_friend", {0, 0, 0, 0}, "RRRR", [] { return Option(CSettingWnd::kOptionFriendChat); }},
        {"syssetting", "personsign", {1, 1, 1, 1}, "RRRR", [] { return Option(CSettingWnd::kOptionPersonSign); }},
    };
    for (int c = 0; c < 4; ++c) {
        ScratchFolder folder;
        std::string kv;
        for (const char* section : {"LOGIN", "channelsetting", "TUTORIAL", "syssetting"}) {
            kv += "[" + std::string(section) + "]\r\n";
            for (const Key& k : keys)
                if (std::string(k.section) == section) kv += std::string(k.key) + "=" + kCases[c] + "\r\n";
        }
        folder.Write("kv.ini", kv);
        g_serverPortIndex = 0;
        g_serverPorts[0] = 8888;
        g_writeLog = 0;
        g_checkObj = g_walkMessage = g_systemMode = g_gmMode = g_runMode = g_playMode = g_checkMap = g_debugText =
            g_newCharMessage = 0;
        g_recordMode = g_localAction = 1;
        LoadStartSettings();
        LoadShellSettings();
        const int systemMode = g_systemMode, gmMode = g_gmMode;  // the world below resets them
        LoadLoginSettings();
        const int playMode = g_playMode, recordMode = g_recordMode, localAction = g_localAction;
        {
            ShellWorld world;
            g_systemMode = systemMode;
            g_gmMode = gmMode;
            g_playMode = playMode;
            g_recordMode = recordMode;
            g_localAction = localAction;
            const std::string errors = folder.Read("kverror.txt");
            for (const Key& k : keys) {
                EXPECT_EQ(k.value(), k.expected[c]) << k.key << "=\"" << kCases[c] << "\"";
                // A key whose value was refused is named exactly once.
                const bool taken = k.refused[c] == '-';
                const std::string named = "kv.ini [" + std::string(k.section) + "] " + k.key + ": ";
                size_t count = 0;
                for (size_t at = errors.find(named); at != std::string::npos; at = errors.find(named, at + 1)) ++count;
                EXPECT_EQ(count, taken ? 0u : 1u) << k.key << "=\"" << kCases[c] << "\"\n" << errors;
                // The value refused is quoted whole, as the file holds it.
                if (!taken) {
                    EXPECT_NE(errors.find(named + "\"" + kCases[c] + "\" is not"), std::string::npos) << k.key << "\n" << errors;
                }
            }
        }
    }
    g_serverPorts[0] = 8888;
    g_writeLog = 0;
    g_checkObj = g_walkMessage = g_runMode = g_playMode = g_checkMap = g_debugText = g_newCharMessage = 0;
    g_systemMode = g_gmMode = 0;
    g_recordMode = g_localAction = 1;
}

}  // namespace
