#pragma once
// Stand-in: The answer window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CAnswerWnd : public CStubWnd {
public:
    CAnswerWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CAnswerWnd") {}
    void OnPromptMessage(const CRecordReader& data) { Call("OnPromptMessage", {stub_log::Ptr(data)}); }
};
