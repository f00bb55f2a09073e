#pragma once
// Stand-in: The find-pair window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CFindPairWnd : public CStubWnd {
public:
    CFindPairWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CFindPairWnd") {}

    int m_mode = 0;
};
