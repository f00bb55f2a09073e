#pragma once
// Stand-in: The item mall window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CShopWnd : public CStubWnd {
public:
    CShopWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CShopWnd") {}
    void OnShopMessage(const CRecordReader& data) { Call("OnShopMessage", {stub_log::Ptr(data)}); }
};
