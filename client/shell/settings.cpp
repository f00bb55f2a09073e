#include <algorithm>
#include "client/shell/settings.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "client/shell/connection_settings.h"
#include "client/shell/log.h"
#include "platform/win32/profile.h"

uint8_t g_writeLog = 0;
int g_checkObj = 0;
int g_walkMessage = 0;
int g_systemMode = 0;
int g_gmMode = 0;
int g_recordMessages = 1;
int g_runMode = 0;
int g_playMode = 0;
int g_recordMode = 0;
int g_checkMap = 0;
int g_debugText = 0;
int g_newCharMessage = 0;
int g_localAction = 1;
int g_loginSettingsLoaded = 0;

char g_serverHost[kServerHostSize] = "127.0.0.1";
int g_serverPorts[kServerPortCount] = {8888, 0, 0, 0, 0};
int g_serverPortIndex = 0;
char g_serverGroupName[kServerNameSize] = "";
char g_serverName[kServerNameSize] = "";

namespace {

// The whole decimal number a text starts with, after blanks and a sign; errno holds ERANGE when
// it does not fit a long long.
bool LeadingNumber(const char* text, long long* value) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* sign = p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    *value = std::strtoll(sign, nullptr, 10);
    return true;
}

}  // namespace

bool ParseSettingInt(const char* text, int* value) {
    long long v = 0;
    if (!text || !value || !LeadingNumber(text, &v)) return false;
    *value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return true;
}

