#pragma once
// Helpers for the crash tests: running programs in a folder and reading cabinets back.
#include <map>
#include <string>
#include <vector>

namespace crash_test {

// Runs `program` with `args` in `folder`, with `env` added to the environment, and returns its
// wait status (-1 when it could not be started). Its standard output goes to `stdoutFile` when
// one is given.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
               const std::vector<std::string>& env = {}, const std::string& stdoutFile = "");

// Waits up to `timeoutMs` for a file to exist.
bool WaitForFile(const std::string& path, int timeoutMs);

// The files of a cabinet, name → contents; empty when it cannot be read.
std::map<std::string, std::string> ReadCabinet(const std::string& path);

// The date and time stored for each file of a cabinet, as "YYYY-MM-DD HH:MM:SS".
std::map<std::string, std::string> CabinetFileTimes(const std::string& path);

// The number of folders in a cabinet (-1 when it cannot be read).
int CountCabinetFolders(const std::string& path);

// Output of a command run through the shell (test-made commands only).
std::string CommandOutput(const std::string& command);

}  // namespace crash_test
