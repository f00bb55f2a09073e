#pragma once
// The root of every screen: front-end pages, game windows, dialogs and the game screen.
// A rectangle in game-area pixels, a home position (the first place it was ever put), two
// drawing flags, and the fourteen operations through which drawing and input are offered.
// An input operation that returns nonzero has handled the event; it goes to nobody else.
#include <cstdint>

#include "platform/engine/messages.h"

class WCanvas;

// A home coordinate that was never set.
constexpr int kHomeUnset = -1000;
// The game area every window is laid out in.
constexpr int kGameAreaWidth = 800;
constexpr int kGameAreaHeight = 600;

class CWidget {
public:
    CWidget(int x, int y, int width, int height);
    // Destroying through a base pointer is allowed; the base itself frees nothing.
    virtual ~CWidget();

    // The operations, in their fixed order.
    virtual void SetX(int x);
    virtual void SetY(int y);
    virtual bool IsOpen();
    virtual void Show(bool open);
    virtual void Draw(WCanvas& canvas);
    virtual int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    // Release of the left or the right button.
    virtual int OnButtonUp(WPARAM wParam, LPARAM lParam);
    virtual int OnMouseMove(WPARAM wParam, LPARAM lParam);
    virtual int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    virtual int OnKeyDown(int virtualKey, LPARAM lParam);
    // Mouse resting over the window; the position comes unpacked.
    virtual int OnHover(int x, int y);
    virtual int Reset(int value);
    virtual int ReservedHook(int value);
    // Both bounds inclusive: a point on the right or bottom edge is inside.
    virtual bool HitTest(int x, int y);

    // Draws the widget displaced by (dx, dy) and puts it back; returns 1.
    int DrawAt(WCanvas& canvas, int dx, int dy);

    // Mouse positions travel packed as x | y << 16.
    static int MouseX(LPARAM lParam) { return int(int16_t(uint16_t(lParam & 0xFFFF))); }
    static int MouseY(LPARAM lParam) { return int(int16_t(uint16_t((lParam >> 16) & 0xFFFF))); }

    int32_t m_drawDepth = 0;  // draws in progress (see CDrawGuard)
    int32_t m_redrawAll = 1;  // the next draw marks everything it draws as changed
    int32_t m_lastDrawX = 0;
    int32_t m_lastDrawY = 0;
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
    int32_t m_homeX = kHomeUnset;
    int32_t m_homeY = kHomeUnset;
    int32_t m_dirty = 1;    // draw as changed next time
    uint8_t m_movable = 1;  // follows the mouse when dragged
};
