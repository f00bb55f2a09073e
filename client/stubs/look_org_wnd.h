#pragma once
// Stand-in: one organisation's page.
// It records its construction and the organisation records routed to it; the window's own
// code replaces it.
#include "client/stubs/stub_wnd.h"

class CLookOrgWnd : public CStubWnd {
public:
    CLookOrgWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLookOrgWnd") {}
    void OnOrgMessage(const CRecordReader& data) { Call("OnOrgMessage", {stub_log::Ptr(data)}); }
};
