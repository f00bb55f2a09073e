#pragma once
// Stand-in: The pet capture window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CCatchPetWnd : public CStubWnd {
public:
    CCatchPetWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CCatchPetWnd") {}
    int32_t m_itemId = 0;   // the capture item in use
    // Record 161 sub-type 31: the capture's result, when it arrived (ms) and the waiting flag
    // whose clearing lets the window close after 3 seconds.
    uint8_t m_result = 0;
    uint32_t m_resultTime = 0;
    uint8_t m_waiting = 1;
};
