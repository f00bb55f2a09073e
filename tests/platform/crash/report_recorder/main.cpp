// A stand-in for the crash report program, for tests: put beside a program as "BugReport", it
// writes the arguments it was started with (each followed by a NUL byte) to "BugReport.args" in
// the folder it was started in, which the contract makes the crashed program's current folder.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* file = "BugReport.args";
    const char* temp = "BugReport.args.tmp";
    FILE* f = std::fopen(temp, "wb");
    if (!f) return 1;
    for (int i = 0; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    // The file appears whole or not at all.
    if (std::fclose(f) != 0) return 1;
    return std::rename(temp, file) == 0 ? 0 : 1;
}
