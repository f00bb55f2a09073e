#pragma once
// Stand-in: The gourd window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CGourdWnd : public CStubWnd {
public:
    CGourdWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGourdWnd") {}
    void SetData(const CRecordReader& data) { Call("SetData", {stub_log::Ptr(data)}); }
};
