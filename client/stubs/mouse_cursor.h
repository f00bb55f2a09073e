#pragma once
// Stand-in: The mouse cursor with the player's action mode.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMouseCursor : public CStubWnd {
public:
    CMouseCursor(void* instance, int x, int y, int w, int h) : CStubWnd("CMouseCursor") {}
    void CancelMode() { m_actionMode = 0; Call("CancelMode", {}); }
    // Action mode 49 is the waiting mode while a connection is made; the mode's animation
    // starts again.
    void SetMode(int mode) {
        m_actionMode = mode;
        m_animationFrame = 0;
        Call("SetMode", {stub_log::Int(mode)});
    }
    using CStubWnd::Draw;
    // Draws the cursor with its hot spot at (x, y) of the canvas.
    void Draw(WCanvas& canvas, int x, int y) {
        m_drawX = x;
        m_drawY = y;
        ++m_drawCount;
    }
    int m_animationFrame = 0;
    int m_drawX = 0;
    int m_drawY = 0;

    int m_actionMode = 0;
    int m_mode2 = 0;
};
