#pragma once
// Stand-in: The exchange window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CExchangeWnd : public CStubWnd {
public:
    CExchangeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CExchangeWnd") {}

    static constexpr int kItems = 10;
    int32_t m_itemIds[kItems] = {};
    char m_itemDescs[kItems][500] = {};
};
