#pragma once
// Stand-in: the list of organisations.
// It records its construction and the organisation records routed to it; the window's own
// code replaces it.
#include "client/stubs/stub_wnd.h"

class CLookOrgListWnd : public CStubWnd {
public:
    CLookOrgListWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLookOrgListWnd") {}
    void OnOrgMessage(const CRecordReader& data) { Call("OnOrgMessage", {stub_log::Ptr(data)}); }
};
