/*
 * Keeps a single position that starts at 0, 0, so Save has to come before a meaningful Restore or
 * Swap.
 */
#include "client/ui/window_pos_keeper.h"

#include "client/ui/widget.h"

void CWindowPosKeeper::Save() {
    if (!m_window) return;
    m_savedX = m_window->m_x;
    m_savedY = m_window->m_y;
}

void CWindowPosKeeper::Swap() {
    if (!m_window) return;
    // Copied before the setters change it, since it becomes the saved position.
    const int x = m_window->m_x, y = m_window->m_y;
    m_window->SetX(m_savedX);
    m_window->SetY(m_savedY);
    m_savedX = x;
    m_savedY = y;
}

void CWindowPosKeeper::Restore() {
    if (!m_window) return;
    m_window->SetX(m_savedX);
    m_window->SetY(m_savedY);
}
