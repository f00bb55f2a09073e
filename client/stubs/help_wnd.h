#pragma once
// Stand-in: the help window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CHelpWnd : public CStubWnd {
public:
    CHelpWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CHelpWnd") {}
};
