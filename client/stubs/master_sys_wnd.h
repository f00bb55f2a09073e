#pragma once
// Stand-in: The master list window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMasterSysWnd : public CStubWnd {
public:
    CMasterSysWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMasterSysWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
