/*
 * Keeps one list of rendered call lines for tests to read back. The renderers turn arguments into
 * text, Join builds the line from them, and Record appends it while recording is on. SetRecordBase
 * has to run before Ptr, or views render without an offset.
 */
#include "client/stubs/stub_log.h"

#include <cstdio>

#include "client/net/record_reader.h"

namespace stub_log {
namespace {
// Built on first use, so objects constructed during static initialisation can already record.
std::vector<std::string>& Store() {
    static std::vector<std::string> calls;
    return calls;
}
bool g_enabled = true;
const uint8_t* g_base = nullptr;
size_t g_baseSize = 0;
}  // namespace

void Record(const std::string& line) {
    if (g_enabled) Store().push_back(line);
}
const std::vector<std::string>& Calls() { return Store(); }
void Clear() { Store().clear(); }
void SetEnabled(bool on) { g_enabled = on; }
bool Enabled() { return g_enabled; }

void SetRecordBase(const uint8_t* base, size_t size) {
    g_base = base;
    g_baseSize = size;
}

std::string Ptr(const CRecordReader& view) {
    if (view.Size() == 0) return "empty";
    const uint8_t* p = view.Data();
    // A non-empty view 4 bytes into the buffer gives "p+4"; one that starts at the buffer's end
    // gives "view".
    if (g_base && p >= g_base && p < g_base + g_baseSize) return "p+" + std::to_string(p - g_base);
    return "view";
}

std::string Str(const char* text) {
    if (!text) return "null";
    std::string out = "\"";
    // Unsigned bytes keep 0xE9 from sign-extending, so it prints as \xe9; a quote becomes \x22.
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
