#include "platform/crash/crash_message.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool CrashMessageHasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        return false;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void ShowCrashMessage(const char* caption, const char* text) {
    if (caption == nullptr) caption = "";
    if (text == nullptr) text = "";
    if (CrashMessageHasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0) return;
    std::fprintf(stderr, "%s%s%s\n", caption, *caption != '\0' ? ": " : "", text);
}
