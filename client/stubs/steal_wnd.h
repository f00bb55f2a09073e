#pragma once
// Stand-in: The steal window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CStealWnd : public CStubWnd {
public:
    CStealWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CStealWnd") {}
    void OnServerData(const CRecordReader& data) { Call("OnServerData", {stub_log::Ptr(data)}); }
};
