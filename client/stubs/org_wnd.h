#pragma once
// Stand-in: The organisation window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class COrgWnd : public CStubWnd {
public:
    COrgWnd(void* instance, int x, int y, int w, int h) : CStubWnd("COrgWnd") {}
    void LayoutPage() { Call("LayoutPage", {}); }
    void OnOrgMessage(const CRecordReader& data) { Call("OnOrgMessage", {stub_log::Ptr(data)}); }
    void SetSkillText(int32_t id, const char* text) { Call("SetSkillText", {stub_log::Int(id), stub_log::Str(text)}); }
    void UpdateScrollRange(int list) { Call("UpdateScrollRange", {stub_log::Int(list)}); }

    int m_page = 0;
    int32_t m_pageValues[4] = {};
};
