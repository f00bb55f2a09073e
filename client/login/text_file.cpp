#include "client/login/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/shell/text_utils.h"
#include "platform/win32/path.h"

namespace {
// server.lst is a few kilobytes; anything near this is not a text file the client should read.
constexpr long kMaxTextFileSize = 64L * 1024 * 1024;
}  // namespace

CTextFile::CTextFile() : m_buffer(nullptr), m_file(nullptr), m_cursor(nullptr), m_size(0) {}

CTextFile::~CTextFile() {
    Close();
    std::free(m_buffer);
}

bool CTextFile::Open(const char* path, const char* mode) {
    // A reader opened twice starts over.
    Close();
    std::free(m_buffer);
    m_buffer = m_cursor = nullptr;
    m_size = 0;
    if (!path || !mode) return false;

    std::string resolved = ResolvePath(path);
    m_file = std::fopen(resolved.c_str(), mode);
    if (!m_file) return false;

    // The size of what was opened; folders and devices have none worth reading.
    struct stat st {};
    long size = 0;
    if (fstat(fileno(m_file), &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size > kMaxTextFileSize) {
            Close();
            return false;
        }
        size = static_cast<long>(st.st_size);
    }
    m_buffer = static_cast<char*>(std::calloc(static_cast<size_t>(size) + 1, 1));
    if (!m_buffer) {
        Close();
        return false;
    }
    // The file may have shrunk since it was measured: keep what was really read.
    size_t got = size > 0 ? std::fread(m_buffer, 1, static_cast<size_t>(size), m_file) : 0;
    m_buffer[got] = '\0';
    m_size = static_cast<int32_t>(got);
    m_cursor = m_buffer;
    return true;
}

int CTextFile::ReadLine(char* dst, unsigned capacity) {
    if (!m_buffer || !m_cursor || m_cursor - m_buffer >= m_size) return 0;
    if (dst && capacity > 0) std::memset(dst, 0, capacity);
    char scratch[1];
    char* next = dst && capacity > 0 ? ReadTextLine(m_cursor, dst, capacity) : ReadTextLine(m_cursor, scratch, 1);
    // A line that ended at the closing NUL leaves the position one past it: the end of the
    // allocation (size + 1 bytes), so the next call reports the end.
    int moved = static_cast<int>(next - m_cursor);
    m_cursor = next;
    return moved;
}

void CTextFile::Close() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool FileExists(const char* path) {
    if (!path) return false;
    return ::access(ResolvePath(path).c_str(), F_OK) == 0;
}

int RenameFile(const char* from, const char* to) {
    if (!from || !to) return -1;
    return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str());
}

int RemoveFile(const char* path) {
    if (!path) return -1;
    return std::remove(ResolvePath(path).c_str());
}
