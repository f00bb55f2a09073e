#pragma once
// Stand-in: The pet quality window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CPetQualityWnd : public CStubWnd {
public:
    CPetQualityWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CPetQualityWnd") {}

    int32_t m_petIds[10] = {};
};
