#pragma once
// Stand-in: the server list. Constructed with (instance, x, y, width, height) like every window.
#include "client/frontend_stubs/stand_in_screen.h"

class CServerWnd : public CStandInScreen {
public:
    CServerWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CServerWnd", x, y, width, height) {}
};

extern CServerWnd* g_serverWnd;
