#include "client/shell/settings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "client/shell/connection_settings.h"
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

bool ParseSettingInt(const char* text, int* value) {
    if (!text || !value) return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* sign = p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    long long v = std::strtoll(sign, nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *value = static_cast<int>(v);
    return true;
}

void ReadSettingInt(const char* section, const char* key, const char* def, uint32_t bufferSize, int* value,
                    const char* file) {
    if (bufferSize == 0) return;
    std::vector<char> buf(bufferSize);
    GetPrivateProfileString(section, key, def, buf.data(), bufferSize, file);
    ParseSettingInt(buf.data(), value);
}

void LoadStartSettings(const char* file) {
    char buf[40];
    GetPrivateProfileString("LOGIN", "WriteLog", "0", buf, sizeof buf, file);
    int writeLog = 0;  // like atoi: no number counts as 0
    ParseSettingInt(buf, &writeLog);
    g_writeLog = writeLog != 0 ? 1 : 0;
    ReadSettingInt("LOGIN", "CheckObj", "0", 10, &g_checkObj, file);
}

int LoadShellSettings(const char* file) {
    ReadSettingInt("LOGIN", "WalkMessage", "0", 40, &g_walkMessage, file);
    ReadSettingInt("LOGIN", "System", "0", 40, &g_systemMode, file);
    ReadSettingInt("LOGIN", "I_am_a_gm_yo", "0", 40, &g_gmMode, file);
    int noUpdate = 0;
    ReadSettingInt("LOGIN", "NoUpdate", "0", 40, &noUpdate, file);
    return noUpdate;
}

void LoadLoginSettings(const char* file) {
    GetPrivateProfileString("LOGIN", "Host", "127.0.0.1", g_serverHost, sizeof g_serverHost, file);
    if (g_serverPortIndex < 0 || g_serverPortIndex >= kServerPortCount) g_serverPortIndex = 0;
    ReadSettingInt("LOGIN", "Port", "8888", 10, &g_serverPorts[g_serverPortIndex], file);
    ReadSettingInt("LOGIN", "RunMode", "0", 10, &g_runMode, file);
    ReadSettingInt("LOGIN", "PlayMode", "0", 10, &g_playMode, file);
    ReadSettingInt("LOGIN", "RecordMode", "1", 10, &g_recordMode, file);
    ReadSettingInt("LOGIN", "CheckMap", "0", 10, &g_checkMap, file);
    g_loginSettingsLoaded = 1;
    ReadSettingInt("LOGIN", "debug", "0", 10, &g_debugText, file);
    ReadSettingInt("LOGIN", "newchar_message", "0", 10, &g_newCharMessage, file);
    ReadSettingInt("LOGIN", "local_action", "1", 10, &g_localAction, file);
}
