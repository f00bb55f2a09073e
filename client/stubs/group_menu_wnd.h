#pragma once
// Stand-in: The group menu window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CGroupMenuWnd : public CStubWnd {
public:
    CGroupMenuWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGroupMenuWnd") {}
    void RequestInfo() { Call("RequestInfo", {}); }
    void SetMember(const CRecordReader& data) { Call("SetMember", {stub_log::Ptr(data)}); }
};
