#pragma once
// Stand-in: The notice pop-up.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CNoticePopup : public CStubWnd {
public:
    using CStubWnd::Show;
    CNoticePopup(void* instance, int x, int y, int w, int h) : CStubWnd("CNoticePopup") {}
    void Show(const char* text) { Call("Show", {stub_log::Str(text)}); }
};
