/*
 * Keeps one record of the focused text field and one of the window that takes the mouse wheel. The
 * field is a bare pointer plus a kind, and the kind decides how the pointer is cast, or which hook
 * gets it, when the focus drops or keys and characters come in. Nothing here owns the field, so
 * the focus has to be cleared before a focused field is destroyed.
 */
#include "client/ui/input_focus.h"

#include "client/ui/edit_box.h"
#include "client/ui/multi_line_edit.h"

void* g_focusedInput = nullptr;
int32_t g_focusedInputKind = 0;
InputFocusHooks g_inputFocusHooks;

CWidget* g_wheelReceiver = nullptr;
WheelCallback g_wheelCallback = nullptr;
int32_t g_wheelMinimum = 0;
int32_t g_wheelCurrent = 0;
int32_t g_wheelRange = 0;
int32_t g_wheelStep = 0;

namespace {

uint8_t* ChatLineFocus() { return g_inputFocusHooks.chatLineFocus ? g_inputFocusHooks.chatLineFocus() : nullptr; }

}  // namespace

// The previously focused field keeps its own flag here; call ClearInputFocus first when switching
// fields. The kind must match the field's real type.
void SetInputFocus(void* field, int kind) {
    g_focusedInput = field;
    g_focusedInputKind = kind;
    if (uint8_t* chat = ChatLineFocus()) *chat = 0;
}

void ClearInputFocus() {
    if (uint8_t* chat = ChatLineFocus()) *chat = 1;
    if (g_focusedInput) {
        if (g_focusedInputKind == 0)
            static_cast<CEditBox*>(g_focusedInput)->m_focused = 0;
        else if (g_inputFocusHooks.multiLineDropFocus)
            g_inputFocusHooks.multiLineDropFocus(g_focusedInput);
        g_focusedInput = nullptr;
    }
    // The flag raised at the start is taken back unless chat-first mode is on; a missing chatFirst
    // hook counts as off.
    if (uint8_t* chat = ChatLineFocus()) {
        const bool chatFirst = g_inputFocusHooks.chatFirst && g_inputFocusHooks.chatFirst();
        if (!chatFirst) *chat = 0;
    }
}

const void* FocusedInputOwner() {
    if (!g_focusedInput) return nullptr;
    if (g_focusedInputKind == 0) return static_cast<CEditBox*>(g_focusedInput)->m_parent;
    return static_cast<CMultiLineEdit*>(g_focusedInput)->m_parent;
}

int FocusedInputKeyDown(int key, LPARAM keyData) {
    if (!g_focusedInput) return 0;
    if (g_focusedInputKind == 0) return static_cast<CEditBox*>(g_focusedInput)->OnKeyDown(key, keyData);
    if (g_inputFocusHooks.multiLineKeyDown) return g_inputFocusHooks.multiLineKeyDown(g_focusedInput, key, keyData);
    return 0;
}

int FocusedInputChar(int character, LPARAM keyData) {
    if (!g_focusedInput) return 0;
    if (g_focusedInputKind == 0) return static_cast<CEditBox*>(g_focusedInput)->OnChar(character, keyData);
    if (g_inputFocusHooks.multiLineChar) return g_inputFocusHooks.multiLineChar(g_focusedInput, character, keyData);
    return 0;
}

// Each call replaces the whole registration, so one window at a time is the receiver.
void SetWheelReceiver(CWidget* window, WheelCallback callback, int minimum, int current, int range, int step) {
    g_wheelReceiver = window;
    g_wheelCallback = callback;
    g_wheelMinimum = minimum;
    g_wheelCurrent = current;
    g_wheelRange = range;
    g_wheelStep = step;
}
