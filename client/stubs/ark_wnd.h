#pragma once
// Stand-in: The treasure-box window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CArkWnd : public CStubWnd {
public:
    CArkWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CArkWnd") {}
    void QueueMessage(const CRecordReader& record) { Call("QueueMessage", {stub_log::Ptr(record)}); }

    uint8_t m_state1 = 0;
    uint8_t m_state2 = 0;
};
