#pragma once
// Stand-in: The competition window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CCompeteWnd : public CStubWnd {
public:
    CCompeteWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CCompeteWnd") {}
    void OnMessage(CWinGame* game, const CRecordReader& record) { Call("OnMessage", {"game", stub_log::Ptr(record)}); }
};
