/*
 * Keeps a row of numbers in a window that can be dragged and is closed by a right click. Show
 * reports opening and closing to the window stack, while Reset closes the window directly, centres
 * it and zeroes the values.
 */
#include "client/ui/eight_value_wnd.h"

#include "client/shell/main_window.h"
#include "client/ui/ui_services.h"

CEightValueWnd::CEightValueWnd(void*, int x, int y, int width, int height) : CWidget(x, y, width, height) {}

CEightValueWnd::~CEightValueWnd() {
    for (CWidget*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
}

void CEightValueWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    // Runs after m_open is set, so the stack sees the new state.
    UpdateWindowStack(this);
    m_dirty = 1;
}

int CEightValueWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((550 - m_height) / 2);
    for (int32_t& v : m_values) v = 0;
    return 1;
}

int CEightValueWnd::OnLButtonDown(WPARAM, LPARAM) {
    g_dragWindow = this;
    return 0;
}

int CEightValueWnd::OnMouseMove(WPARAM, LPARAM) {
    if (g_dialogServices.cancelCursorMode) g_dialogServices.cancelCursorMode();
    return 0;
}

int CEightValueWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 0;
}

// An index out of range lands on the nearest end; the result is the index really written.
int CEightValueWnd::SetValue(int index, int value) {
    if (index < 0) {
        m_values[0] = value;
        return 0;
    }
    if (index > kValues - 1) index = kValues - 1;
    m_values[index] = value;
    return index;
}

bool CEightValueWnd::AllZero() const {
    for (int32_t v : m_values)
        if (v != 0) return false;
    return true;
}
