#pragma once
// Remembers a window's position and puts it back, or swaps it with the current one. The window
// is moved through its SetX and SetY operations, so its home rule and companions follow.
#include <cstdint>

class CWidget;

class CWindowPosKeeper {
public:
    explicit CWindowPosKeeper(CWidget* window) : m_window(window) {}
    virtual ~CWindowPosKeeper() = default;

    // Saves the window's current position.
    void Save();
    // Moves the window to the saved position and saves where it was.
    void Swap();
    // Moves the window to the saved position.
    void Restore();

    CWidget* m_window;  // not owned; without one every operation does nothing
    int32_t m_savedX = 0;
    int32_t m_savedY = 0;
};
