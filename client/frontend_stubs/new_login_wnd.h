#pragma once
// Stand-in: the character creation page. Constructed with (instance, x, y, width, height) like every window.
#include "client/frontend_stubs/stand_in_screen.h"

class CNewLoginWnd : public CStandInScreen {
public:
    CNewLoginWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CNewLoginWnd", x, y, width, height) {}
    uint8_t m_busy = 0;  // a request is under way
};

extern CNewLoginWnd* g_newLoginWnd;
