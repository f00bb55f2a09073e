#pragma once
// The GM help request window: the player picks one of four categories and writes a request of
// at most 200 characters, sent to the game masters as "mail 110 <category word> <text>". A line
// break typed into the request travels as a blank, so it cannot start another command line.
//
// No control of the client opens it yet: the game screen's slot stays empty.
#include <cstdint>

#include "client/ui/game_window.h"

class CMultiLineEdit;
class CScrollBar;

class CGMHelpWnd : public CGameWindow {
public:
    static constexpr int kCategories = 4;
    static constexpr int kMaxText = 200;
    static constexpr int kCategoryLine = 307;  // 307..310
    static constexpr int kSendLine = 306, kTitleLine = 311;

    CGMHelpWnd(void* instance, int x, int y, int width, int height);
    ~CGMHelpWnd() override;

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 0; }
    void Draw(WCanvas& canvas) override;

    void SelectCategory(int category);
    // The send button: the request as a mail line, or the notice when it is too long.
    static void OnSendClick();
    static void OnCancelClick();

    CPicture m_backs[kCategories];  // one per category; the first is the window's back
    CImageButton* m_sendButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    CMultiLineEdit* m_edit = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    int32_t m_category = 0;

protected:
    void OnShow(bool open) override;
};
