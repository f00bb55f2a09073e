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

// Reads the whole value of `key` in `section` (default `def`) and converts it into `value`. A
// value that is not a number, does not fit 32 bits or lies outside [min, max] leaves `value` as
// it was (the key's default when read at start) and is named once in kverror.txt, quoted as the
// file holds it; the player's own mistake in kv.ini never reaches the code that uses it.
void ReadSettingInt(const char* section, const char* key, const char* def, int* value, const char* file = kSettingsFile);
void ReadSettingInt(const char* section, const char* key, const char* def, int* value, int min, int max,
                    const char* file = kSettingsFile);
// The same as a result: `def` (a number) when the value is missing or bad.
int ReadSettingValue(const char* section, const char* key, int def, int min, int max, const char* file = kSettingsFile);

// Writes `key` of `section` in kv.ini. When the file cannot be written (a read-only folder, a
// full disk, kv.ini that is no file) the value lasts only until the client closes: standard
// error says which key and why each time, and the player is told once (TellUnsavedSettings).
// Returns false then.
bool SaveSetting(const char* section, const char* key, const char* value);
// Finds out at start whether kv.ini can take the player's changes (without writing it: a file
// nothing changed in is never replaced): when it cannot, standard error says why and the player
// is told as for a setting not saved, before any change is lost rather than after.
void CheckSettingsWritable();
// Shows the player a system message; true when it could be shown now.
using SettingsNoticeFn = bool (*)(const char* text);
void SetSettingsNotice(SettingsNoticeFn notice);
bool HasSettingsNotice();
// Tells the player that settings could not be saved, once per run, as soon as the notice can be
// shown (the frame loop calls it every frame; it does nothing otherwise).
void TellUnsavedSettings();
// Whether a setting could not be saved in this run; the text the player is told.
bool SettingsUnsaved();
extern const char* const kSettingsUnsavedText;

// The first two switches, read from kv.ini in the folder current at start: WriteLog, CheckObj.
void LoadStartSettings(const char* file = kSettingsFile);
// WalkMessage, System and I_am_a_gm_yo from the program folder's kv.ini; returns NoUpdate.
int LoadShellSettings(const char* file = kSettingsFile);
// [LOGIN] NoUpdate of `file` as LoadShellSettings reads it, without reporting a bad value (that is
// LoadShellSettings' to do).
int PeekNoUpdate(const char* file);
// The connection and debugging group: Host, Port (into the current entry of g_serverPorts),
// RunMode, PlayMode, RecordMode, CheckMap, debug, newchar_message, local_action.
void LoadLoginSettings(const char* file = kSettingsFile);
