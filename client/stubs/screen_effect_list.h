#pragma once
// Stand-in: The list of full-screen performance effects.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CScreenEffectList : public CStubWnd {
public:
    CScreenEffectList() : CStubWnd("CScreenEffectList") {}
    void AddEffect(int id, int x, int y, int parameter, int mode, int duration, int a, int b) { Call("AddEffect", {stub_log::Int(id), stub_log::Int(x), stub_log::Int(y), stub_log::Int(parameter), stub_log::Int(mode), stub_log::Int(duration), stub_log::Int(a), stub_log::Int(b)}); }
    void UpdateEffect(int id, int a, int b, int c, int d) { Call("UpdateEffect", {stub_log::Int(id), stub_log::Int(a), stub_log::Int(b), stub_log::Int(c), stub_log::Int(d)}); }

    int m_mode = 0;
};
