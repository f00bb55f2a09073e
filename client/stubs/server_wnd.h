#pragma once
// The server list page is the login code's own.
#include "client/login/server_wnd.h"
