#pragma once
// Stand-in: The quit window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CQuitWnd : public CStubWnd {
public:
    CQuitWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CQuitWnd") {}

    uint8_t m_changeServer = 0;   // the player asked to change server
};
