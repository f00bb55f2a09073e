#pragma once
// Record 73 is handled by the login conversation.
#include "client/login/login_conversation.h"
