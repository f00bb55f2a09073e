/*
 * Reaches past SDL to the X display behind a window to set its outline, ring the bell and ask
 * about direct rendering. SDL first fills in the window's system information, and work goes on
 * only when that names X11. Builds without the needed X11 support return fixed answers instead. No
 * state is kept between calls.
 */
#include "platform/engine/window_shape.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif
#if defined(TOVARIN_X11_SHAPE) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/shape.h>
#endif

bool ShapeSystemWindow(void* sdlWindow, const std::vector<WShapeRect>& rects) {
#if defined(TOVARIN_X11_SHAPE) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with; unset, the
    // query fails.
    SDL_VERSION(&info.version);
    if (!sdlWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    int eventBase = 0, errorBase = 0;
    if (!display || !XShapeQueryExtension(display, &eventBase, &errorBase)) return false;
    if (rects.empty()) {
        // Setting a mask of None removes the shape, which gives the window its plain rectangle
        // back.
        XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        // X rectangles hold 16-bit positions and sizes: a shape is cut to what they can say.
        auto clip = [](int v) { return std::clamp(v, -32768, 32767); };
        std::vector<XRectangle> boxes;
        boxes.reserve(rects.size());
        for (const WShapeRect& r : rects) {
            const int left = clip(r.left), top = clip(r.top), right = clip(r.right), bottom = clip(r.bottom);
            // The sizes below are unsigned, so a width of -5 would become 65531. A box wholly
            // beyond the 16-bit range is dropped here too, since both its edges clip to the same
            // value.
            if (right <= left || bottom <= top) continue;
            // The widest box left, -32768 to 32767, measures 65535, which still fits an unsigned
            // short.
            boxes.push_back(XRectangle{short(left), short(top), (unsigned short)(right - left),
                                       (unsigned short)(bottom - top)});
        }
        XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, boxes.data(), int(boxes.size()), ShapeSet,
                                Unsorted);
    }
    // Xlib buffers requests; without the flush the new shape could wait for some later call.
    XFlush(display);
    return true;
#else
    (void)sdlWindow;
    (void)rects;
    return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// The X display that shows the SDL window; null when it is not on one.
Display* XDisplayOf(void* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdlWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}
}  // namespace
#endif

bool RingSystemBell(void* sdlWindow) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = XDisplayOf(sdlWindow);
    if (!display) return false;
    // The display's own bell at its base volume, as the user has set it.
    XBell(display, 0);
    XFlush(display);
    return true;
#else
    (void)sdlWindow;
    return false;
#endif
}

bool DisplayMayAccelerate(void* sdlWindow) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = XDisplayOf(sdlWindow);
    if (!display) return true;
    int opcode = 0, event = 0, error = 0;
    // Either extension is enough, so DRI2 is asked for only when DRI3 is missing.
    return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
           XQueryExtension(display, "DRI2", &opcode, &event, &error);
#else
    (void)sdlWindow;
    return true;
#endif
}
