#pragma once
// Stand-in: The quiz window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CIntelligenceQuestionWnd : public CStubWnd {
public:
    CIntelligenceQuestionWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CIntelligenceQuestionWnd") {}
    void OnMessage(const CRecordReader& record) { Call("OnMessage", {stub_log::Ptr(record)}); }
};
