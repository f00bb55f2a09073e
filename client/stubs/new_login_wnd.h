#pragma once
// Stand-in: the character creation screen.
#include "client/ui/edit_box.h"
#include "client/stubs/stub_wnd.h"

class CNewLoginWnd : public CStubWnd {
public:
    CNewLoginWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CNewLoginWnd") {}
    void SetCreateButtonState(int state) {
        m_createButtonState = state;
        Call("SetCreateButtonState", {stub_log::Int(state)});
    }
    uint8_t m_busy = 0;   // a create request is under way
    CEditBox m_nameEdit{this, 0, 0, 120, 16, 0};
    int m_createButtonState = 1;
};

extern CNewLoginWnd* g_newLoginWnd;
