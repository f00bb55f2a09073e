#pragma once
// Stand-in: the chat side panel of the game screen.
// It records every call for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class COthersWnd : public CStubWnd {
public:
    COthersWnd(void* instance, int x, int y, int w, int h) : CStubWnd("COthersWnd") {}
};
