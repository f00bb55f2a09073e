#include "platform/win32/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Finds `name` in folder `dir` ignoring ASCII case; empty when nothing matches.
std::string FindNoCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        if (entry == "." || entry == "..") continue;
        if (!EqualsNoCase(entry, name)) continue;
        if (entry == name) {
            best = entry;
            break;
        }
        if (best.empty() || entry < best) best = entry;
    }
    ::closedir(d);
    return best;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::string NormalizeSeparators(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string ResolvePath(std::string_view path) {
    std::string normal = NormalizeSeparators(path);
    if (normal.empty() || Exists(normal)) return normal;

    // Split into components; repeated separators collapse.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= normal.size()) {
        size_t next = normal.find('/', pos);
        if (next == std::string::npos) next = normal.size();
        if (next > pos) parts.emplace_back(normal.substr(pos, next - pos));
        pos = next + 1;
    }
    const bool absolute = normal[0] == '/';
    const bool trailingSlash = normal.size() > 1 && normal.back() == '/';

    std::string result = absolute ? "/" : "";
    bool lost = false;  // once a component exists nowhere, the rest is kept as written
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = result + part;
        if (!lost && part != "." && part != ".." && !Exists(candidate)) {
            std::string found = FindNoCase(result, part);
            if (found.empty())
                lost = true;
            else
                candidate = result + found;
        }
        result = candidate;
        if (i + 1 < parts.size()) result += '/';
    }
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

FILE* OpenResolvedFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return std::fopen(ResolvePath(path).c_str(), mode);
}

bool ResolvedPathExists(const char* path) {
    if (!path || !*path) return false;
    return Exists(ResolvePath(path));
}

bool DeleteResolvedFile(const char* path) {
    if (!path || !*path) return false;
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

bool MakeResolvedFolder(const char* path) {
    if (!path || !*path) return false;
    const std::string resolved = ResolvePath(path);
    struct stat st;
    return ::mkdir(resolved.c_str(), 0755) == 0 || (::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}
