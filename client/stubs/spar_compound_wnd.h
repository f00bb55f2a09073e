#pragma once
// Stand-in: The spar compound window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CSparCompoundWnd : public CStubWnd {
public:
    CSparCompoundWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CSparCompoundWnd") {}
};
