#pragma once
// Stand-in: the organisation donation window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class COrgDonateWnd : public CStubWnd {
public:
    COrgDonateWnd(void* instance, int x, int y, int w, int h) : CStubWnd("COrgDonateWnd") {}
};
