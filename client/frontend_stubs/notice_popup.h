#pragma once
// Stand-in: the notice pop-up, as far as the shell shows and draws it.
#include <string>

class WCanvas;

class CNoticePopup {
public:
    CNoticePopup(void* parent, int x, int y, int width, int height) {}
    void Show(const char* text) {
        m_text = text ? text : "";
        m_showing = true;
    }
    bool IsShowing() const { return m_showing; }
    void Draw(WCanvas& canvas) { ++m_drawCount; }

    bool m_showing = false;
    std::string m_text;
    int m_drawCount = 0;
};
