#pragma once
// Stand-in: The contribution window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CContributeWnd : public CStubWnd {
public:
    CContributeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CContributeWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
