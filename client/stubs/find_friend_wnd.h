#pragma once
// Stand-in: the friend search window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CFindFriendWnd : public CStubWnd {
public:
    CFindFriendWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CFindFriendWnd") {}
};
