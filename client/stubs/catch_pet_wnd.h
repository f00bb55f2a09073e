#pragma once
// Stand-in: The pet capture window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CCatchPetWnd : public CStubWnd {
public:
    CCatchPetWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CCatchPetWnd") {}
    int32_t m_itemId = 0;   // the capture item in use
};
