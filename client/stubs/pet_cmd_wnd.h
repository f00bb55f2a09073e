#pragma once
// Stand-in: The pet command bar.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CPetCmdWnd : public CStubWnd {
public:
    CPetCmdWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CPetCmdWnd") {}
    void Refresh() { Call("Refresh", {}); }
    // The summoned pet's skills changed: their icons are loaded anew.
    void LoadSkillIcons() { Call("LoadSkillIcons", {}); }
    // The bar's attack and follow commands (F1 and F2).
    void CommandAttack() { Call("CommandAttack", {}); }
    void CommandFollow() { Call("CommandFollow", {}); }
    uint8_t m_autoCast = 0;   // record 161 sub-type 22's byte
    // The right button comes up while the bar is the front window; 1 when the bar took it.
    int HandleMouseUp(WPARAM wParam, LPARAM lParam) { return Input("HandleMouseUp", wParam, lParam); }
};
