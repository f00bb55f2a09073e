/*
 * Walks a format and compares each conversion with the type listed for the argument in the same
 * position. FormatCheckedArgs runs this check on the format and, if need be, on the fallback, and
 * only a text that passed reaches vsnprintf. The type list must therefore describe the variadic
 * arguments exactly, in order.
 */
#include "client/shell/checked_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxWidth = 4096;

// Reads a run of digits as a width or precision; false when it is too large.
bool ReadNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Tested after every digit, so a long run stops well before int could overflow: 4096
        // passes, 4097 does not. No digits at all counts as 0 and passes.
        if (value > kMaxWidth) return false;
    }
    return true;
}

}  // namespace

bool FormatMatches(const char* format, const FormatArg* args, size_t count) {
    if (!format) return false;
    size_t used = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'", *p)) ++p;
        if (*p == '*') return false;
        const char* widthStart = p;
        if (!ReadNumber(p)) return false;
        // In "%1$d" the 1 is read as a width first; the "$" after it shows that it was an argument
        // number.
        if (*p == '$' && p != widthStart) return false;  // numbered arguments
        if (*p == '.') {
            ++p;
            if (*p == '*') return false;
            if (!ReadNumber(p)) return false;
        }
        // Length: none, hh, h, l, ll, j, z, t (L and q mean long double or are not portable).
        int longs = 0;
        bool shorts = false;
        while (*p == 'h') {
            shorts = true;
            ++p;
        }
        // j, z and t count like one l, so "%zu" asks for Int64 just as "%ld" does.
        while (*p == 'l' || *p == 'j' || *p == 'z' || *p == 't') {
            ++longs;
            ++p;
        }
        if ((shorts && longs) || longs > 2) return false;
        FormatArg need;
        switch (*p) {
            case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
                need = longs ? FormatArg::Int64 : FormatArg::Int;
                break;
            case 'c':
                if (longs || shorts) return false;
                need = FormatArg::Int;
                break;
            case 's':
                if (longs || shorts) return false;
                need = FormatArg::String;
                break;
            case 'p':
                if (longs || shorts) return false;
                need = FormatArg::Pointer;
                break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                // A single l changes nothing for a double: "%lf" prints as "%f" does.
                if (shorts || longs > 1) return false;
                need = FormatArg::Double;
                break;
            default:
                return false;  // %n, %m, %C, %S, L, a cut-off "%" and anything unknown
        }
        // For {String, Int}, "%s %d" uses places 0 and 1; a third conversion finds used equal to
        // count and fails.
        if (used >= count || args[used] != need) return false;
        ++used;
    }
    return true;
}

size_t FormatCheckedArgs(char* out, size_t size, const char* format, const char* fallback, const FormatArg* types,
                         size_t count, ...) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    const char* use = nullptr;
    if (FormatMatches(format, types, count)) {
        use = format;
    } else if (!fallback) {
        // Copied byte for byte, so any "%" stays visible as typed and no argument is read.
        if (format) {
            size_t n = std::strlen(format);
            if (n > size - 1) n = size - 1;
            std::memcpy(out, format, n);
            out[n] = '\0';
            return n;
        }
        return 0;
    } else if (FormatMatches(fallback, types, count)) {
        use = fallback;
    } else {
        return 0;
    }
    va_list ap;
    va_start(ap, count);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(out, size, use, ap);  // checked above against the argument types
#pragma GCC diagnostic pop
    va_end(ap);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text needed: 12 bytes into a size of 8 gives 7, the
    // length really stored.
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}
