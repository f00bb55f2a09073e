#pragma once
// The character select page is the login code's own.
#include "client/login/sel_person_wnd.h"
