#pragma once
// The online message window: a text the server sends, in a scrolling text view whose web links
// open in the player's browser. Made between 7 and 21 February 2008 (local date) it wears the
// New Year look; the choice is made once, when the window is made.
#include <cstdint>

#include "client/ui/game_window.h"

class CScrollBar;
class CTextBox;

// The look of the online message window the last one was made with (the drawing reads it).
extern uint8_t g_onLineMsgNewYear;

class COnLineMsgWnd : public CGameWindow {
public:
    static constexpr int kVisibleLines = 15;
    static constexpr int kLinkSize = 200;

    COnLineMsgWnd(void* instance, int x, int y, int width, int height);
    ~COnLineMsgWnd() override;

    // Show without a sound.
    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Enter closes the window (and is taken); other keys pass on.
    int OnKeyDown(int key, LPARAM lParam) override;
    int Reset(int value) override;

    // Replaces the message; the view and the bar go back to the first line.
    void AddText(const char* text);
    // Hands a link's text to the browser when it is a plain web address (http:// or https://,
    // no blank or control character); anything else is refused with a line in kverror.txt.
    static void OpenLink(const char* text);
    static bool IsWebAddress(const char* text);
    // The browser opener; tests put a recorder here.
    static void (*s_openLink)(const char* url);

    bool m_newYear = false;
    CImageButton* m_firstButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    CTextBox* m_textBox = nullptr;

private:
    static void OnButtonClick();
    static COnLineMsgWnd* s_window;
};

// True when the local date of a calendar time lies in the New Year weeks (7 to 21 February
// 2008, both days included).
bool IsNewYearDate(int64_t seconds);
