/*
 * Loads an ini-style text in one piece and looks values up in it directly, without building a
 * table of keys. Load records where each section name starts; GetString finds the section through
 * that index and then walks its lines. ReadTextFile is separate and hands a whole file to callers
 * that parse it themselves.
 */
#include "client/map/ini_reader.h"

#include <cstring>

#include "platform/engine/file.h"

CIniReader::~CIniReader() { Close(); }

void CIniReader::Close() {
    delete[] text;
    delete[] sections;
    text = nullptr;
    sections = nullptr;
    length = 0;
    count = 0;
}

bool CIniReader::Load(const char* path) {
    WFile file;
    if (!path || file.Open(path) != 0) return false;
    // Comes after the open, so a file that cannot be opened leaves the loaded text in place. It
    // also zeroes count, which the indexing loop below starts from.
    Close();
    length = file.GetSize();
    text = new char[size_t(length) + 1];
    const int got = file.Read(text, length);
    // Trusts the bytes really read rather than the file size, so the scans never run into unfilled
    // memory.
    length = got < 0 ? 0 : got;
    text[length] = 0;
    file.Close();
    int lines = 0;
    for (int32_t i = 0; i < length; ++i)
        if ((i == 0 || text[i - 1] == '\n') && text[i] == '[') ++lines;
    // The first pass counted the section lines so that the array fits; the second fills it.
    sections = new int32_t[size_t(lines) + 1];
    for (int32_t i = 0; i < length; ++i)
        if ((i == 0 || text[i - 1] == '\n') && text[i] == '[') sections[count++] = i + 1;
    return true;
}

bool CIniReader::GetString(const char* section, const char* key, char* buffer, int size) const {
    if (!text || !section || !key || !buffer || size <= 0) return false;
    const int32_t sectionLen = int32_t(std::strlen(section));
    const int32_t keyLen = int32_t(std::strlen(key));
    int32_t found = -1;
    // Stops at the first match, so a later section of the same name is not searched.
    for (int32_t s = 0; s < count && found < 0; ++s) {
        const int32_t start = sections[s];
        int32_t end = start;
        while (end < length && text[end] != ']' && text[end] != '\n') ++end;
        int32_t nameEnd = end;
        // A section line without its "]" still matches, once the CR of a CR LF ending is taken
        // off.
        if ((end >= length || text[end] == '\n') && nameEnd > start && text[nameEnd - 1] == '\r') --nameEnd;
        if (nameEnd - start == sectionLen && std::memcmp(text + start, section, size_t(sectionLen)) == 0) found = start;
    }
    if (found < 0) return false;
    // The lines after the section's own line, up to the next section line.
    int32_t line = found;
    while (line < length && text[line] != '\n') ++line;
    ++line;
    while (line < length && text[line] != '[') {
        // The length test keeps the "=" inside the text, and requiring "=" right after the key
        // stops "1" from matching "12=".
        if (length - line > keyLen && std::memcmp(text + line, key, size_t(keyLen)) == 0 && text[line + keyLen] == '=') {
            const int32_t value = line + keyLen + 1;
            if (value >= length) return false;
            std::memset(buffer, 0, size_t(size));
            int32_t n = 0;
            while (value + n < length && text[value + n] != '\n' && n < size) {
                buffer[n] = text[value + n];
                ++n;
            }
            // "Port" followed by CR LF copies 5 characters into a large buffer, and the CR is then
            // cut, leaving 4.
            if (n > 0 && n < size && buffer[n - 1] == '\r') buffer[--n] = 0;
            // The value filled the buffer, so its last character gives way to the terminator.
            if (n >= size) {
                buffer[size - 1] = 0;
                if (size >= 2 && buffer[size - 2] == '\r') buffer[size - 2] = 0;
            }
            return true;
        }
        while (line < length && text[line] != '\n') ++line;
        ++line;
    }
    return false;
}

std::unique_ptr<char[]> ReadTextFile(const char* path, int* lengthOut) {
    WFile file;
    if (!path || file.Open(path) != 0) return nullptr;
    const int size = file.GetSize();
    // An empty file gives an empty string, which callers can tell from the null of a failed open.
    std::unique_ptr<char[]> text(new char[size_t(size > 0 ? size : 0) + 1]());
    const int got = size > 0 ? file.Read(text.get(), size) : 0;
    text[got > 0 ? got : 0] = 0;
    if (lengthOut) *lengthOut = got > 0 ? got : 0;
    return text;
}
