#pragma once
// Stand-in: The tutorial guide.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTutorialGuide : public CStubWnd {
public:
    CTutorialGuide(void* instance, int x, int y, int w, int h) : CStubWnd("CTutorialGuide") {}
    void AddTip(const CRecordReader& data) { Call("AddTip", {stub_log::Ptr(data)}); }
};
