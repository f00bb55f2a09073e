/*
 * Decides from the environment whether a window could appear, and only then lets SDL show a box or
 * start its video subsystem to test the display.
 */
#include "platform/win32/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

bool MessageBoxHasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        return false;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool ShowSystemMessageBox(const char* caption, const char* text) {
    if (!MessageBoxHasDisplay()) return false;
    // SDL returns 0 on success; null strings become empty ones first.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "", text ? text : "", nullptr) == 0;
}

std::string DisplayFailure() {
    if (!MessageBoxHasDisplay()) return "";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    // SDL falls back to a driver that shows nothing when no display answers.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Judged before the quit below, because SDL names no current driver once video is shut down; a
    // null name counts as showing nothing.
    const bool shows = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows ? "" : "no X or Wayland display could be reached";
}
