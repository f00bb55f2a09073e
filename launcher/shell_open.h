#pragma once
// Opening an address or a folder with the desktop's handler (xdg-open), the address passed as
// one argument and never through a shell, its standard descriptors /dev/null.
#include <functional>
#include <string>
#include <vector>

// True when the handler could be started. Empty addresses and ones that would read as an
// option ("-...") are refused. `ended`, when given, is called on a thread of its own once the
// handler has ended, with false when it found no program to open the address (or failed to).
bool ShellOpen(const std::string& address, std::function<void(bool opened)> ended = nullptr);

// The client's arguments: "ran" followed by the launcher's own.
std::vector<std::string> ClientArguments(const std::vector<std::string>& launcherArgs);
