#pragma once
// The take-task window: the text of one task the server offers, with a "take" or a "complete"
// button whose click sends the command line that came with the text. A task text reads
//   text ... LF ... ESC command
// where the text ends at the first ESC after its first LF (an ESC before it is part of the
// text) and the command runs from there to the next LF.
#include <cstdint>

#include "client/ui/game_window.h"

class CRecordReader;
class CScrollBar;
class CTextBox;

class CTakeTaskWnd : public CGameWindow {
public:
    static constexpr int kTextSize = 4096;
    static constexpr int kCommandSize = 200;
    static constexpr int kTextX = 10, kTextY = 62, kTextW = 170, kTextH = 240;
    static constexpr const char* kPack = "menu/taketask.dat";
    // Record modes.
    static constexpr int kModeClose = 0, kModeTake = 1, kModeComplete = 3;

    CTakeTaskWnd(void* instance, int x, int y, int width, int height);
    ~CTakeTaskWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // Record 87 from its byte 2: mode, a byte not read, the task number, the task text.
    void SetTask(const CRecordReader& payload);
    // The action button: sends the task's command line and closes.
    void OnAction();

    // The action button shown, or null (help and close are always there).
    CImageButton* ActionButton() const { return m_buttons.size() > 2 ? m_buttons[2] : nullptr; }

    CImageButton* m_helpButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_completeButton = nullptr;
    CImageButton* m_resumeButton = nullptr;
    CImageButton* m_takeButton = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    CTextBox* m_textBox = nullptr;
    char m_text[kTextSize + 1] = {};
    char m_command[kCommandSize + 1] = {};

    static CTakeTaskWnd* s_window;

private:
    void SetActionButton(CImageButton* button);
    static void OnActionClick();
    static void OnCloseClick();
};
