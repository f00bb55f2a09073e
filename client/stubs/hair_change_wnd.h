#pragma once
// Stand-in: The hair style and colour change window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CHairChangeWnd : public CStubWnd {
public:
    CHairChangeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CHairChangeWnd") {}
};
