#pragma once
// Stand-in: The promotion window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMasterSysPromoteWnd : public CStubWnd {
public:
    CMasterSysPromoteWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMasterSysPromoteWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
