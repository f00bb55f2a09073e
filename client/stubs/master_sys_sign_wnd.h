#pragma once
// Stand-in: The master sign-up window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMasterSysSignWnd : public CStubWnd {
public:
    CMasterSysSignWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMasterSysSignWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
