#pragma once
// Stand-in: the licence agreement page. Constructed with (instance, x, y, width, height) like every window.
#include "client/frontend_stubs/stand_in_screen.h"

class CLicenceWnd : public CStandInScreen {
public:
    CLicenceWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CLicenceWnd", x, y, width, height) {}
};

extern CLicenceWnd* g_licenceWnd;
