#pragma once
// Stand-in: The life-skill choice window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CLifeCsWnd : public CStubWnd {
public:
    CLifeCsWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLifeCsWnd") {}
    void BuildMenus() { Call("BuildMenus", {}); }

    int m_mode = 0;
};
