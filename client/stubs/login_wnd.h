#pragma once
// Stand-in: the login screen with its two fields and its login button.
#include "client/ui/edit_box.h"
#include "client/stubs/stub_wnd.h"

class CLoginWnd : public CStubWnd {
public:
    CLoginWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLoginWnd") {}
    // Button states: 0 disabled, 1 normal, 3 pressed.
    void SetLoginButtonState(int state) {
        m_loginButtonState = state;
        Call("SetLoginButtonState", {stub_log::Int(state)});
    }
    CEditBox m_accountEdit{this, 0, 0, 120, 16, 0};
    CEditBox m_passwordEdit{this, 0, 0, 120, 16, 0};
    int m_loginButtonState = 1;
};

extern CLoginWnd* g_loginWnd;
