#pragma once
// The launcher's pages open through the platform's shell open; the client's command line.
#include <string>
#include <vector>

#include "platform/win32/shell_open.h"

// The client's arguments: "ran" followed by the launcher's own.
std::vector<std::string> ClientArguments(const std::vector<std::string>& launcherArgs);
