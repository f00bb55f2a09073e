#pragma once
// Stand-in: the quit window, opened by closing the main window while the game screen is shown.
// It is not entered in the game screen's open-window stack.
#include "client/frontend_stubs/stand_in_screen.h"

class CQuitWnd : public CStandInScreen {
public:
    CQuitWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CQuitWnd", x, y, width, height) {}
};
