#include "platform/win32/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A folder's names as last read, with the folder's identity and change time then. A listing
// is trusted again only while the folder is unchanged and only when it was read well after the
// folder's last change: file-system times tick coarsely, so a folder changed twice within one
// tick keeps its time, and a listing read inside that tick could miss the second change.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec changed{};
    bool trusted = false;
    std::shared_ptr<const std::vector<std::string>> names;
};
std::mutex g_listingLock;
std::unordered_map<std::string, Listing> g_listings;
constexpr size_t kMaxListings = 512;
constexpr int64_t kSettleNanoseconds = 100'000'000;   // well past any file-system clock tick

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The names in folder `dir`, from the last listing when it can be trusted; null when the folder
// cannot be read.
std::shared_ptr<const std::vector<std::string>> ListFolder(const std::string& dir) {
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_listingLock);
        auto it = g_listings.find(folder);
        if (it != g_listings.end() && it->second.trusted && it->second.dev == st.st_dev &&
            it->second.ino == st.st_ino && Nanoseconds(it->second.changed) == Nanoseconds(st.st_mtim)) {
            return it->second.names;
        }
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return nullptr;
    auto names = std::make_shared<std::vector<std::string>>();
    while (dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        if (entry == "." || entry == "..") continue;
        names->emplace_back(entry);
    }
    ::closedir(d);
    Listing listing;
    listing.dev = st.st_dev;
    listing.ino = st.st_ino;
    listing.changed = st.st_mtim;
    listing.trusted = Nanoseconds(now) - Nanoseconds(st.st_mtim) > kSettleNanoseconds;
    listing.names = names;
    std::lock_guard<std::mutex> lock(g_listingLock);
    if (g_listings.size() >= kMaxListings) g_listings.clear();
    g_listings[folder] = std::move(listing);
    return names;
}

// Finds `name` in folder `dir` ignoring ASCII case; empty when nothing matches.
std::string FindNoCase(const std::string& dir, const std::string& name) {
    const auto names = ListFolder(dir);
    if (!names) return {};
    std::string best;
    for (const std::string& entry : *names) {
        if (!EqualsNoCase(entry, name)) continue;
        if (entry == name) return entry;
        if (best.empty() || entry < best) best = entry;
    }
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
