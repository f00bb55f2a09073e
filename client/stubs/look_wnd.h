#pragma once
// Stand-in: The window that shows another player's equipment.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CLookWnd : public CStubWnd {
public:
    CLookWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLookWnd") {}
    void OnServerData(const CRecordReader& data) { Call("OnServerData", {stub_log::Ptr(data)}); }
};
