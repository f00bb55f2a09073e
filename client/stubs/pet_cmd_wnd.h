#pragma once
// Stand-in: The pet command bar.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CPetCmdWnd : public CStubWnd {
public:
    CPetCmdWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CPetCmdWnd") {}
    void Refresh() { Call("Refresh", {}); }
};
