#pragma once
// Stand-in: the keyboard input focus.
#include "client/stubs/stub_log.h"

inline void ClearInputFocus() { STUB_CALL("ClearInputFocus"); }
inline void SetInputFocus(void* input, int kind) { STUB_CALL("SetInputFocus", stub_log::Int(kind)); }
