#pragma once
// Stand-in: The hover info box.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CHoverBox : public CStubWnd {
public:
    CHoverBox(void* instance, int x, int y, int w, int h) : CStubWnd("CHoverBox") {}
};
