#pragma once
// Stand-in: The quest window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CQuestWnd : public CStubWnd {
public:
    CQuestWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CQuestWnd") {}
    void OnQuestList(const CRecordReader& data) { Call("OnQuestList", {stub_log::Ptr(data)}); }
    void RequestIntro() { Call("RequestIntro", {}); }

    static constexpr int kTabs = 8;
    struct Tab { int count = 0; uint8_t refresh = 0; uint8_t selected = 0; };
    uint8_t m_tabChosen = 0;   // the player picked a tab himself
    int m_currentTab = 0;
    Tab m_tabs[kTabs];
};
