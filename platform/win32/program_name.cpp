/*
 * Swaps a known Windows file name ending a path for its local one, using a fixed table.
 */
#include "platform/win32/program_name.h"

#include "platform/win32/path.h"

namespace {
struct NameMap {
    const char* contract;
    const char* local;
};
constexpr NameMap kNames[] = {
    {"tovarin.exe", "tovarin"}, {"play.exe", "play"},       {"BugReport.exe", "BugReport"},
    {"code.dll", "code.so"},    {"btdl.dll", "btdl.so"},
};
}  // namespace

std::string ProgramFileName(std::string_view name) {
    size_t slash = name.find_last_of("/\\");
    // In "bin\PLAY.EXE" the separator is at 3, so base is 4 and the result is "bin\play";
    // "myplay.exe" matches no entry.
    size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view file = name.substr(base);
    for (const NameMap& m : kNames)
        if (EqualsNoCase(file, m.contract)) return std::string(name.substr(0, base)) + m.local;
    return std::string(name);
}
