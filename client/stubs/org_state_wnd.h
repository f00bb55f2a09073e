#pragma once
// Stand-in: the organisation state window.
// It records its construction and the organisation records routed to it; the window's own
// code replaces it.
#include "client/stubs/stub_wnd.h"

class COrgStateWnd : public CStubWnd {
public:
    COrgStateWnd(void* instance, int x, int y, int w, int h) : CStubWnd("COrgStateWnd") {}
    void OnOrgMessage(const CRecordReader& data) { Call("OnOrgMessage", {stub_log::Ptr(data)}); }
};
