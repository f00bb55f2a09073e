#pragma once
// Stand-in: The notice board window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CNoticeWnd : public CStubWnd {
public:
    CNoticeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CNoticeWnd") {}
    void SetContent(const char* title, int32_t sender, const char* text) { Call("SetContent", {stub_log::Str(title), stub_log::Int(sender), stub_log::Str(text)}); }
};