namespace {

// The longest value read whole (a line of kv.ini is seldom longer than a few dozen bytes; no
// number is near it), and how much of a refused one kverror.txt quotes.
constexpr size_t kLongestValue = 1 << 16;
constexpr size_t kQuotedValue = 80;

std::mutex g_settingsLock;
std::set<std::string> g_reportedKeys;  // "section/key" named in kverror.txt already
SettingsNoticeFn g_settingsNotice = nullptr;
bool g_settingsUnsaved = false;
bool g_settingsTold = false;

// The number a value holds when it is a whole decimal number that fits 32 bits.
bool WholeInt(const char* text, int* value) {
    long long v = 0;
    if (!LeadingNumber(text, &v) || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

// The whole value of a key: a number is judged as the file holds it, never cut to a buffer's
// size first. False (with the value's start) for a value longer than any number can be.
bool WholeValue(const char* section, const char* key, const char* def, const char* file, std::string* text) {
    std::vector<char> buf(64);
    for (;;) {
        const uint32_t n = GetPrivateProfileString(section, key, def, buf.data(), uint32_t(buf.size()), file);
        const bool whole = n + 1 < buf.size();
        if (whole || buf.size() >= kLongestValue) {
            text->assign(buf.data(), n);
            return whole;
        }
        buf.resize(buf.size() * 4);
    }
}

// A value as kverror.txt quotes it: printable ASCII as it is, a backslash and a quote escaped,
// and every other byte (control bytes, bytes of other code pages, garbage) as \xNN, so that the
// file stays readable text whatever kv.ini holds.
std::string QuotedValue(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '\\' || byte == '"') {
            out += '\\';
            out += ch;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

// Once per key of each settings file (the start folder's kv.ini and the game folder's are two).
void ReportBadValue(const char* file, const char* section, const char* key, const std::string& text, int min,
                    int max) {
    char folder[4096];
    std::string name = ::getcwd(folder, sizeof folder) ? folder : "";
    name = name + "/" + (file ? file : "") + "[" + section + "]" + key;
    {
        std::lock_guard<std::mutex> lock(g_settingsLock);
        if (!g_reportedKeys.insert(name).second) return;
    }
    // A value too long to be any number is quoted in part, and says so.
    const bool cut = text.size() > kQuotedValue;
    const std::string quoted = QuotedValue(text.substr(0, cut ? kQuotedValue : text.size()));
    AppendLog("kverror.txt", "kv.ini [%s] %s: \"%s%s\" is not a number from %d to %d; not used\n", section, key,
              quoted.c_str(), cut ? "..." : "", min, max);
}

}  // namespace

const char* const kSettingsUnsavedText = "Settings cannot be saved to kv.ini: changes last until you quit.";

void ReadSettingInt(const char* section, const char* key, const char* def, int* value, const char* file) {
    ReadSettingInt(section, key, def, value, INT_MIN, INT_MAX, file);
}

void ReadSettingInt(const char* section, const char* key, const char* def, int* value, int min, int max,
                    const char* file) {
    if (!value) return;
    std::string text;
    const bool whole = WholeValue(section, key, def, file, &text);
    int read = 0;
    if (whole && WholeInt(text.c_str(), &read) && read >= min && read <= max)
        *value = read;
    else
        ReportBadValue(file, section, key, text, min, max);
}

int ReadSettingValue(const char* section, const char* key, int def, int min, int max, const char* file) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", def);
    int value = def;
    ReadSettingInt(section, key, text, &value, min, max, file);
    return value;
}

bool SaveSetting(const char* section, const char* key, const char* value) {
    errno = 0;
    if (WritePrivateProfileString(section, key, value, kSettingsFile)) return true;
    const int why = errno;
    std::fprintf(stderr, "kv.ini: [%s] %s=%s not saved: %s\n", section ? section : "", key ? key : "",
                 value ? value : "", why ? std::strerror(why) : "the file cannot be written");
    {
        std::lock_guard<std::mutex> lock(g_settingsLock);
        g_settingsUnsaved = true;
    }
    TellUnsavedSettings();
    return false;
}

void CheckSettingsWritable() {
    if (SettingsUnsaved()) return;  // a change was refused already and said so
    errno = 0;
    if (ProfileFileWritable(kSettingsFile)) return;
    const int why = errno;
    std::fprintf(stderr, "kv.ini: cannot be written: %s; settings changed in this run last until the client closes\n",
                 why ? std::strerror(why) : "unknown reason");
    {
        std::lock_guard<std::mutex> lock(g_settingsLock);
        g_settingsUnsaved = true;
    }
    TellUnsavedSettings();
}

void SetSettingsNotice(SettingsNoticeFn notice) { g_settingsNotice = notice; }
bool HasSettingsNotice() { return g_settingsNotice != nullptr; }

bool SettingsUnsaved() {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    return g_settingsUnsaved;
}

void TellUnsavedSettings() {
    {
        std::lock_guard<std::mutex> lock(g_settingsLock);
        if (!g_settingsUnsaved || g_settingsTold || !g_settingsNotice) return;
    }
    if (!g_settingsNotice(kSettingsUnsavedText)) return;
    std::lock_guard<std::mutex> lock(g_settingsLock);
    g_settingsTold = true;
}

void LoadStartSettings(const char* file) {
    int writeLog = 0;  // no number counts as 0
    ReadSettingInt("LOGIN", "WriteLog", "0", &writeLog, file);
    g_writeLog = writeLog != 0 ? 1 : 0;
    ReadSettingInt("LOGIN", "CheckObj", "0", &g_checkObj, file);
}

int LoadShellSettings(const char* file) {
    ReadSettingInt("LOGIN", "WalkMessage", "0", &g_walkMessage, file);
    ReadSettingInt("LOGIN", "System", "0", &g_systemMode, file);
    ReadSettingInt("LOGIN", "I_am_a_gm_yo", "0", &g_gmMode, file);
    int noUpdate = 0;
    ReadSettingInt("LOGIN", "NoUpdate", "0", &noUpdate, file);
    return noUpdate;
}

int PeekNoUpdate(const char* file) {
    std::string text;
    int value = 0;
    if (!WholeValue("LOGIN", "NoUpdate", "0", file, &text) || !WholeInt(text.c_str(), &value)) return 0;
    return value;
}

void LoadLoginSettings(const char* file) {
    GetPrivateProfileString("LOGIN", "Host", "127.0.0.1", g_serverHost, sizeof g_serverHost, file);
    if (g_serverPortIndex < 0 || g_serverPortIndex >= kServerPortCount) g_serverPortIndex = 0;
    ReadSettingInt("LOGIN", "Port", "8888", &g_serverPorts[g_serverPortIndex], 1, 65535, file);
    ReadSettingInt("LOGIN", "RunMode", "0", &g_runMode, file);
    // A negative count is the state of a replay that has ended: the frames would take no record.
    ReadSettingInt("LOGIN", "PlayMode", "0", &g_playMode, 0, INT_MAX, file);
    ReadSettingInt("LOGIN", "RecordMode", "1", &g_recordMode, file);
    ReadSettingInt("LOGIN", "CheckMap", "0", &g_checkMap, file);
    g_loginSettingsLoaded = 1;
    ReadSettingInt("LOGIN", "debug", "0", &g_debugText, file);
    ReadSettingInt("LOGIN", "newchar_message", "0", &g_newCharMessage, file);
    ReadSettingInt("LOGIN", "local_action", "1", &g_localAction, file);
}
