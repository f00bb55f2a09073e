#pragma once
// Stand-in: The material compound window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMetCompWnd : public CStubWnd {
public:
    CMetCompWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMetCompWnd") {}
    using CStubWnd::Reset;
    // Clears its slots and selection.
    void Reset() { Call("Reset", {}); }

    int m_state = 0;
    int m_mode = 0;
};
