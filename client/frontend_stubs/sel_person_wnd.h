#pragma once
// Stand-in: the character select and delete page. Constructed with (instance, x, y, width, height) like every window.
#include "client/frontend_stubs/stand_in_screen.h"

class CSelPersonWnd : public CStandInScreen {
public:
    CSelPersonWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CSelPersonWnd", x, y, width, height) {}
};

extern CSelPersonWnd* g_selPersonWnd;
