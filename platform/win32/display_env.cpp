/*
 * Reads the environment afresh on each call and words the message for a display that cannot be
 * opened. That message takes its name from the same lookup callers use, so both agree on which
 * variable counts.
 */
#include "platform/win32/display_env.h"

#include <strings.h>

#include <cstdlib>

namespace {
// Unset and empty both come back as an empty string; code that must tell them apart asks getenv
// itself.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

std::string NamedDisplay() {
    const std::string x11 = Variable("DISPLAY");
    return !x11.empty() ? x11 : Variable("WAYLAND_DISPLAY");
}

bool HeadlessDriverRequested() {
    // SDL compares driver names without regard to case.
    const std::string driver = Variable("SDL_VIDEODRIVER");
    return strcasecmp(driver.c_str(), "dummy") == 0 || strcasecmp(driver.c_str(), "offscreen") == 0;
}

std::string CannotOpenDisplayText(const std::string& why) {
    const std::string name = NamedDisplay();
    // Where none is named, that is the whole reason: what each variable holds (unset or empty).
    if (name.empty()) {
        const bool x11Set = std::getenv("DISPLAY") != nullptr, waylandSet = std::getenv("WAYLAND_DISPLAY") != nullptr;
        const char* x11 = x11Set ? "empty" : "unset";
        const char* wayland = waylandSet ? "empty" : "unset";
        // One word serves both when they match; with DISPLAY empty and the other unset, the text
        // reads "DISPLAY is empty, WAYLAND_DISPLAY is unset".
        if (x11Set == waylandSet)
            return std::string("cannot open the display: none is named (DISPLAY and WAYLAND_DISPLAY are ") + x11 + ")";
        return std::string("cannot open the display: none is named (DISPLAY is ") + x11 + ", WAYLAND_DISPLAY is " + wayland +
               ")";
    }
    std::string text = "cannot open the display " + name;
    if (!why.empty()) {
        text += " (";
        text += why;
        text += ")";
    }
    return text;
}
