#pragma once
// Stand-in: The master-and-friends window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMasterSysFriendWnd : public CStubWnd {
public:
    CMasterSysFriendWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMasterSysFriendWnd") {}
    void OnData(const CRecordReader& data) { Call("OnData", {stub_log::Ptr(data)}); }
};
