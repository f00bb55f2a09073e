#pragma once
// Stand-in: The mystery chest window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMysteryChestWnd : public CStubWnd {
public:
    CMysteryChestWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMysteryChestWnd") {}
    void OnMessage(const CRecordReader& data) { Call("OnMessage", {stub_log::Ptr(data)}); }
    // A result message allowed the chest to close.
    bool IsClosable() const { return m_closable != 0; }
    uint8_t m_closable = 0;
};
