#pragma once
// The quit window is the login code's own.
#include "client/login/quit_wnd.h"
