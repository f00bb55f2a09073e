#pragma once
// The login page is the login code's own.
#include "client/login/login_wnd.h"
