#pragma once
// Closing a window as a window manager or a task bar does: WM_DELETE_WINDOW, sent to the window
// and taken by the X server before this returns. Include it after the other headers: Xlib's
// macros would stand in their way.
#include <X11/Xlib.h>

#include <string>

// False when the display cannot be opened.
inline bool CloseAsAWindowManagerDoes(const std::string& displayName, unsigned long window) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
