#pragma once
// Stand-in: The task log window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTaskLogWnd : public CStubWnd {
public:
    CTaskLogWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CTaskLogWnd") {}
    void OnMessage(const CRecordReader& data) { Call("OnMessage", {stub_log::Ptr(data)}); }
};
