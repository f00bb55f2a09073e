#pragma once
// Server records for the trade windows' tests: payloads written field by field, fed through the
// dispatcher in the short or the long form as the frame loop hands them over.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/shell/main_window.h"

namespace trade_test {

// Record payloads, little-endian.
struct Payload {
    std::vector<uint8_t> bytes;
    Payload& U8(int v) {
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Payload& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Payload& I32(int32_t v) {
        for (int k = 0; k < 4; ++k) U8(int((uint32_t(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    // A fixed field of n bytes (cut or zero-filled).
    Payload& Field(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
        return *this;
    }
    Payload& Str(const std::string& s) { return Field(s, s.size() + 1); }
    Payload& Append(const Payload& p) {
        bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
        return *this;
    }
};

// A short record (length byte, type, payload) in a zeroed 300-byte buffer, dispatched.
inline void FeedShort(int type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> rec(300, 0);
    rec[0] = uint8_t(payload.size() + 2);
    rec[1] = uint8_t(type);
    std::copy(payload.begin(), payload.end(), rec.begin() + 2);
    DispatchServerMessage(rec.data(), rec.size());
}
inline void FeedShort(int type, const Payload& p) { FeedShort(type, p.bytes); }

// The long form: FF FF, a 16-bit length (the payload and 3), the type at byte 4 and the payload
// from byte 5.
inline void FeedLong(int type, const Payload& p) {
    std::vector<uint8_t> rec(p.bytes.size() + 300, 0);
    const size_t length = p.bytes.size() + 3;
    rec[0] = rec[1] = 0xFF;
    rec[2] = uint8_t(length & 0xFF);
    rec[3] = uint8_t(length >> 8);
    rec[4] = uint8_t(type);
    std::copy(p.bytes.begin(), p.bytes.end(), rec.begin() + 5);
    HandleServerMessage(g_mainWindow, rec.data(), rec.size());
}

}  // namespace trade_test
