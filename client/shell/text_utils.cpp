/*
 * Cuts text into lines and replaces substrings, working on plain C strings and a buffer the caller
 * owns; output that does not fit is dropped.
 */
#include "client/shell/text_utils.h"

#include <cstring>

const char* ReadTextLine(const char* source, char* dest, size_t destSize) {
    if (!source) return source;
    const char* p = source;
    size_t written = 0;
    while (*p && *p != '\r' && *p != '\n') {
        if (dest && written + 1 < destSize) dest[written++] = *p;
        ++p;
    }
    if (dest && destSize > 0) dest[written] = '\0';
    // One past the NUL must not be read as another line. A text ending in a line break returns its
    // NUL instead, so one more call yields an empty line.
    if (!*p) return p + 1;
    while (*p == '\r' || *p == '\n') ++p;
    return p;
}

namespace {
// Appends bytes while they fit in size - 1.
void Append(char* dest, size_t size, size_t& pos, const char* text, size_t len) {
    // ReplaceAll has ruled out size 0 and pos never passes size - 1, so this subtraction cannot
    // wrap and the NUL keeps its byte.
    size_t room = size - 1 - pos;
    if (len > room) len = room;
    std::memcpy(dest + pos, text, len);
    pos += len;
}
}  // namespace

void ReplaceAll(const char* source, const char* find, const char* replacement, char* dest, size_t size) {
    if (!source || !find || !dest || size == 0) return;
    if (!replacement) replacement = "";
    const size_t repLen = std::strlen(replacement);
    if (repLen > size) return;
    const size_t srcLen = std::strlen(source);
    const size_t findLen = std::strlen(find);
    size_t pos = 0;
    if (findLen == 0 || srcLen < findLen) {
        Append(dest, size, pos, source, srcLen);
        dest[pos] = '\0';
        return;
    }
    size_t copied = 0;  // start of the text not yet copied
    size_t i = 0;
    while (i + findLen <= srcLen) {
        if (std::memcmp(source + i, find, findLen) == 0) {
            Append(dest, size, pos, source + copied, i - copied);
            Append(dest, size, pos, replacement, repLen);
            i += findLen;
            copied = i;
        } else {
            ++i;
        }
    }
    Append(dest, size, pos, source + copied, srcLen - copied);
    dest[pos] = '\0';
}
