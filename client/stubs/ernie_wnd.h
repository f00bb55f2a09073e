#pragma once
// Stand-in: The lottery wheel.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CErnieWnd : public CStubWnd {
public:
    CErnieWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CErnieWnd") {}
    // Records the sub-type too: sub-type 6 arrives rewritten as 7.
    void OnMessage(const CRecordReader& data) { Call("OnMessage", {stub_log::Ptr(data), stub_log::Int(data.U8(0))}); }
    void QueueMessage(const CRecordReader& record) { Call("QueueMessage", {stub_log::Ptr(record)}); }
    void SetRolling(int on) { Call("SetRolling", {stub_log::Int(on)}); }

    // Esc may close the wheel.
    bool CanClose() const { return m_canClose != 0; }
    uint8_t m_canClose = 1;
    uint8_t m_state1 = 0;
    uint8_t m_state2 = 0;
};
