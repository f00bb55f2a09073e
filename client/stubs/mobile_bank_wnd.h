#pragma once
// Stand-in: The mobile bank window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMobileBankWnd : public CStubWnd {
public:
    CMobileBankWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMobileBankWnd") {}
    void OnRate(const CRecordReader& data) { Call("OnRate", {stub_log::Ptr(data)}); }
    void RefreshLimits() { Call("RefreshLimits", {}); }
};
