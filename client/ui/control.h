#pragma once
// The plain record at the head of every control that lives inside a window (buttons, edit
// fields, text boxes, the chat list, the slider, the hover box, the notice pop-up, element
// trees). Controls have no virtual operations: the owning window hit-tests them and calls
// them from its own handlers. Their position is relative to the parent.
#include <cstdint>

class CControl {
public:
    CControl(void* parent, int x, int y, int width, int height);

    // Forces (true) or drops (false) a full redraw of the control on its next draw.
    void SetChangedFlag(bool changed) { m_redrawAll = changed ? 1 : 0; }

    // Control drawing, done by every control around its own drawing: marks the canvas as
    // changed when the control must redraw wholly or was moved since its last draw, and
    // remembers where it was drawn. Use with a CDrawGuard made on the same canvas first.
    void BeginDraw(class WCanvas& canvas, int parentX, int parentY);

    int32_t m_drawDepth = 0;
    int32_t m_redrawAll = 1;
    int32_t m_lastDrawX = 0;
    int32_t m_lastDrawY = 0;
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
    void* m_parent;  // the owning window or element, not owned
};
