#pragma once
// Stand-in: The connection-failed notice.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CErrorNoticeWnd : public CStubWnd {
public:
    CErrorNoticeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CErrorNoticeWnd") {}
};
