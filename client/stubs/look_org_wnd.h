#pragma once
// Stand-in: one organisation's page.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CLookOrgWnd : public CStubWnd {
public:
    CLookOrgWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLookOrgWnd") {}
};
