#pragma once
// Stand-in: the chat side panel of the game screen.
#include "client/frontend_stubs/stand_in_screen.h"

class COthersWnd : public CStandInScreen {
public:
    COthersWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("COthersWnd", x, y, width, height) {}
};
