#pragma once
// Stand-in: The gourd channel list.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CGourdChannelWnd : public CStubWnd {
public:
    CGourdChannelWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGourdChannelWnd") {}
    void OnMessage(const CRecordReader& data) { Call("OnMessage", {stub_log::Ptr(data)}); }
};
