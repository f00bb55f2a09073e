#pragma once
// The window system's own shape and bell calls, kept apart from the window code: its headers define names
// (None, Window, Status ...) that clash with everything else.
#include <vector>

#include "platform/engine/window.h"

// Sets the bounding shape of an SDL window (`sdlWindow`) to the union of the rectangles, or back
// to its plain rectangle for an empty list. False where the window system cannot shape it.
bool ShapeSystemWindow(void* sdlWindow, const std::vector<WShapeRect>& rects);

// Rings the bell of the display that shows the SDL window (`sdlWindow`). False where there is
// none to ring (no window, not an X display).
bool RingSystemBell(void* sdlWindow);

// True when the X display that shows the SDL window offers direct rendering (the DRI3 or DRI2
// extension), the only way OpenGL reaches a graphics processor there; also true where that cannot
// be told (not an X display), so that the caller asks OpenGL itself.
bool DisplayMayAccelerate(void* sdlWindow);
