#pragma once
// The fading notice banner: one short text over a translucent picture at a fixed place of the
// game area. Opened, it fades in over 32 drawn frames, holds to its 256th frame, fades out by
// its 288th and closes itself. It carries the server's tips and the extension bags' expiry
// reminder. The banner stays outside the game screen's stack of open windows: the game screen
// draws it while it is open, and its reset closes it.
#include <cstdint>

#include "client/ui/picture.h"
#include "client/ui/widget.h"

class CTextBox;

class CTipsWnd : public CWidget {
public:
    static constexpr int kTextSize = 4096;
    static constexpr int kFadeInEnd = 32, kHoldEnd = 256, kFadeOutEnd = 288;
    // The text shows while the background is more opaque than this.
    static constexpr int kTextAlphaLimit = 80;
    static constexpr int kHomeX = 405, kHomeY = 438;

    CTipsWnd(void* instance, int x, int y, int width, int height);
    ~CTipsWnd() override;
    CTipsWnd(const CTipsWnd&) = delete;
    CTipsWnd& operator=(const CTipsWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    // Opening a closed banner starts its fade-in; opening an open one makes it opaque again and
    // holds it for another 224 frames (a fade-in under way goes on). Closing is at once.
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    // One drawn frame: the fade step, the text, the background below it.
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM, LPARAM) override { return 1; }
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM, LPARAM) override { return 1; }

    // Replaces the text; an empty text changes nothing. A second line that begins with ESC and
    // everything after it are left out. Neither opens the banner nor restarts its fade.
    void SetText(const char* text);

    CPicture m_back;
    char m_text[kTextSize + 1] = {};
    uint8_t m_open = 0;
    int m_alpha = 0;
    int m_fadeFrame = 0;
    CTextBox* m_textBox = nullptr;
};
