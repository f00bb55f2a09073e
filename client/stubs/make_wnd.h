#pragma once
// Stand-in: The make window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMakeWnd : public CStubWnd {
public:
    CMakeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMakeWnd") {}
    void OnMessage(const CRecordReader& record) { Call("OnMessage", {stub_log::Ptr(record)}); }
};
