#pragma once
// Stand-in: the first-time tip shown when the person window first opens (the tutorial tips'
// work replaces it).
#include "client/stubs/stub_log.h"

inline void ShowPersonWindowTip() { STUB_CALL("ShowPersonWindowTip"); }
