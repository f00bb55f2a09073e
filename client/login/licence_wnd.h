#pragma once
// The agreement page shown before a player's first login: the text of licence.txt in a text
// box with a scroll bar; agree becomes usable once the reader has scrolled to the end. Agreeing stores
// [LOGIN] FirstLogin = 0 and starts the login connection; disagreeing quits the client.
#include <cstdint>

#include "client/ui/widget.h"

class CImageButton;
class CSimpleScrollBar;
class CTextBox;
class WCanvas;

class CLicenceWnd : public CWidget {
public:
    static constexpr int kTextX = 150, kTextY = 130, kTextWidth = 474, kTextHeight = 355;
    static constexpr int kMaxLines = 300;
    static constexpr int kMaxLineBytes = 300;
    static constexpr int kWheelLines = 3;

    CLicenceWnd(void* instance, int x, int y, int width, int height);
    ~CLicenceWnd() override;
    CLicenceWnd(const CLicenceWnd&) = delete;
    CLicenceWnd& operator=(const CLicenceWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override { m_open = open ? 1 : 0; }
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    virtual int OnChar(int, LPARAM = 0) { return 0; }
    // The wheel over the page (delta > 0: away from the reader) moves the scroll bar as a drag
    // does, a few lines a notch; reaching the end enables agree. Returns 1.
    int OnMouseWheel(int delta);

    // Reads the agreement text into the text box (wrapped to its width by pixels).
    void LoadText(const char* path);
    // The scroll bar moved: the text follows; reaching the end enables agree.
    static int OnScroll(void* page, int value, int maximum);
    static void OnAgree();
    static void OnDisagree();


    uint8_t m_open = 0;
    CImageButton* m_agreeButton = nullptr;
    CImageButton* m_disagreeButton = nullptr;
    CImageButton* m_buttons[2] = {};
    CSimpleScrollBar* m_scrollBar = nullptr;
    CTextBox* m_textBox = nullptr;
    int32_t m_blink = 0;
    struct Art;
    Art* m_art = nullptr;
};

extern CLicenceWnd* g_licenceWnd;
