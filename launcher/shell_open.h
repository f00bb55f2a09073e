#pragma once
// Opening an address or a folder with the desktop's handler (xdg-open), the address passed as
// one argument and never through a shell.
#include <string>
#include <vector>

// True when the handler could be started. Empty addresses and ones that would read as an
// option ("-...") are refused.
bool ShellOpen(const std::string& address);

// The client's arguments: "ran" followed by the launcher's own.
std::vector<std::string> ClientArguments(const std::vector<std::string>& launcherArgs);
