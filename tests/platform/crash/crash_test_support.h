#pragma once
// Helpers for the crash tests: running programs in a folder and reading cabinets back.
#include <ctime>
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

// A calendar date and time (month 1 to 12) as std::tm; whether daylight saving applies is left to
// mktime (timegm ignores it).
inline std::tm CalendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm when = {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    return when;
}

}  // namespace crash_test
