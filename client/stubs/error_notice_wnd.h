#pragma once
// The connection-failed notice is the login code's own.
#include "client/login/staff_wnd.h"
