#pragma once
// A window with nothing of its own but an open flag, for tests of what the game screen does with
// any window it lists (the open-window stack, closing the others).
#include <cstdint>

#include "client/shell/main_window.h"
#include "client/ui/widget.h"

namespace test_support {

class PlainWindow : public CWidget {
public:
    PlainWindow(int x, int y, int width, int height) : CWidget(x, y, width, height) {}
    bool IsOpen() override { return m_open != 0; }
    void Show(bool on) override {
        m_open = on ? 1 : 0;
        m_dirty = 1;
    }
    uint8_t m_open = 0;
};

// The same whose Show keeps the game screen's open-window stack, as every game window's does.
class StackedWindow : public PlainWindow {
public:
    StackedWindow() : PlainWindow(0, 0, 10, 10) {}
    void Show(bool on) override {
        PlainWindow::Show(on);
        UpdateWindowStack(this);
    }
};

}  // namespace test_support
