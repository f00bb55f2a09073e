#pragma once
// Stand-in: The system message window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CSysMsnWnd : public CStubWnd {
public:
    CSysMsnWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CSysMsnWnd") {}
    void AddLine(const char* text) { Call("AddLine", {stub_log::Str(text)}); }
    void AddTypedLine(int type, const char* text) { Call("AddTypedLine", {stub_log::Int(type), stub_log::Str(text)}); }
};
