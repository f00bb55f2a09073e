#pragma once
// Stand-in: The give window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CGiveWnd : public CStubWnd {
public:
    CGiveWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGiveWnd") {}
    void Open(CCharacter* target) { Call("Open", {"character"}); }
};
