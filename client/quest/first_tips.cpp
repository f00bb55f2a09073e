/*
 * Shows each first-time tip once and keeps the record of it. The public functions pair a flag of
 * the game screen with a constant Tip and pass both to ShowOnce, which sets the flag, writes it to
 * the settings and has HandToGuide build a byte record for the tutorial guide. ResetFirstTips
 * clears the same flags and keys, so a new tip has to be added to its table as well as given a
 * function.
 */
#include "client/quest/first_tips.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/quest/tutorial_guide.h"
#include "platform/win32/profile.h"

namespace {
// Goes before each coloured part in a record; the part's own first letter, R or N, follows it
// directly.
constexpr char kEsc = 27;
constexpr const char* kSection = "TUTORIAL";
constexpr int kRecordSize = 200;
constexpr int kTitleSize = 20;

// The coloured parts of three tips (GBK): the red part, then the normal part after it.
constexpr const char* kClickPlayerRed = "R\xd5\xfd\xc9\xcf\xb7\xbd\xb5\xc4\xcd\xe6\xbc\xd2\xd0\xa1\xcd\xb7\xcf\xf1";
constexpr const char* kClickPlayerNormal =
    "N\xbf\xc9\xd2\xd4\xb4\xf2\xbf\xaa\xd3\xeb\xb8\xc3\xcd\xe6\xbc\xd2\xb5\xc4\xbd\xbb\xbb\xa5\xb2\xcb\xb5\xa5\xa1\xa3";
constexpr const char* kTokenRed = "R\xc3\xc5\xc5\xc9\xd0\xc5\xce\xef";
// The literal is split before "50" because a hex escape takes every hex digit that follows:
// joined, \xe3 and 50 would be read as one escape too large for a char.
constexpr const char* kTokenNormal =
    "N\xbb\xf2\xd5\xdf\xca\xb9\xd3\xc3\xbb\xf9\xb4\xa1\xbc\xbc\xc4\xdc\xc0\xef\xc3\xe6\xb5\xc4\xca\xb9\xd3\xc3\xd0\xc5"
    "\xce\xef\xbc\xbc\xc4\xdc\xa3\xac\xbe\xcd\xbf\xc9\xd2\xd4\xb0\xd1\xc4\xe3\xb4\xab\xcb\xcd\xbb\xd8\xd0\xc2\xca\xd6"
    "\xb4\xe5\xbb\xf2\xd5\xdf\xc4\xe3\xcb\xf9\xd4\xda\xb5\xc4\xc3\xc5\xc5\xc9\xa1\xa3\xca\xb9\xd3\xc3\xd0\xc5\xce\xef"
    "\xbb\xe1\xcf\xfb\xba\xc4\xc4\xe3"
    "50\xbd\xf0\xc7\xae\xa1\xa3";

// One tip's settings key, guide id and texts. The id need not be unique, as two pairs of tips
// share one, but the key must be, since it alone tells the saved flags apart. titleLine counts
// only when title is null.
struct Tip {
    const char* key;
    int id;
    const char* title;   // a literal, or null for the language line
    int titleLine;
    int textLine;
    const char* red;     // the two coloured parts, or null
    const char* normal;
};

constexpr Tip kMove = {"FirstMove", 2, "\xd2\xc6\xb6\xaf", 0, 392, nullptr, nullptr};
constexpr Tip kLock = {"FirstLock", 3, "\xcb\xf8\xb6\xa8\xc4\xbf\xb1\xea", 0, 394, nullptr, nullptr};
constexpr Tip kClickPlayer = {"FirstClickPlayer", 5, nullptr, 395, 396, kClickPlayerRed, kClickPlayerNormal};
constexpr Tip kSeeBugbear = {"FirstSeeBugbear", 5, "\xd5\xbd\xb6\xb7", 0, 399, nullptr, nullptr};
constexpr Tip kPersonWindow = {"PersonWindow", 39, nullptr, 400, 401, kTokenRed, kTokenNormal};
// Same id, text line and coloured parts as the person window's tip; the key and the title source
// differ, so each window still shows its tip once.
constexpr Tip kSkillWindow = {"SkillWindow", 39, "\xca\xb9\xd3\xc3\xd0\xc5\xce\xef", 0, 401, kTokenRed, kTokenNormal};

// 16 bytes hold any 32-bit int: at most 11 characters and the terminator.
void WriteFlag(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // The settings file of the game folder (the current folder), whatever its path's length.
    SaveSetting(kSection, key, text);
}

// The tip as the guide takes it: the id's low byte, a 0 byte, the title padded with blanks to
// 20 bytes, then the text with its coloured parts; cut to the record's 200 bytes.
void HandToGuide(CWinGame* game, const Tip& tip) {
    if (!game->m_tutorialGuide) return;
    char title[kTitleSize + 1];
    // The format pads to 20 and the buffer of 21 cuts a longer title, so the text starts at byte
    // 22 of the record in every case. The move tip has a 4-byte title, followed by 16 blanks.
    std::snprintf(title, sizeof title, "%-20s", tip.title ? tip.title : LanguageLine(tip.titleLine));
    uint8_t record[kRecordSize] = {};
    char* body = reinterpret_cast<char*>(record + 2);
    const char* text = LanguageLine(tip.textLine);
    record[0] = uint8_t(tip.id);
    record[1] = 0;
    // red and normal are set together or not at all; only red is tested. The body has 198 bytes
    // with its terminator, and a longer tip loses its end, coloured parts first.
    if (tip.red)
        std::snprintf(body, kRecordSize - 2, "%s%s%c%s%c%s", title, text, kEsc, tip.red, kEsc, tip.normal);
    else
        std::snprintf(body, kRecordSize - 2, "%s%s", title, text);
    // The length covers the two leading bytes, the body and its terminator, at most 2 + 197 + 1 =
    // 200.
    game->m_tutorialGuide->AddTip(CRecordReader(record, 2 + std::strlen(body) + 1));
}

// The pointer to member lets one routine serve every flag. Without a game screen nothing is
// marked, so the tip can still come later.
int ShowOnce(int32_t CWinGame::*flag, const Tip& tip) {
    CWinGame* game = g_winGame;
    if (!game || game->*flag != 0) return 0;
    // The flag is set before the guide is looked at: a tip that comes up while no guide exists
    // counts as shown. Later calls stop at the test above and neither write the file nor add a
    // tip.
    game->*flag = 1;
    WriteFlag(tip.key, 1);
    HandToGuide(game, tip);
    return 0;
}
}  // namespace

