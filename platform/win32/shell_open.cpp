#include "platform/win32/shell_open.h"

#include <thread>

#include "platform/win32/process.h"

bool ShellOpen(const std::string& address, std::function<void(bool opened)> ended) {
    if (address.empty() || address[0] == '-') return false;
    StartOptions options;
    options.searchPath = true;
    // The page's program (a browser that goes on after the program that opened it) holds nothing
    // of the player's terminal: a pipe that program's output goes into ends with that program.
    options.detached = true;
    int pid = StartProcess("xdg-open", {address}, options);
    if (pid <= 0) return false;
    // Reaped on the side, so that it leaves no zombie behind and nobody waits for a browser it
    // may keep open. xdg-open says with 3 that no program can open the address, with 4 that the
    // one it found failed; 127 is a handler that could not be run.
    std::thread([pid, ended = std::move(ended)] {
        int code = 0;
        WaitProcess(pid, 0xFFFFFFFFu, &code);
        if (ended) ended(code != 3 && code != 4 && code != 127);
    }).detach();
    return true;
}
