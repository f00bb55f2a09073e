#pragma once
// The shell's switches of kv.ini [LOGIN]. Each is read as text and converted as a decimal
// number; a value that is not a number leaves the switch as it was (WriteLog counts as on when
// its number is not 0, and as off when it is not a number).
#include <cstdint>

// The settings file in the current folder.
constexpr const char* kSettingsFile = ".\\kv.ini";

extern uint8_t g_writeLog;     // WriteLog: progress lines to log.txt
extern int g_checkObj;         // CheckObj: rebuild the map object size file at start
extern int g_walkMessage;      // WalkMessage
extern int g_systemMode;       // System: text conversion hooks on, no word filter
extern int g_gmMode;           // I_am_a_gm_yo: developer mode
extern int g_recordMessages;   // Record (1 at start): what goes to record.txt
extern int g_runMode;          // RunMode
extern int g_playMode;         // PlayMode: replay of record.txt
extern int g_recordMode;       // RecordMode: record time-stamped commands
extern int g_checkMap;         // CheckMap: start on the test map without a server
extern int g_debugText;        // debug
extern int g_newCharMessage;   // newchar_message
extern int g_localAction;      // local_action (1 at start): form of time-stamped commands
extern int g_loginSettingsLoaded;  // set to 1 by LoadLoginSettings; the game screen and map code read it

// Converts like "%d": leading white space, a sign, at least one digit; reading stops at the first
// other character. False (and `value` untouched) when there is no number. Out-of-range numbers
// are held at the int limits.
bool ParseSettingInt(const char* text, int* value);

// Reads `key` of `section` as text of at most bufferSize - 1 characters (default `def`) and
// converts it into `value`, which stays as it was when the text is not a number.
void ReadSettingInt(const char* section, const char* key, const char* def, uint32_t bufferSize, int* value,
                    const char* file = kSettingsFile);

// The first two switches, read from kv.ini in the folder current at start: WriteLog, CheckObj.
void LoadStartSettings(const char* file = kSettingsFile);
// WalkMessage, System and I_am_a_gm_yo from the program folder's kv.ini; returns NoUpdate.
int LoadShellSettings(const char* file = kSettingsFile);
// The connection and debugging group: Host, Port (into the current entry of g_serverPorts),
// RunMode, PlayMode, RecordMode, CheckMap, debug, newchar_message, local_action.
void LoadLoginSettings(const char* file = kSettingsFile);
