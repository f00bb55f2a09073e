#include "platform/engine/file.h"

#include "platform/win32/path.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

std::atomic<FileDamageHandler> g_damageHandler{nullptr};

void ReportDamage(const std::string& file, const char* why) {
    if (FileDamageHandler handler = g_damageHandler.load()) handler(file.c_str(), why);
}

// Files larger than this are refused: nothing the game reads comes near it.
constexpr uint64_t kMaxFileSize = 512ull << 20;

struct Pack {
    std::string path;  // as found on disk
    struct stat identity {};  // the file's device, inode, size and change time when it was read
    // The file was last changed well before it was read, so a later change shows in its times
    // (they are only as fine as the kernel's clock tick).
    bool settled = false;
    zip_t* archive = nullptr;
    std::unordered_map<std::string, zip_uint64_t> index;  // lookup key -> entry
    std::vector<std::vector<uint8_t>> memory;              // the entries of a pack held in memory
    ~Pack() {
        if (archive) zip_discard(archive);
    }
};

// Packs in the order they were opened; lookups search the newest first.
std::mutex g_packLock;
std::vector<std::pair<std::string, std::unique_ptr<Pack>>> g_packs;

// Packs closed lately, kept unreadable but indexed: figures open and close their pack for each
// animation they load, and reading a pack's directory again each time is the costly part.
// One is taken back only while its file on disk is the same one.
constexpr size_t kClosedPacksKept = 8;
std::vector<std::pair<std::string, std::unique_ptr<Pack>>> g_closedPacks;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Takes the kept pack of `key` read from `disk` back if the file is unchanged (lock held).
std::unique_ptr<Pack> TakeClosedPack(const std::string& key, const std::string& disk, const struct stat& now) {
    for (auto it = g_closedPacks.begin(); it != g_closedPacks.end(); ++it) {
        if (it->first != key || it->second->path != disk) continue;
        std::unique_ptr<Pack> pack = std::move(it->second);
        g_closedPacks.erase(it);
        if (SameFile(pack->identity, now)) return pack;
        return nullptr;
    }
    return nullptr;
}

// Keeps a closed pack read from disk for a later opening (lock held).
void KeepClosedPack(std::string key, std::unique_ptr<Pack> pack) {
    if (!pack->archive || !pack->settled) return;  // packs held in memory, or just written, are read afresh
    if (g_closedPacks.size() >= kClosedPacksKept) g_closedPacks.erase(g_closedPacks.begin());
    g_closedPacks.emplace_back(std::move(key), std::move(pack));
}

std::string Slashes(const char* path) {
    std::string s(path ? path : "");
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Makes an absolute path inside the current directory relative to it.
std::string RelativeToGameFolder(std::string s) {
    if (s.empty() || s[0] != '/') return s;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return s;
    std::string base(cwd);
    if (base != "/" && s.size() > base.size() && s.compare(0, base.size(), base) == 0 && s[base.size()] == '/')
        return s.substr(base.size() + 1);
    return s;
}

bool Exists(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0;
}

// A name inside the pack may be given from the game folder ("menu/share/a.tcb"), from the
// pack's folder ("share/a.tcb" in menu/share.dat) or from the pack's own name ("a.tcb").
void IndexEntry(Pack& pack, const std::string& key, const char* name, zip_uint64_t entry) {
    if (!name) return;
    std::string dir, stem;
    size_t slash = key.rfind('/');
    dir = slash == std::string::npos ? "" : key.substr(0, slash + 1);
    stem = key;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".dat") == 0) stem.resize(stem.size() - 4);
    stem += '/';
    std::string k = WFile::PackKey(name);
    if (k.empty() || k.back() == '/') return;  // folders
    pack.index.emplace(k, entry);
    if (!dir.empty()) pack.index.emplace(dir + k, entry);
    pack.index.emplace(stem + k, entry);
}

std::unique_ptr<Pack> LoadPack(const std::string& diskPath, const std::string& key, std::string* why) {
    int err = 0;
    zip_t* z = zip_open(diskPath.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        zip_error_t error;
        zip_error_init_with_code(&error, err);
        *why = std::string("not a readable pack (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        return nullptr;
    }
    auto pack = std::make_unique<Pack>();
    pack->path = diskPath;
    pack->archive = z;
    zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) IndexEntry(*pack, key, zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW), zip_uint64_t(i));
    return pack;
}

