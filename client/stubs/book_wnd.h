#pragma once
// Stand-in: The guide book window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CBookWnd : public CStubWnd {
public:
    CBookWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CBookWnd") {}
    void OnMessage(const CRecordReader& data) { Call("OnMessage", {stub_log::Ptr(data)}); }
};
