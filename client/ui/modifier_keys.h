#pragma once
// Which of Alt, Ctrl and Shift is held, kept up to date from the main window's key messages.
// A key released while the window has no focus is not seen: its flag stays set until the key is
// pressed and released again in the window.
#include <cstdint>

class CModifierKeys {
public:
    int OnKeyDown(int virtualKey);
    int OnKeyUp(int virtualKey);

    uint8_t m_alt = 0;
    uint8_t m_ctrl = 0;
    uint8_t m_shift = 0;
};

// Made by the main window's constructor, deleted at shutdown.
extern CModifierKeys* g_modifierKeys;