bool ReadEntry(Pack& pack, zip_uint64_t index, std::vector<uint8_t>& out) {
    if (!pack.archive) {
        if (index >= pack.memory.size()) return false;
        out = pack.memory[index];
        return true;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(pack.archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
    if (st.size > kMaxFileSize) return false;
    zip_file_t* f = zip_fopen_index(pack.archive, index, 0);
    if (!f) return false;
    out.assign(size_t(st.size), 0);
    size_t got = 0;
    while (got < out.size()) {
        zip_int64_t n = zip_fread(f, out.data() + got, out.size() - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    zip_fclose(f);
    if (got != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

bool ReadLoose(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxFileSize) {
        std::fclose(f);
        return false;
    }
    out.assign(size_t(st.st_size), 0);
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    out.resize(got);
    return true;
}

}  // namespace

std::string WFile::PackKey(const char* path) {
    std::string s = RelativeToGameFolder(Slashes(path));
    // Drop leading "./" and "/" and collapse doubled separators.
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '/') {
            if (!out.empty() && out.back() != '/') out += '/';
            ++i;
            continue;
        }
        if (s[i] == '.' && (i + 1 == s.size() || s[i + 1] == '/') && (out.empty() || out.back() == '/')) {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
            // A double-byte character: its trail byte may look like a letter; keep it.
            out += s[i];
            out += s[i + 1];
            i += 2;
            continue;
        }
        out += (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c);
        ++i;
    }
    return out;
}

std::string WFile::FindLooseFile(const char* path) {
    std::string s = ResolvePath(RelativeToGameFolder(Slashes(path)));
    return Exists(s) ? s : std::string();
}

void SetFileDamageHandler(FileDamageHandler handler) { g_damageHandler.store(handler); }
bool HasFileDamageHandler() { return g_damageHandler.load() != nullptr; }

int WFile::OpenDataFile(const char* pack) {
    if (!pack || !*pack) return -1;
    std::string key = PackKey(pack);
    {
        std::lock_guard<std::mutex> lock(g_packLock);
        for (auto& p : g_packs)
            if (p.first == key) return 0;
    }
    std::string disk = FindLooseFile(pack);
    if (disk.empty()) return -1;
    struct stat identity;
    if (stat(disk.c_str(), &identity) != 0) return -1;
    std::unique_ptr<Pack> loaded;
    {
        std::lock_guard<std::mutex> lock(g_packLock);
        loaded = TakeClosedPack(key, disk, identity);
    }
    if (!loaded) {
        std::string why;
        loaded = LoadPack(disk, key, &why);
        if (!loaded) {
            ReportDamage(disk, why.c_str());
            return -1;
        }
        loaded->identity = identity;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        loaded->settled = identity.st_mtim.tv_sec + 1 < now.tv_sec;
    }
    std::lock_guard<std::mutex> lock(g_packLock);
    for (auto& p : g_packs)
        if (p.first == key) return 0;  // another thread opened it meanwhile
    g_packs.emplace_back(key, std::move(loaded));
    return 0;
}

int WFile::OpenMemoryDataFile(const char* pack, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    if (!pack || !*pack) return -1;
    std::string key = PackKey(pack);
    auto loaded = std::make_unique<Pack>();
    loaded->path = Slashes(pack);
    for (const auto& [name, bytes] : files) {
        IndexEntry(*loaded, key, name.c_str(), loaded->memory.size());
        loaded->memory.push_back(bytes);
    }
    std::lock_guard<std::mutex> lock(g_packLock);
    for (auto it = g_packs.begin(); it != g_packs.end(); ++it)
        if (it->first == key) {
            g_packs.erase(it);
            break;
        }
    g_packs.emplace_back(key, std::move(loaded));
    return 0;
}

void WFile::CloseDataFile(const char* pack) {
    if (!pack) return;
    std::string key = PackKey(pack);
    std::lock_guard<std::mutex> lock(g_packLock);
    for (auto it = g_packs.begin(); it != g_packs.end(); ++it) {
        if (it->first == key) {
            std::unique_ptr<Pack> closed = std::move(it->second);
            g_packs.erase(it);
            KeepClosedPack(key, std::move(closed));
            return;
        }
    }
}

void WFile::CloseAllDataFiles() {
    std::lock_guard<std::mutex> lock(g_packLock);
    g_packs.clear();
    g_closedPacks.clear();
}

bool WFile::IsDataFileOpen(const char* pack) {
    if (!pack) return false;
    std::string key = PackKey(pack);
    std::lock_guard<std::mutex> lock(g_packLock);
    for (auto& p : g_packs)
        if (p.first == key) return true;
    return false;
}

int WFile::Open(const char* path) {
    Close();
    if (!path || !*path) return -1;
    std::string key = PackKey(path);
    std::vector<std::string> damaged;  // entries that did not unpack, reported outside the lock
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(g_packLock);
        for (auto it = g_packs.rbegin(); it != g_packs.rend(); ++it) {
            Pack& pack = *it->second;
            auto entry = pack.index.find(key);
            if (entry == pack.index.end()) continue;
            if (!ReadEntry(pack, entry->second, m_data)) {
                damaged.push_back(pack.path + ":" + key);
                continue;
            }
            m_open = true;
            m_pos = 0;
            m_source = pack.path;
            found = true;
            break;
        }
    }
    for (const std::string& file : damaged) ReportDamage(file, "the entry does not unpack");
    if (found) return 0;
    std::string disk = FindLooseFile(path);
    if (disk.empty() || !ReadLoose(disk, m_data)) {
        m_data.clear();
        return -1;
    }
    m_open = true;
    m_pos = 0;
    m_source.clear();
    return 0;
}

int WFile::Read(void* buffer, int count, int* readOut) {
    int n = 0;
    if (m_open && buffer && count > 0) {
        size_t left = m_data.size() - m_pos;
        n = int(size_t(count) < left ? size_t(count) : left);
        if (n > 0) std::memcpy(buffer, m_data.data() + m_pos, size_t(n));
        m_pos += size_t(n);
    }
    if (readOut) *readOut = n;
    return n;
}

int WFile::Skip(int count) {
    if (!m_open) return 0;
    if (count > 0) {
        size_t left = m_data.size() - m_pos;
        m_pos += size_t(count) < left ? size_t(count) : left;
    }
    return int(m_pos);
}

void WFile::Close() {
    m_data.clear();
    m_data.shrink_to_fit();
    m_pos = 0;
    m_open = false;
    m_source.clear();
}
