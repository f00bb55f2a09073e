#pragma once
// Stand-in: The auto-reply window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CAutoWnd : public CStubWnd {
public:
    CAutoWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CAutoWnd") {}

    uint8_t m_answering = 0;   // answering switched on
    int m_selected = 0;        // selected answer 0..9
    char m_answers[10][256] = {};
};
