#pragma once
// An empty window that holds eight integer values. The game screen keeps a slot for it (nothing
// opens it). Like every window it keeps the open-window stack and starts drags through the
// shell, and reaches the cursor through the game-screen hooks.
#include <cstdint>

#include "client/ui/widget.h"

class CEightValueWnd : public CWidget {
public:
    static constexpr int kValues = 8;

    CEightValueWnd(void* instance, int x, int y, int width, int height);
    ~CEightValueWnd() override;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Draw(WCanvas&) override {}
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 0; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Closed, centred in 800 x 550, every value 0.
    int Reset(int value) override;

    // A negative index stores into entry 0 (returns 0); above 7 counts as 7. Returns the index used.
    int SetValue(int index, int value);
    bool AllZero() const;

    CWidget* m_buttons[2] = {};  // never made; deleted when set
    int32_t m_values[kValues] = {};
    uint8_t m_open = 0;
};
