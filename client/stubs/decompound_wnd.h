#pragma once
// Stand-in: The decompose window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CDecompoundWnd : public CStubWnd {
public:
    CDecompoundWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CDecompoundWnd") {}
    void SetNpc(const CRecordReader& record) { Call("SetNpc", {stub_log::Ptr(record)}); }
};
