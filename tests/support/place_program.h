#pragma once
// Puts a copy of a program where a test runs it (a game folder's tovarin), safe to start at once
// while other threads of the test start processes. A copy made through std::filesystem keeps its
// file open without close-on-exec: a child forked meanwhile (a popen of an X tool) holds it open
// for writing for its whole life, and starting the copy then fails with "text file busy". The
// copy here is written under a temporary name through a close-on-exec handle and renamed over.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace test_support {

inline bool PlaceProgram(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const std::string temporary = to + ".placing";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    bool ok = out >= 0;
    char buf[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (ok) ok = ::chmod(temporary.c_str(), 0755) == 0 && ::rename(temporary.c_str(), to.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace test_support