int ShowFirstMoveTip() { return ShowOnce(&CWinGame::m_tutorialFirstMove, kMove); }
int ShowFirstLockTip() { return ShowOnce(&CWinGame::m_tutorialFirstLock, kLock); }
int ShowFirstClickPlayerTip() { return ShowOnce(&CWinGame::m_tutorialFirstClickPlayer, kClickPlayer); }
int ShowFirstSeeBugbearTip() { return ShowOnce(&CWinGame::m_tutorialFirstSeeBugbear, kSeeBugbear); }
int ShowPersonWindowTip() { return ShowOnce(&CWinGame::m_tutorialPersonWindow, kPersonWindow); }
int ShowSkillWindowTip() { return ShowOnce(&CWinGame::m_tutorialSkillWindow, kSkillWindow); }

// The keys come from the Tip constants, so they cannot drift from those ShowOnce writes.
int ResetFirstTips() {
    static constexpr struct {
        int32_t CWinGame::*flag;
        const char* key;
    } kFlags[] = {{&CWinGame::m_tutorialFirstMove, kMove.key},
                  {&CWinGame::m_tutorialFirstLock, kLock.key},
                  {&CWinGame::m_tutorialFirstClickPlayer, kClickPlayer.key},
                  {&CWinGame::m_tutorialFirstSeeBugbear, kSeeBugbear.key},
                  {&CWinGame::m_tutorialPersonWindow, kPersonWindow.key},
                  {&CWinGame::m_tutorialSkillWindow, kSkillWindow.key}};
    for (const auto& f : kFlags) {
        // The saved keys are cleared even when there is no game screen to hold the flags.
        if (g_winGame) g_winGame->*(f.flag) = 0;
        WriteFlag(f.key, 0);
    }
    return 0;
}

int SetTutorialShow(int value) {
    if (g_winGame) g_winGame->m_tutorialShow = value;
    // Unlike the first-time flags, the value is stored as given, not reduced to 0 or 1.
    WriteFlag("Show", value);
    return 0;
}
