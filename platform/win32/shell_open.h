#pragma once
// Opening an address or a folder for the player with the desktop's handler (xdg-open), the
// address passed as one argument and never through a shell. The handler (and a browser it leaves
// running) gets /dev/null for its standard descriptors: it holds nothing of the terminal or pipe
// the program that opened it was started with.
#include <functional>
#include <string>

// True when the handler could be started. Empty addresses and ones that would read as an
// option ("-...") are refused. `ended`, when given, is called on a thread of its own once the
// handler has ended, with false when it found no program to open the address (or failed to).
bool ShellOpen(const std::string& address, std::function<void(bool opened)> ended = nullptr);
