#pragma once
// Stand-in: The point-card consignment window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CDianCardWnd : public CStubWnd {
public:
    CDianCardWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CDianCardWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }

    int32_t m_value = 0;
};
