#pragma once
// Stand-in: the login page. Constructed with (instance, x, y, width, height) like every window.
#include "client/frontend_stubs/stand_in_screen.h"

class CLoginWnd : public CStandInScreen {
public:
    CLoginWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CLoginWnd", x, y, width, height) {}
};

extern CLoginWnd* g_loginWnd;
