#pragma once
// The message notice: a short message (a private or a system message) in a translucent framed
// box near the lower right corner of the game area. It shows for 720 drawn frames and fades out
// over the last 30; a new message restarts the count. The box grows with the text, up to three
// lines of 42 columns; a longer text is cut and ends in dots.
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CNoticeWnd : public CGameWindow {
public:
    static constexpr int kTextSize = 100;
    static constexpr int kShowFrames = 720;
    static constexpr int kFadeFrames = 30;
    static constexpr int kMaxLines = 3;
    static constexpr int kMaxColumns = 42;
    // The walk that lays the text out stops after this many bytes.
    static constexpr int kLayoutBytes = 96;
    // Frame pieces: 9 x 14 corners, 7 x 14 edges and centre.
    static constexpr int kPieceStep = 7, kCornerWidth = 9, kRowHeight = 14;
    // Opacity of the frame, in percent, before the fade.
    static constexpr int kFramePercent = 70;

    CNoticeWnd(void* instance, int x, int y, int width, int height);

    bool IsOpen() override { return m_timer > 0; }
    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override { return CWidget::OnRButtonDown(wParam, lParam); }

    // Shows a message: the title and the sender are given by the private-message handling but
    // the box shows only the text (its first 100 bytes).
    void SetContent(const char* title, int32_t sender, const char* text);
    // The frame's opacity for the current count (0-255).
    int FrameAlpha() const;

    char m_text[kTextSize + 1] = {};
    CPicture m_back;
    CPicture m_frame[9];
    int m_timer = 0;
    CImageButton* m_closeButton = nullptr;
    int m_lines = 0;
    int m_columns = 0;

private:
    void Layout();
    void DrawFrame(WCanvas& canvas, int alpha);
    static void OnCloseClick();
    static CNoticeWnd* s_window;
};
