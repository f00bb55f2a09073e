#pragma once
// Stand-in: the gourd quest window.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CGourdQuestWnd : public CStubWnd {
public:
    CGourdQuestWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGourdQuestWnd") {}
};
