#pragma once
// The window title, built from the data versions and, once the hero is known, the server and
// the hero. The main window passes the text on to the real window through a hook.
#include <cstddef>

constexpr size_t kVersionTextSize = 100;
constexpr size_t kTitleSize = 256;

extern char g_clientVersion[kVersionTextSize];  // patchlog.ini [VERVION] CurDatVersion
extern char g_latestVersion[kVersionTextSize];  // patch.ini [Net] DatVersion

// Reads g_clientVersion from patchlog.ini in the current folder (default "unknown version",
// at most 29 characters).
void LoadClientVersion();

// Reads g_latestVersion from patch.ini and builds the title: language line 388 with the client
// version while the hero has no id (heroId 0), else "<server> <hero>(<id>)--version:<version>".
void BuildWindowTitle(char* out, size_t size, int heroId, const char* heroName);

// Builds the title and hands it to the window-title hook (nothing happens without one).
void UpdateWindowTitle(int heroId, const char* heroName);

using WindowTitleFn = void (*)(const char* title);
void SetWindowTitleHook(WindowTitleFn hook);
bool HasWindowTitleHook();

// The display-text conversion that server names pass through before they are shown; without
// one the text is shown as it is.
using DisplayTextFn = const char* (*)(const char* text);
void SetDisplayTextHook(DisplayTextFn hook);
bool HasDisplayTextHook();
