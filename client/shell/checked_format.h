#pragma once
// Formatting with a format that comes from outside the program (language lines above all).
// Such a format is data: its conversions are checked against the types of the arguments the
// caller passes, and when they do not fit, the caller's own fixed text is used instead.
// No outside text is ever handed to the printf family unchecked.
#include <cstddef>
#include <cstdint>
#include <type_traits>

enum class FormatArg : uint8_t {
    Int,     // any integer of int size or smaller (d i o u x X c)
    Int64,   // a 64-bit integer (with l, ll, j, z or t)
    Double,  // float or double (e f g a, upper or lower case)
    String,  // a byte text (s)
    Pointer, // any other pointer (p)
};

template <class T>
constexpr FormatArg FormatArgOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<P, char> || std::is_same_v<P, signed char> || std::is_same_v<P, unsigned char>)
            return FormatArg::String;
        else
            return FormatArg::Pointer;
    } else if constexpr (std::is_enum_v<U>) {
        static_assert(sizeof(U) <= sizeof(int), "enumeration too wide for a format argument");
        return FormatArg::Int;
    } else if constexpr (std::is_integral_v<U>) {
        static_assert(sizeof(U) <= sizeof(int) || sizeof(U) == 8, "unsupported integer size");
        return sizeof(U) <= sizeof(int) ? FormatArg::Int : FormatArg::Int64;
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        return FormatArg::Double;
    } else {
        static_assert(std::is_pointer_v<U>, "only integers, float, double and pointers can be formatted");
        return FormatArg::Int;
    }
}

// True when every conversion of `format` fits the argument at its place in `args`. The format may
// use fewer arguments than given (the rest is ignored), never more. Refused outright: %n, %m, "*"
// widths, numbered arguments, wide characters, long double, and widths or precisions over 4096.
bool FormatMatches(const char* format, const FormatArg* args, size_t count);

// Formats into `out` (cut to size - 1 bytes, always ended with NUL when size > 0): with `format`
// when it matches the arguments, else with `fallback` (a text of the program itself). Without a
// fallback, a format that does not match is copied as plain text. A fallback that does not match
// either gives an empty text. Returns the length written.
size_t FormatCheckedArgs(char* out, size_t size, const char* format, const char* fallback, const FormatArg* types,
                         size_t count, ...);

template <class... Args>
size_t FormatChecked(char* out, size_t size, const char* format, const char* fallback, Args... args) {
    static constexpr FormatArg kTypes[] = {FormatArgOf<Args>()..., FormatArg::Int};
    return FormatCheckedArgs(out, size, format, fallback, kTypes, sizeof...(Args), args...);
}
