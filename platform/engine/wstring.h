#pragma once
// The engine's byte string (game text is GBK bytes, never converted here).
#include <cstdarg>
#include <cstdio>
#include <string>

class WString {
public:
    WString() = default;
    WString(const char* text) : m_text(text ? text : "") {}
    WString(const char* text, int length) : m_text(text ? std::string(text, length > 0 ? size_t(length) : 0) : "") {}

    // printf-style formatting of the program's own formats (never outside text as a format).
    __attribute__((format(printf, 2, 3))) int Format(const char* format, ...) {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (n < 0) {
            va_end(args);
            m_text.clear();
            return 0;
        }
        m_text.assign(size_t(n) + 1, '\0');
        std::vsnprintf(m_text.data(), size_t(n) + 1, format, args);
        va_end(args);
        m_text.resize(size_t(n));
        return n;
    }
    int GetLength() const { return int(m_text.size()); }
    // Byte access; out of range reads as 0.
    char operator[](int i) const { return i >= 0 && size_t(i) < m_text.size() ? m_text[size_t(i)] : '\0'; }
    void Empty() { m_text.clear(); }
    bool IsEmpty() const { return m_text.empty(); }
    const char* c_str() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    WString& operator=(const char* text) { m_text = text ? text : ""; return *this; }
    WString& operator+=(const char* text) { if (text) m_text += text; return *this; }

private:
    std::string m_text;
};
