#pragma once
// Stand-in: The mouse cursor with the player's action mode.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMouseCursor : public CStubWnd {
public:
    CMouseCursor(void* instance, int x, int y, int w, int h) : CStubWnd("CMouseCursor") {}
    void CancelMode() { m_actionMode = 0; Call("CancelMode", {}); }

    int m_actionMode = 0;
    int m_mode2 = 0;
};
