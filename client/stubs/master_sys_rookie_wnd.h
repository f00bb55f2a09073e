#pragma once
// Stand-in: The apprentice candidates window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMasterSysRookieWnd : public CStubWnd {
public:
    CMasterSysRookieWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMasterSysRookieWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
