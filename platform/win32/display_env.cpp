#include "platform/win32/display_env.h"

#include <strings.h>

#include <cstdlib>

namespace {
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
    // Where none is named, that is the whole reason.
    if (name.empty()) return "cannot open the display: none is named (DISPLAY and WAYLAND_DISPLAY are unset)";
    std::string text = "cannot open the display " + name;
    if (!why.empty()) {
        text += " (";
        text += why;
        text += ")";
    }
    return text;
}
