#pragma once
// A message for the player from the crash reporting step: a message box when there is a
// display, else a line on standard error. Works without any other part of the program set up.
void ShowCrashMessage(const char* caption, const char* text);
// True when a message box can be shown: a display is named and SDL's video driver is not a
// headless one.
bool CrashMessageHasDisplay();
