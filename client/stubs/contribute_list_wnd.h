#pragma once
// Stand-in: The contribution list.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CContributeListWnd : public CStubWnd {
public:
    CContributeListWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CContributeListWnd") {}
    void AddRow(const CRecordReader& data) { Call("AddRow", {stub_log::Ptr(data)}); }

    char m_rows[10][32] = {};
};
