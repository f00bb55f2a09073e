#pragma once
// The keyboard state as the window has seen it: the engine notes every key that goes down or
// up (scripted input included), and the game asks whether a key is held the way it always
// has. A key released while the window had no focus is not seen and stays held.
#include <cstdint>

// The state of a virtual key: the high bit (the value is negative) while the key is held, the
// low bit toggled by each press.
int16_t GetKeyState(int virtualKey);

// The window saw the key go down or up.
void NoteKeyState(int virtualKey, bool down);
// Every key up and untoggled (a new window, a test).
void ClearKeyStates();
