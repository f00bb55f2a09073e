#pragma once
// Stand-in: The online message window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class COnLineMsgWnd : public CStubWnd {
public:
    COnLineMsgWnd(void* instance, int x, int y, int w, int h) : CStubWnd("COnLineMsgWnd") {}
    void AddText(const char* text) { Call("AddText", {stub_log::Str(text)}); }
};
