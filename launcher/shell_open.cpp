#include "launcher/shell_open.h"

#include <thread>

#include "platform/win32/process.h"

bool ShellOpen(const std::string& address) {
    if (address.empty() || address[0] == '-') return false;
    StartOptions options;
    options.searchPath = true;
    int pid = StartProcess("xdg-open", {address}, options);
    if (pid <= 0) return false;
    // The handler ends quickly; reap it on the side so it leaves no zombie behind.
    std::thread([pid] { WaitProcess(pid, 0xFFFFFFFFu); }).detach();
    return true;
}
