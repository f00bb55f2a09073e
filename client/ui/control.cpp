/*
 * Adds a control's offset to its parent's position and asks for a whole redraw when the resulting
 * point differs from that of the last draw.
 */
#include "client/ui/control.h"

#include "platform/engine/canvas.h"

CControl::CControl(void* parent, int x, int y, int width, int height)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_parent(parent) {}

void CControl::BeginDraw(WCanvas& canvas, int parentX, int parentY) {
    canvas.SetChange(m_redrawAll);
    const int x = parentX + m_x, y = parentY + m_y;
    if (x != m_lastDrawX || y != m_lastDrawY) {
        canvas.SetChange(1);
        m_redrawAll = 1;
    }
    m_lastDrawX = x;
    m_lastDrawY = y;
}
