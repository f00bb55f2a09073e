#pragma once
// Stand-in: the licence agreement page.
// It records every call for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CLicenceWnd : public CStubWnd {
public:
    CLicenceWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLicenceWnd") {}
};

extern CLicenceWnd* g_licenceWnd;
