#pragma once
// Stand-in: the game master help window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CGMHelpWnd : public CStubWnd {
public:
    CGMHelpWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGMHelpWnd") {}
};
