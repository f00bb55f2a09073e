// demopatch: the demo patch server's patch program. The launcher downloads it into the game
// folder as "<version>_0.exe", runs it there without arguments and, when it ends with 0, records
// the version as installed. The program installs that version: patchlog.ini [VERVION]
// CurDatVersion, the version the client shows (its window title, "Local Version" on the server
// list page) and sends at login. Exit code 3 (the launcher's "failed, try again") when its own
// name gives no version or the file cannot be written. With DEMO_PATCH_HOLD naming a file it
// works, as a big patch does, until that file exists: to try what a player meets while a patch
// runs (a launcher closed or killed, a second demo started).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// "<folders>/1.0.0.2_0.exe" -> "1.0.0.2".
std::string VersionOfName(const char* path) {
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t cut = name.rfind('_');
    if (cut == std::string::npos || cut == 0) return {};
    name.resize(cut);
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return {};
    return name;
}

// The ini text with [VERVION] CurDatVersion set to the version; every other line kept.
std::string WithVersion(const std::string& old, const std::string& version) {
    const std::string line = "CurDatVersion=" + version + "\r\n";
    std::string out, section;
    bool done = false;
    std::istringstream in(old);
    std::string raw;
    while (std::getline(in, raw)) {
        std::string bare = raw;
        while (!bare.empty() && (bare.back() == '\r' || bare.back() == '\n')) bare.pop_back();
        if (!bare.empty() && bare[0] == '[') {
            if (section == "[VERVION]" && !done) {
                out += line;
                done = true;
            }
            section = bare;
        }
        if (section == "[VERVION]" && bare.rfind("CurDatVersion=", 0) == 0) {
            if (!done) out += line;
            done = true;
            continue;
        }
        out += bare + "\r\n";
    }
    if (!done) out += (section == "[VERVION]" ? "" : "[VERVION]\r\n") + line;
    return out;
}

}  // namespace

int main(int, char** argv) {
    const std::string version = VersionOfName(argv[0]);
    if (version.empty()) {
        std::fprintf(stderr, "demopatch: no version in the program's name %s\n", argv[0]);
        return 3;
    }
    if (const char* hold = std::getenv("DEMO_PATCH_HOLD"); hold && *hold) {
        std::printf("demopatch: working until %s exists\n", hold);
        std::fflush(stdout);
        std::error_code error;
        while (!std::filesystem::exists(hold, error)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::stringstream old;
    old << std::ifstream("patchlog.ini", std::ios::binary).rdbuf();
    const std::string text = WithVersion(old.str(), version);
    {
        std::ofstream out("patchlog.tmp", std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return 3;
    }
    if (std::rename("patchlog.tmp", "patchlog.ini") != 0) return 3;
    std::printf("demopatch: installed version %s\n", version.c_str());
    return 0;
}
