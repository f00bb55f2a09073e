#pragma once
// Stand-in: The mobile bank safe window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMobileBankSafeWnd : public CStubWnd {
public:
    CMobileBankSafeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMobileBankSafeWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
