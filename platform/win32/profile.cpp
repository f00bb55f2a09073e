#include "platform/win32/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/path.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

enum class Kind { Other, Section, Key };

// One line of the file, as byte offsets into the text.
struct Line {
    size_t start = 0;     // first byte of the line
    size_t end = 0;       // end of its content (before CR LF / LF)
    size_t next = 0;      // first byte of the following line
    Kind kind = Kind::Other;
    std::string_view name;   // section or key name, trimmed
    bool hasValue = false;   // a key line with "="
    size_t eq = 0;           // offset of "="
    std::string_view value;  // trimmed value
};

std::vector<Line> Parse(const std::string& text) {
    std::vector<Line> lines;
    size_t pos = 0;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        pos = 3;  // a UTF-8 mark is not part of the first line's content
    const std::string_view all(text);
    while (pos < text.size()) {
        Line line;
        line.start = pos;
        size_t nl = text.find('\n', pos);
        line.end = nl == std::string::npos ? text.size() : nl;
        line.next = nl == std::string::npos ? text.size() : nl + 1;
        if (line.end > line.start && text[line.end - 1] == '\r') --line.end;
        std::string_view content = Trim(all.substr(line.start, line.end - line.start));
        if (!content.empty() && content.front() == '[') {
            size_t close = content.find(']');
            if (close != std::string_view::npos) {
                line.kind = Kind::Section;
                line.name = Trim(content.substr(1, close - 1));
            }
        } else if (!content.empty() && content.front() != ';') {
            line.kind = Kind::Key;
            size_t eq = all.find('=', line.start);
            if (eq != std::string::npos && eq < line.end) {
                line.hasValue = true;
                line.eq = eq;
                line.name = Trim(all.substr(line.start, eq - line.start));
                line.value = Trim(all.substr(eq + 1, line.end - eq - 1));
            } else {
                line.name = content;
            }
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Index of the first header of `section`, or -1.
int FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::Section && EqualsNoCase(lines[i].name, section)) return static_cast<int>(i);
    return -1;
}

// One past the last line of the section whose header is at `header`.
size_t SectionEnd(const std::vector<Line>& lines, int header) {
    size_t i = static_cast<size_t>(header) + 1;
    while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
    return i;
}

int FindKey(const std::vector<Line>& lines, int header, std::string_view key) {
    if (header < 0) return -1;
    size_t end = SectionEnd(lines, header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
        if (lines[i].kind == Kind::Key && EqualsNoCase(lines[i].name, key)) return static_cast<int>(i);
    return -1;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

// The file a change is written to: the file itself, through a symbolic link.
std::string WriteTarget(const std::string& path) {
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

// An existing file that may not be written (read-only, immutable, another account's, no file)
// is never replaced either: renaming over it would take it over. True when there is no file.
bool MayWriteExisting(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);  // nothing written: the file keeps its bytes and its time
        return true;
    }
    return errno == ENOENT;
}

bool NoSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// What stops a change when the file itself could not be opened for writing: a read-only disk
// stops every file of the folder, whatever the file's own mode.
ProfileBlock FileRefused(int error) { return error == EROFS ? ProfileBlock::kFolder : ProfileBlock::kFile; }
// What stops a change when the folder did not take the new file or the rename over the old one.
ProfileBlock FolderRefused(int error) { return NoSpace(error) ? ProfileBlock::kNoSpace : ProfileBlock::kFolder; }

// Writes the text beside the file and renames it over, so that a reader never sees half a file.
// On failure errno tells why, and `blocked` what stopped it.
bool ReplaceFile(const std::string& path, const std::string& text, ProfileBlock* blocked) {
    const std::string target = WriteTarget(path);
    if (!MayWriteExisting(target)) {
        *blocked = FileRefused(errno);
        return false;
    }
    mode_t mode = 0644;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    std::string temp = target + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *blocked = FolderRefused(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    int why = ok ? 0 : errno;
    if (ok && ::fchmod(fd, mode) != 0) ok = false, why = errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    // A write or a close that fails for room is the disk's; a rename the folder refuses (one
    // the account may not change, or whose sticky bit keeps another account's file) is the
    // folder's.
    *blocked = NoSpace(why) ? ProfileBlock::kNoSpace : ProfileBlock::kOther;
    if (ok && ::rename(name.data(), target.c_str()) == 0) {
        *blocked = ProfileBlock::kNone;
        return true;
    }
    if (ok) {
        why = errno;
        *blocked = FolderRefused(why);
    }
    ::unlink(name.data());
    errno = why;  // the caller may say why the file was not written
    return false;
}

// Copies a list of names (each ended with NUL, then a final NUL) with the cutting rule of lists.
uint32_t CopyNameList(const std::vector<std::string_view>& names, char* out, uint32_t size) {
    if (size == 0) return 0;
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    uint32_t pos = 0;
    for (std::string_view n : names) {
        // Room needed: the name, its NUL and the final NUL.
        if (pos + n.size() + 2 > size) {
            // The part that still fits; the previous name's NUL may already sit at size - 2.
            uint32_t room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(out + pos, n.data(), room);
            out[size - 2] = '\0';
            out[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(out + pos, n.data(), n.size());
        pos += static_cast<uint32_t>(n.size());
        out[pos++] = '\0';
    }
    out[pos] = '\0';
    return pos;
}

uint32_t CopyValue(std::string_view value, char* out, uint32_t size) {
    if (size == 0) return 0;
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<uint32_t>(n);
}

std::string_view StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string ProfilePath(const char* file) { return ResolvePath(file ? file : ""); }

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, uint32_t size,
                                 const char* file) {
    if (!out || size == 0) return 0;
    std::string text;
    bool have = file && *file && ReadWholeFile(ProfilePath(file), text);
    std::vector<Line> lines;
    if (have) lines = Parse(text);

    if (!section) {
        std::vector<std::string_view> names;
        for (const Line& l : lines)
            if (l.kind == Kind::Section) names.push_back(l.name);
        return CopyNameList(names, out, size);
    }
    int header = FindSection(lines, Trim(section));
    if (!key) {
        std::vector<std::string_view> names;
        if (header >= 0) {
            size_t end = SectionEnd(lines, header);
            for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
                if (lines[i].kind == Kind::Key) names.push_back(lines[i].name);
        }
        return CopyNameList(names, out, size);
    }
    int k = FindKey(lines, header, Trim(key));
    if (k >= 0 && lines[k].hasValue) return CopyValue(StripQuotes(lines[k].value), out, size);
    std::string_view d = def ? def : "";
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return CopyValue(d, out, size);
}

uint32_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
    char buf[256];
    uint32_t n = GetPrivateProfileString(section, key, "", buf, sizeof buf, file);
    if (n == 0) return static_cast<uint32_t>(def);
    const char* p = buf;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t value = 0;  // wraps like a 32-bit register on overflow
    while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    return negative ? 0u - value : value;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file,
                               ProfileBlock* blocked) {
    ProfileBlock none;
    if (!blocked) blocked = &none;
    *blocked = ProfileBlock::kNone;
    if (!section) return true;  // nothing to flush: every write goes straight to the file
    if (!file || !*file) {
        *blocked = ProfileBlock::kOther;
        return false;
    }
    const std::string path = ProfilePath(file);
    std::string text;
    bool existed = ReadWholeFile(path, text);
    if (!existed) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {  // there but unreadable
            *blocked = ProfileBlock::kFile;
            return false;
        }
    }
    std::vector<Line> lines = Parse(text);
    const std::string_view sec = Trim(section);
    int header = FindSection(lines, sec);

    // The file's own line end, CR LF for a file that has none yet.
    std::string eol = "\r\n";
    size_t firstNl = text.find('\n');
    if (firstNl != std::string::npos) eol = (firstNl > 0 && text[firstNl - 1] == '\r') ? "\r\n" : "\n";

    std::string result;
    if (!key) {
        if (header < 0) return true;
        size_t end = SectionEnd(lines, header);
        size_t from = lines[header].start;
        size_t to = end < lines.size() ? lines[end].start : text.size();
        result = text.substr(0, from) + text.substr(to);
    } else {
        const std::string_view k = Trim(key);
        int at = FindKey(lines, header, k);
        if (!value) {
            if (at < 0) return true;
            result = text.substr(0, lines[at].start) + text.substr(lines[at].next);
        } else {
            std::string_view v(value);
            size_t cut = v.find_first_of("\r\n");
            if (cut != std::string_view::npos) v = v.substr(0, cut);
            if (at >= 0 && lines[at].hasValue) {
                // Keep the key as written up to "=", replace what follows up to the line end.
                result = text.substr(0, lines[at].eq + 1);
                result.append(v);
                result.append(text, lines[at].end, std::string::npos);
            } else if (at >= 0) {
                // A bare key line without "=": give it one.
                result = text.substr(0, lines[at].end) + "=" + std::string(v) + text.substr(lines[at].end);
            } else if (header >= 0) {
                // After the section's last line that holds something, before its trailing blank lines.
                size_t end = SectionEnd(lines, header);
                size_t last = static_cast<size_t>(header);
                for (size_t i = last + 1; i < end; ++i)
                    if (!Trim(std::string_view(text).substr(lines[i].start, lines[i].end - lines[i].start)).empty())
                        last = i;
                size_t insertAt = lines[last].next;
                result = text.substr(0, insertAt);
                if (insertAt == 0 || text[insertAt - 1] != '\n') result += eol;  // the file ended without a line end
                result.append(k);
                result += "=";
                result.append(v);
                result += eol;
                result.append(text, insertAt, std::string::npos);
            } else {
                result = text;
                if (!result.empty() && result.back() != '\n') result += eol;
                result += "[";
                result.append(sec);
                result += "]" + eol;
                result.append(k);
                result += "=";
                result.append(v);
                result += eol;
            }
        }
    }
    if (existed && result == text) return true;
    return ReplaceFile(path, result, blocked);
}

bool ProfileFileWritable(const char* file) {
    if (!file || !*file) return false;
    const std::string target = WriteTarget(ProfilePath(file));
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && !MayWriteExisting(target)) return false;
    // A change is written to a new file beside the target and renamed over it: the folder must
    // take a new file of the target's size. An unnamed file leaves nothing behind whatever
    // happens to the program meanwhile; where the file system has none, a named one is made
    // and removed.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : target.substr(0, slash);
    std::string probeName;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string probe = target + ".XXXXXX";
        std::vector<char> name(probe.begin(), probe.end());
        name.push_back('\0');
        fd = ::mkstemp(name.data());
        if (fd >= 0) probeName = name.data();
    }
    if (fd < 0) return false;
    bool ok = true;
    int why = 0;
    if (exists && st.st_size > 0) {
        std::vector<char> filler(std::min<size_t>(size_t(st.st_size), size_t(1) << 20), '\0');
        for (off_t done = 0; ok && done < st.st_size;) {
            const ssize_t n = ::write(fd, filler.data(), std::min<size_t>(filler.size(), size_t(st.st_size - done)));
            if (n <= 0) {
                ok = false;
                why = n == 0 ? ENOSPC : errno;
            } else {
                done += n;
            }
        }
    }
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    if (!probeName.empty()) ::unlink(probeName.c_str());
    errno = why;
    return ok;
}
