/*
 * Keeps a NUL-terminated text in a calloc buffer that belongs to one object alone. Construction
 * from a text, copying and assignment go through Assign, which replaces the buffer; Append grows
 * it through Reserve, while Format prints only into the room already there. A failed allocation
 * leaves the former text, length and capacity as they were, and the caller gets no sign of it.
 */
#include "client/login/heap_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Lengths are kept in 32 bits; a longer text is cut there.
int TextLength(const char* text) {
    if (!text) return 0;
    size_t n = std::strlen(text);
    return n > 0x3FFFFFFE ? 0x3FFFFFFE : static_cast<int>(n);
}
}  // namespace

CHeapString::CHeapString() : m_buffer(nullptr), m_length(0), m_capacity(0) {}

// A null text still gets a one-byte buffer holding the NUL, whereas the default constructor
// allocates none.
CHeapString::CHeapString(const char* text) : CHeapString() { Assign(text ? text : "", TextLength(text)); }

CHeapString::CHeapString(char ch) : CHeapString() {
    m_buffer = static_cast<char*>(std::calloc(1024, 1));
    if (!m_buffer) return;
    m_capacity = 1024;
    m_buffer[0] = ch;
    m_length = ch ? 1 : 0;
}

CHeapString::CHeapString(const CHeapString& other) : CHeapString() { Assign(other.Text(), other.m_length); }

CHeapString::~CHeapString() { std::free(m_buffer); }

CHeapString& CHeapString::operator=(const CHeapString& other) {
    if (this != &other) Assign(other.Text(), other.m_length);
    return *this;
}

CHeapString& CHeapString::operator=(const char* text) {
    // The text may lie inside our own buffer: copy before freeing.
    CHeapString copy(text);
    return *this = copy;
}

void CHeapString::Assign(const char* text, int length) {
    char* fresh = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (!fresh) return;
    std::memcpy(fresh, text, static_cast<size_t>(length));
    std::free(m_buffer);
    m_buffer = fresh;
    m_length = length;
    m_capacity = length + 1;
}

int CHeapString::Equals(const char* text) const { return std::strcmp(Text(), text ? text : "") == 0 ? 1 : 0; }

void CHeapString::Reserve(int n) {
    // The capacity counts the NUL: for "abc" it is 4, so Reserve(3) returns at once and Reserve(4)
    // allocates 5 bytes.
    if (n < 0 || n < m_capacity) return;
    if (n > 0x3FFFFFFE) n = 0x3FFFFFFE;
    char* fresh = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
    if (!fresh) return;
    if (m_buffer) std::memcpy(fresh, m_buffer, static_cast<size_t>(m_length));
    std::free(m_buffer);
    m_buffer = fresh;
    m_capacity = n + 1;
}

void CHeapString::Format(const char* format, ...) {
    if (!m_buffer || !format) return;
    // The arguments are read after this clearing, so none of them may point into this text.
    std::memset(m_buffer, 0, static_cast<size_t>(m_capacity));
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_buffer, static_cast<size_t>(m_capacity), format, args);
    va_end(args);
    m_length = TextLength(m_buffer);
}

void CHeapString::Append(const char* text) {
    if (!text) return;
    // Copy first: the text may be our own.
    CHeapString tail(text);
    int add = tail.m_length;
    // Holds the sum at 0x3FFFFFFE, so the additions below cannot overflow an int.
    if (add > 0x3FFFFFFE - m_length) add = 0x3FFFFFFE - m_length;
    Reserve(m_length + add);
    // Met when Reserve could not allocate; the text then stays unchanged.
    if (!m_buffer || m_capacity < m_length + add + 1) return;
    std::memcpy(m_buffer + m_length, tail.Text(), static_cast<size_t>(add));
    m_length += add;
    m_buffer[m_length] = '\0';
}

void CHeapString::Append(const CHeapString& other) { Append(other.Text()); }
