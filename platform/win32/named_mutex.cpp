#include "platform/win32/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// A mutex name becomes a file name: separators and control bytes become "_".
std::string FileNameOf(const char* name) {
    std::string out;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        out += (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) ? '_' : static_cast<char>(c);
    }
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out;
}

int OpenLockFile(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

int Flock(int fd, int op) {
    int r;
    do r = ::flock(fd, op);
    while (r != 0 && errno == EINTR);
    return r;
}

// Serialises opening and creating one name, so that two creators cannot both see "new".
class GuardLock {
public:
    explicit GuardLock(const std::string& base) : m_fd(OpenLockFile(base + ".guard")) {
        if (m_fd >= 0 && Flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~GuardLock() {
        if (m_fd >= 0) ::close(m_fd);  // closing drops the lock
    }
    bool Ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace

std::string RuntimeFolder() {
    std::string dir;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        dir = std::string(xdg) + "/tovarin";
    } else {
        dir = "/tmp/tovarin-" + std::to_string(::getuid());
    }
    ::mkdir(dir.c_str(), 0700);
    // Only a folder of our own: another user's folder under a guessable name could hold our names.
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    return dir;
}

NamedMutex::~NamedMutex() {
    if (m_owner >= 0) ::close(m_owner);
    if (m_presence >= 0) ::close(m_presence);
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const char* name, bool initialOwner, bool* alreadyExisted) {
    if (alreadyExisted) *alreadyExisted = false;
    if (!name) return nullptr;
    std::string folder = RuntimeFolder();
    if (folder.empty()) return nullptr;
    std::string base = folder + "/" + FileNameOf(name);
    GuardLock guard(base);
    if (!guard.Ok()) return nullptr;
    std::unique_ptr<NamedMutex> m(new NamedMutex);
    m->m_base = base;
    m->m_presence = OpenLockFile(base + ".lock");
    if (m->m_presence < 0) return nullptr;
    // Nobody else holds the presence lock: the mutex is new. Under the guard no other opener can
    // come between the exclusive probe and the shared lock that follows it.
    bool isNew = Flock(m->m_presence, LOCK_EX | LOCK_NB) == 0;
    if (Flock(m->m_presence, LOCK_SH | LOCK_NB) != 0) return nullptr;
    if (alreadyExisted) *alreadyExisted = !isNew;
    if (isNew && initialOwner) m->Wait(0);
    return m;
}

std::unique_ptr<NamedMutex> NamedMutex::Open(const char* name) {
    if (!name) return nullptr;
    std::string folder = RuntimeFolder();
    if (folder.empty()) return nullptr;
    std::string base = folder + "/" + FileNameOf(name);
    GuardLock guard(base);
    if (!guard.Ok()) return nullptr;
    int fd = ::open((base + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (Flock(fd, LOCK_EX | LOCK_NB) == 0 || Flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);  // nobody holds it: it does not exist
        return nullptr;
    }
    std::unique_ptr<NamedMutex> m(new NamedMutex);
    m->m_base = base;
    m->m_presence = fd;
    return m;
}

bool NamedMutex::Exists(const char* name) { return Open(name) != nullptr; }

bool NamedMutex::Wait(uint32_t timeoutMs) {
    if (m_owned) return true;
    if (m_owner < 0) m_owner = OpenLockFile(m_base + ".owner");
    if (m_owner < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (Flock(m_owner, LOCK_EX | LOCK_NB) == 0) {
            m_owned = true;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool NamedMutex::Release() {
    if (!m_owned) return false;
    Flock(m_owner, LOCK_UN);
    m_owned = false;
    return true;
}
