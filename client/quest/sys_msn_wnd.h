#pragma once
// The system message window: the client's history of system messages in nine tabbed pages.
// Page 0 keeps time-stamped announcements, pages 1 to 8 messages by category. Other parts of the
// client file lines here whether the window is open or not; the player opens it to read back.
// The history lasts until the game screen's reset (a map change or a new login).
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CScrollBar;
class CTextBox;

class CSysMsnWnd : public CGameWindow {
public:
    static constexpr int kPages = 9;
    // The page of the messages of type 0, the system's own.
    static constexpr int kSystemPage = 1;
    // Announcements this long or longer are dropped.
    static constexpr int kLineLimit = 1600;
    static constexpr int kViewX = 28, kViewY = 80, kViewW = 370, kViewH = 244;
    static constexpr int kBarX = 417, kBarY = 68, kBarW = 8, kBarH = 266;
    static constexpr int kTabY = 53, kTabX = 38, kTabStep = 37;

    CSysMsnWnd(void* instance, int x, int y, int width, int height);
    ~CSysMsnWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // An announcement on page 0, stamped with the local date and time.
    void AddLine(const char* text);
    // A message of a category on its page (types 0-2 and 4-8; others are dropped).
    void AddTypedLine(int type, const char* text);
    // The page of a message type, or -1.
    static int PageOfType(int type);
    // The caption of page `page`'s tab (a channel's name for the channels' pages).
    static const char* TabCaption(int page);

    // The toggle of the game screen and of the chat side panel: closes the window when it is
    // open, else opens it; while `*waiting` (the game screen's new-system-message byte) is set
    // it opens on the system messages' page, where the waiting message went, and clears the byte.
    void Toggle(uint8_t* waiting);

    CImageButton* m_closeButton = nullptr;
    CTextBox* m_pages[kPages] = {};
    CScrollBar* m_scrollBars[kPages] = {};
    CPicture m_backs[kPages];
    int m_page = 0;

private:
    void FileLine(int page, const char* text);
    static void OnCloseClick();
    static CSysMsnWnd* s_window;
};

// The game screen's system-message toggle: makes the window when it is missing and toggles it
// with the game screen's new-system-message byte. The chat side panel's "end" button and the
// HUD call this.
void ToggleSysMsnWnd();
