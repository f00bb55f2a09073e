#pragma once
// Stand-in: the staff page. Constructed with (instance, x, y, width, height) like every window.
#include "client/frontend_stubs/stand_in_screen.h"

class CStaffWnd : public CStandInScreen {
public:
    CStaffWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CStaffWnd", x, y, width, height) {}
};

extern CStaffWnd* g_staffWnd;
