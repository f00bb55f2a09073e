#pragma once
// Stand-in: The marriage window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMarriageWnd : public CStubWnd {
public:
    CMarriageWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMarriageWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
