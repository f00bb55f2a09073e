#pragma once
// Stand-in: The confirmation window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMessageWnd : public CStubWnd {
public:
    CMessageWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMessageWnd") {}
    void OnConfirmMessage(const CRecordReader& data) { Call("OnConfirmMessage", {stub_log::Ptr(data)}); }
    void SetText(const char* text) { Call("SetText", {stub_log::Str(text)}); }

    // The OK action: a method of a window, kept as plain data.
    void (*m_confirmFn)(void*) = nullptr;
    void* m_confirmObject = nullptr;
    void SetConfirmAction(void (*fn)(void*), void* object, const char* label) {
        m_confirmFn = fn;
        m_confirmObject = object;
        Call("SetConfirmAction", {label});
    }
};
