#pragma once
// Stand-in: The candidate info window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMasterSysInfoWnd : public CStubWnd {
public:
    CMasterSysInfoWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMasterSysInfoWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
