#pragma once
// Stand-in: The life-skill make window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CLifeMakeWnd : public CStubWnd {
public:
    CLifeMakeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLifeMakeWnd") {}
    void SetRecipe(const CRecordReader& data, int materials) { Call("SetRecipe", {stub_log::Ptr(data), stub_log::Int(materials)}); }

    int m_state = 0;
};
