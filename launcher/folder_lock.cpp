#include "launcher/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
int Flock(int fd, int op) {
    int r;
    do r = ::flock(fd, op);
    while (r != 0 && errno == EINTR);
    return r;
}

// The lock file, made when missing (readable by the folder's other users, who lock it through a
// read-only descriptor when they may not write it).
int OpenLockFile(const std::string& path, bool create) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd;
}
}  // namespace

CFolderLock::~CFolderLock() { Release(); }

CFolderLock::Result CFolderLock::TryTake(std::string* error) {
    if (m_fd >= 0) return kTaken;
    const int fd = OpenLockFile(m_path, true);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return kUnavailable;
    }
    if (Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return kHeld;
        if (error) *error = std::strerror(why);
        return kUnavailable;
    }
    m_fd = fd;
    return kTaken;
}

void CFolderLock::Release() {
    if (m_fd >= 0) ::close(m_fd);  // closing the last descriptor ends the lock
    m_fd = -1;
}
