#pragma once
// Stand-in: the staff page.
// It records every call for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CStaffWnd : public CStubWnd {
public:
    CStaffWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CStaffWnd") {}
};

extern CStaffWnd* g_staffWnd;
