/*
 * Reads the two data versions from ini files and composes the caption that UpdateWindowTitle
 * passes to a registered hook. The title and display-text hooks may both be unset.
 * LoadClientVersion has to run before the first title, since g_clientVersion is empty until then.
 */
#include "client/shell/title.h"

#include <cstdio>

#include "client/shell/connection_settings.h"
#include "client/shell/language_text.h"
#include "platform/win32/profile.h"

char g_clientVersion[kVersionTextSize] = "";
char g_latestVersion[kVersionTextSize] = "";

namespace {
WindowTitleFn g_titleHook = nullptr;
DisplayTextFn g_displayText = nullptr;
constexpr int kTitleLine = 388;
// Version texts are read with a 30-byte buffer.
constexpr unsigned kVersionReadSize = 30;
}  // namespace

void SetWindowTitleHook(WindowTitleFn hook) { g_titleHook = hook; }
bool HasWindowTitleHook() { return g_titleHook != nullptr; }
void SetDisplayTextHook(DisplayTextFn hook) { g_displayText = hook; }
bool HasDisplayTextHook() { return g_displayText != nullptr; }

void LoadClientVersion() {
    GetPrivateProfileString("VERVION", "CurDatVersion", "unknown version", g_clientVersion, kVersionReadSize,
                            ".\\patchlog.ini");
}

void BuildWindowTitle(char* out, size_t size, int heroId, const char* heroName) {
    if (!out || size == 0) return;
    // This refreshes the global on every build; both title forms print g_clientVersion.
    GetPrivateProfileString("Net", "DatVersion", "unknown version", g_latestVersion, kVersionReadSize,
                            ".\\patch.ini");
    if (heroId == 0) {
        // The line is data: used as a format only when it takes just the version text.
        FormatLanguageLine(out, size, kTitleLine, "Tovarin %s", static_cast<const char*>(g_clientVersion));
        return;
    }
    // A null result from the hook is printed as an empty server name.
    const char* server = g_displayText ? g_displayText(g_serverName) : g_serverName;
    std::snprintf(out, size, "%s %s(%d)--version:%s", server ? server : "", heroName ? heroName : "", heroId,
                  g_clientVersion);
}

void UpdateWindowTitle(int heroId, const char* heroName) {
    char title[kTitleSize];
    BuildWindowTitle(title, sizeof title, heroId, heroName);
    // The text lives in this stack frame, so a hook that keeps it must copy it.
    if (g_titleHook) g_titleHook(title);
}
