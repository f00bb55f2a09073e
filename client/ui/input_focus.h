#pragma once
// Which text field receives the keyboard, and which window receives the mouse wheel.
//
// At most one edit box (kind 0) or multi-line edit (any other kind, windows pass 1) holds the
// focus. The game screen's chat line has its own focus flag outside this pair: dropping the
// focus gives it back to the chat line exactly when the player's chat-first mode is on.
#include <cstdint>

#include "platform/engine/messages.h"

class CWidget;

extern void* g_focusedInput;        // not owned; null when no field has the focus
extern int32_t g_focusedInputKind;  // 0 edit box, else multi-line edit; kept when the focus drops

// The parts of other screens that the focus pair touches. Each may be left null: without a
// game screen there is no chat line to switch, and without multi-line edits none can hold
// the focus.
struct InputFocusHooks {
    // The chat line's focus flag; null while the game screen does not exist.
    uint8_t* (*chatLineFocus)() = nullptr;
    // The game screen's chat-first mode.
    bool (*chatFirst)() = nullptr;
    // A multi-line edit loses the focus: its focus flag is cleared and its redraw flag set.
    void (*multiLineDropFocus)(void* edit) = nullptr;
    // Keys and characters for a focused multi-line edit.
    int (*multiLineKeyDown)(void* edit, int key, LPARAM keyData) = nullptr;
    int (*multiLineChar)(void* edit, int character, LPARAM keyData) = nullptr;
};
extern InputFocusHooks g_inputFocusHooks;

// Gives the focus to a field; the chat line loses it. The field's own focus flag is left to
// the caller (usually set through the field's click).
void SetInputFocus(void* field, int kind);
// Drops the focus: no edit box or multi-line edit has it afterwards, and the chat line has it
// exactly when chat-first mode is on.
void ClearInputFocus();

// The window (or element) the focused field was made in, null when no field has the focus or
// the field was made without one: the main window hands keys only to a field the player sees.
const void* FocusedInputOwner();

// The main window's routing of keys and characters to the focused field (results unused).
int FocusedInputKeyDown(int key, LPARAM keyData);
int FocusedInputChar(int character, LPARAM keyData);

// ---- mouse wheel ------------------------------------------------------------------------------

using WheelCallback = void (*)(int position);

extern CWidget* g_wheelReceiver;
extern WheelCallback g_wheelCallback;
extern int32_t g_wheelMinimum;
extern int32_t g_wheelCurrent;  // position at registration; kept, not read by the wheel handler
extern int32_t g_wheelRange;
extern int32_t g_wheelStep;

// Registers the window that receives wheel input while it is open; all zeros unregister.
void SetWheelReceiver(CWidget* window, WheelCallback callback, int minimum, int current, int range, int step);
