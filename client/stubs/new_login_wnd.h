#pragma once
// The character creation page is the login code's own.
#include "client/login/new_login_wnd.h"
