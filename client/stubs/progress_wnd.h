#pragma once
// Stand-in: The timed progress bar window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CProgressWnd : public CStubWnd {
public:
    CProgressWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CProgressWnd") {}
    void OnMessage(const CRecordReader& record) { Call("OnMessage", {stub_log::Ptr(record)}); }
};
