#pragma once
// Stand-in: The fading tips banner.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTipsWnd : public CStubWnd {
public:
    CTipsWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CTipsWnd") {}
    void SetText(const char* text) { Call("SetText", {stub_log::Str(text)}); }
};
