#pragma once
// Stand-in: the character select screen.
#include "client/stubs/stub_wnd.h"

class CSelPersonWnd : public CStubWnd {
public:
    CSelPersonWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CSelPersonWnd") {}
    void SetEnterButtonState(int state) {
        m_enterButtonState = state;
        Call("SetEnterButtonState", {stub_log::Int(state)});
    }
    uint8_t m_busy = 0;
    int m_enterButtonState = 1;
};

extern CSelPersonWnd* g_selPersonWnd;
