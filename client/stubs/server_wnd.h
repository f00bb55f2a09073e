#pragma once
// Stand-in: the server list screen.
#include "client/stubs/stub_wnd.h"

class CServerWnd : public CStubWnd {
public:
    CServerWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CServerWnd") {}
};

extern CServerWnd* g_serverWnd;
