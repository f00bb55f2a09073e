#pragma once
// Stand-in: The bonus exchange rate window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CEncouragementRateWnd : public CStubWnd {
public:
    CEncouragementRateWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CEncouragementRateWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
