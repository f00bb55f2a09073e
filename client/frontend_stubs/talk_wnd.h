#pragma once
// Stand-in: the NPC talk window, as far as the main window's wheel routing uses it.
#include "client/frontend_stubs/stand_in_screen.h"

class CTalkWnd : public CStandInScreen {
public:
    CTalkWnd(void* instance, int x, int y, int width, int height) : CStandInScreen("CTalkWnd", x, y, width, height) {}
    int Scroll(int delta) {
        Note("Scroll", delta, 0);
        return m_inputResult;
    }
};
