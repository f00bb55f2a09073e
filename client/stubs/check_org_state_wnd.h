#pragma once
// Stand-in: the organisation state check.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CCheckOrgStateWnd : public CStubWnd {
public:
    CCheckOrgStateWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CCheckOrgStateWnd") {}
};
