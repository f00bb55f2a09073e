#pragma once
// Stand-in: the pet compounding window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CPetCompoundWnd : public CStubWnd {
public:
    CPetCompoundWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CPetCompoundWnd") {}
};
