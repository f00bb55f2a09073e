#pragma once
// Stand-in: The bonus exchange window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CEncouragementWnd : public CStubWnd {
public:
    CEncouragementWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CEncouragementWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
