#pragma once
// The staff page is the login code's own.
#include "client/login/staff_wnd.h"
