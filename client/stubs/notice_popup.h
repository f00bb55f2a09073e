#pragma once
// Stand-in: The notice pop-up.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CNoticePopup : public CStubWnd {
public:
    using CStubWnd::Show;
    CNoticePopup(void* instance, int x, int y, int w, int h) : CStubWnd("CNoticePopup") {}
    void Show(const char* text) {
        m_text = text ? text : "";
        m_showing = 1;
        Call("Show", {stub_log::Str(text)});
    }
    bool IsShowing() const { return m_showing != 0; }
    uint8_t m_showing = 0;
    std::string m_text;
};
