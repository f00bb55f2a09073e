#pragma once
// Stand-in: The dice-throw window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CThrowSiceWnd : public CStubWnd {
public:
    CThrowSiceWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CThrowSiceWnd") {}

    void SetItem(const CRecordReader& data) { Call("SetItem", {stub_log::Ptr(data)}); }

    int32_t m_itemId = 0;
    char m_itemDesc[500] = {};
};
