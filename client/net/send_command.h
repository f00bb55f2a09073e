#pragma once
// The one way a command line leaves the client: the shell's sender.
#include "client/shell/send_command.h"
