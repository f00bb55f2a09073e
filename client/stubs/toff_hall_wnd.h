#pragma once
// Stand-in: the hall of fame window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CToffHallWnd : public CStubWnd {
public:
    CToffHallWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CToffHallWnd") {}
};
