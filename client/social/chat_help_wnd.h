#pragma once
// A second private chat window with the layout of `CChatWnd` and its own buttons: the auto-reply
// switch, the emote picker, and a minimise button that opens a fresh chat window without a
// partner beside it. It has no minimised form, no game-screen slot, and closing it leaves the
// game screen's chat list alone. Its help topic is shown in the help window.
#include "client/social/chat_wnd.h"

class CChatHelpWnd : public CChatWnd {
public:
    static constexpr const char* kHelpTopic = "help\\0028.dat";

    CChatHelpWnd(void* instance, int x, int y, int width, int height);

    // Empties the three views and their scroll bars.
    void ClearViews();
    // The help window (made on first use) shows this window's topic.
    void ShowHelp();

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnShow(bool open) override;
};
