/*
 * Turns the main window's key presses and releases into 1 or 0 flags for Shift, Ctrl and Alt;
 * other keys change nothing, and both handlers return 0.
 */
#include "client/ui/modifier_keys.h"

#include "platform/engine/messages.h"

CModifierKeys* g_modifierKeys = nullptr;

namespace {

void Set(CModifierKeys& keys, int virtualKey, uint8_t held) {
    switch (virtualKey) {
    case VK_SHIFT: keys.m_shift = held; break;
    case VK_CONTROL: keys.m_ctrl = held; break;
    case VK_MENU: keys.m_alt = held; break;
    default: break;
    }
}
}  // namespace

int CModifierKeys::OnKeyDown(int virtualKey) {
    Set(*this, virtualKey, 1);
    return 0;
}

int CModifierKeys::OnKeyUp(int virtualKey) {
    Set(*this, virtualKey, 0);
    return 0;
}
