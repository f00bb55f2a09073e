#pragma once
// Stand-in: The item mall window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CShopWnd : public CStubWnd {
public:
    CShopWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CShopWnd") {}
    void OnShopMessage(const CRecordReader& data) { Call("OnShopMessage", {stub_log::Ptr(data)}); }
    // How many of the selected goods one buy may take: the stack in the goods mode without the
    // lock (at least 1), else 30.
    int BuyableCount() const {
        if (m_goodsMode && !m_locked) return m_selectedStack > 0 ? m_selectedStack : 1;
        return 30;
    }
    int32_t m_selection = -1;    // the selected goods; -1 none
    uint8_t m_goodsMode = 0, m_locked = 0;
    int32_t m_selectedStack = 0;
};
