#pragma once
// Stand-in: the tutorial history window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTutorialHistoryWnd : public CStubWnd {
public:
    CTutorialHistoryWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CTutorialHistoryWnd") {}
};
