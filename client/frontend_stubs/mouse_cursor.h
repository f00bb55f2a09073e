#pragma once
// Stand-in: the game's mouse cursor, as far as the shell draws it and sets its action mode.
class WCanvas;

class CMouseCursor {
public:
    CMouseCursor(void* instance, int x, int y, int width, int height) {}
    // Action mode 49 is the waiting mode while a connection is made.
    void SetMode(int mode) {
        m_mode = mode;
        m_animationFrame = 0;
    }
    bool HasModeFrames() const { return false; }
    void Draw(WCanvas& canvas, int x, int y) {
        m_lastX = x;
        m_lastY = y;
        ++m_drawCount;
    }

    int m_mode = 0;
    int m_animationFrame = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_drawCount = 0;
};
