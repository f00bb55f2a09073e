#pragma once
// The display the environment asks the programs to show on, for the programs' own check that
// they can be seen at all and for the line that says why not.
#include <string>

// The display the environment names: DISPLAY's value, else WAYLAND_DISPLAY's; empty when neither
// is set.
std::string NamedDisplay();

// True when SDL_VIDEODRIVER asks explicitly for a driver that shows nothing (dummy, offscreen):
// a maintainer runs the program without a display on purpose (tests, pictures, scripts).
bool HeadlessDriverRequested();

// "cannot open the display :1", or "cannot open the display: none is named (DISPLAY and
// WAYLAND_DISPLAY are unset)" (each variable said to be unset or empty, as it is); a named
// display's is followed by " (why)" when `why` is not empty.
std::string CannotOpenDisplayText(const std::string& why);
