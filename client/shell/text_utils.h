#pragma once
// Small text helpers of the shell.
#include <cstddef>

// Copies the characters up to the first CR, LF or NUL of `source` into `dest` (at most
// destSize - 1 of them; a longer line is cut) and ends it with NUL; then skips every CR and LF
// that follows. Returns the position after them; at the end of the text, the position after
// its NUL. With destSize 0 nothing is written.
const char* ReadTextLine(const char* source, char* dest, size_t destSize);
inline char* ReadTextLine(char* source, char* dest, size_t destSize) {
    return const_cast<char*>(ReadTextLine(static_cast<const char*>(source), dest, destSize));
}

// Writes `source` into `dest` with every occurrence of `find` replaced by `replacement`, found
// left to right without overlap. Nothing happens when source, find or dest is missing, when size
// is 0 or when the replacement is longer than size. An empty find, or a source shorter than find,
// copies the source unchanged. Output stops at size - 1 bytes; dest always ends with NUL.
void ReplaceAll(const char* source, const char* find, const char* replacement, char* dest, size_t size);
