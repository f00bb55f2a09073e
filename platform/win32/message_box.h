#pragma once
// The system's plain message box (SDL's), and whether any message box can be shown at all.
// Works before and without any other part of the program, the crash path included.
#include <string>

// True when a message box can be shown: a display is named and SDL's video driver is not a
// headless one (dummy, offscreen).
bool MessageBoxHasDisplay();

// Why the display named cannot be opened, in the display's own words ("" when it opens, or when
// none is named or a headless driver was asked for).
std::string DisplayFailure();

// Shows a modal box with the caption, the text (both UTF-8) and an OK button; returns once the
// player closed it (true), or false when no box could be shown. SDL draws it with the display's
// own fonts, which may lack the characters of the game's language: the game's messages go
// through the engine's box (platform/engine/message_box.h).
bool ShowSystemMessageBox(const char* caption, const char* text);
