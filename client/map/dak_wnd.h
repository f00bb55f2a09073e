#pragma once
// The travel map overlay. Only the files that use it include this header; the game screen's
// slot sees a declaration. For now it records every call for the dispatcher's tests.
#include "client/stubs/stub_wnd.h"

class CDakWnd : public CStubWnd {
public:
    CDakWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CDakWnd") {}
    void Open(const CRecordReader& data) { Call("Open", {stub_log::Ptr(data)}); }
    // Opens (true) or closes (false) the overlay.
    void SetActive(bool on) {
        m_open = on ? 1 : 0;
        Call("SetActive", {stub_log::Int(on ? 1 : 0)});
    }
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) { return Input("OnLButtonUp", wParam, lParam); }
    int OnKeyUp(int key, LPARAM keyData) { return Input("OnKeyUp", WPARAM(key), keyData); }
    uint8_t m_progress = 0;   // set while the progress window runs over the travel map
};
