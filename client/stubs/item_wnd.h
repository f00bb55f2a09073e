#pragma once
// Stand-in: The item bag window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CItemWnd : public CStubWnd {
public:
    CItemWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CItemWnd") {}
    // Shows the bag money.
    void SetMoney(int32_t amount) { m_money = amount; }
    int32_t m_money = 0;

    static constexpr int kExtDescs = 3;   // descriptions of the three extension bags
    static constexpr int kValues = 4;     // value slots set by the server
    char m_extDescs[kExtDescs][300] = {};
    int32_t m_values[kValues] = {};
};
