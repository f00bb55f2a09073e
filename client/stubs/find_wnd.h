#pragma once
// Stand-in: The find-player window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CFindWnd : public CStubWnd {
public:
    CFindWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CFindWnd") {}
    void ShowResult(int32_t id, const CRecordReader& data) { Call("ShowResult", {stub_log::Int(id), stub_log::Ptr(data)}); }
};
