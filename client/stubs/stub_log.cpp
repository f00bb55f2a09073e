#include "client/stubs/stub_log.h"

#include <cstdio>

#include "client/stubs/record_reader.h"

namespace stub_log {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> calls;
    return calls;
}
bool g_enabled = true;
}  // namespace

void Record(const std::string& line) {
    if (g_enabled) Store().push_back(line);
}
const std::vector<std::string>& Calls() { return Store(); }
void Clear() { Store().clear(); }
void SetEnabled(bool on) { g_enabled = on; }
bool Enabled() { return g_enabled; }

std::string Ptr(const RecordReader& view) { return "p+" + std::to_string(view.Offset()); }

std::string Str(const char* text) {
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

std::string Int(long long value) { return std::to_string(value); }

std::string Join(const char* name, std::initializer_list<std::string> args) {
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
}  // namespace stub_log
