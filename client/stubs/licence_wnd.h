#pragma once
// The licence agreement page is the login code's own.
#include "client/login/licence_wnd.h"
