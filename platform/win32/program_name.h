#pragma once
// The programs and libraries are named in the Windows way wherever they are written down
// ("play.exe", "code.dll"); on this system they are `play` and `code.so`. Every caller that
// starts, finds, loads or writes one of them maps the name here.
#include <string>
#include <string_view>

// Maps the file name at the end of `name` (after its last `/` or `\`; ASCII case ignored):
// "tovarin.exe" -> "tovarin", "play.exe" -> "play", "BugReport.exe" -> "BugReport",
// "code.dll" -> "code.so", "btdl.dll" -> "btdl.so". The folder part is kept as written;
// any other name comes back unchanged.
std::string ProgramFileName(std::string_view name);
