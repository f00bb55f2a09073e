#pragma once
// The tests' log of what happened: a fixture's observers (the sent lines, the sound requests, the
// call seams of tests/support/call_seams.cpp) append one line each, "Name(arguments)", so that a
// test can compare what a record did with a table.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/net/record_reader.h"

namespace call_log {

namespace detail {
inline std::vector<std::string>& Store() {
    static std::vector<std::string> calls;
    return calls;
}
struct Base {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
inline Base& RecordBase() {
    static Base base;
    return base;
}
}  // namespace detail

inline void Record(const std::string& line) { detail::Store().push_back(line); }
inline const std::vector<std::string>& Calls() { return detail::Store(); }
inline void Clear() { detail::Store().clear(); }

// Tests name the buffer that holds the record so that views render as offsets into it.
inline void SetRecordBase(const uint8_t* base, size_t size) { detail::RecordBase() = {base, size}; }

// Argument renderers.
// "p+N": the view's offset from the record base.
inline std::string Ptr(const CRecordReader& view) {
    if (view.Size() == 0) return "empty";
    const uint8_t* p = view.Data();
    const detail::Base& base = detail::RecordBase();
    if (base.data && p >= base.data && p < base.data + base.size) return "p+" + std::to_string(p - base.data);
    return "view";
}
// Quoted, bytes outside printable ASCII as \xNN.
inline std::string Str(const char* text) {
    if (!text) return "null";
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x20 && *p < 0x7F && *p != '"' && *p != '\\') {
            out += static_cast<char>(*p);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", *p);
            out += hex;
        }
    }
    return out + "\"";
}
inline std::string Int(long long value) { return std::to_string(value); }

// "Name(a,b,...)" of arguments already rendered.
inline std::string Join(const char* name, std::initializer_list<std::string> args) {
    std::string out = name;
    out += '(';
    bool first = true;
    for (const auto& a : args) {
        if (!first) out += ',';
        out += a;
        first = false;
    }
    return out + ')';
}

}  // namespace call_log
