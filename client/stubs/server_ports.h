#pragma once
// The port list, the reconnection and the login timer come from the shell's command sender.
#include "client/shell/connection_settings.h"
#include "client/shell/send_command.h"
