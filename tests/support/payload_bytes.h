#pragma once
// A record payload written field by field, as the server lays it out: little-endian integers,
// fixed zero-padded fields and NUL-terminated texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

class PayloadBytes {
public:
    PayloadBytes& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    PayloadBytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    PayloadBytes& I32(int32_t v) { return U16(uint16_t(uint32_t(v))).U16(uint16_t(uint32_t(v) >> 16)); }
    // A field of n bytes: the text, cut or padded with zeros.
    PayloadBytes& Field(const std::string& text, size_t n) {
        for (size_t k = 0; k < n; ++k) m_bytes.push_back(k < text.size() ? uint8_t(text[k]) : 0);
        return *this;
    }
    // The text and its NUL.
    PayloadBytes& Text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return U8(0);
    }
    const std::vector<uint8_t>& Get() const { return m_bytes; }
    operator const std::vector<uint8_t>&() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The looser builder of the actor and dispatch tests: int arguments, each cut to its low bytes,
// and texts either with their NUL (Str) or without (Raw).
class RecordBytes {
public:
    RecordBytes& U8(int v) {
        m_b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    RecordBytes& I16(int v) {
        U8(v & 0xFF);
        return U8((v >> 8) & 0xFF);
    }
    RecordBytes& I32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    RecordBytes& Str(const std::string& s) {
        m_b.insert(m_b.end(), s.begin(), s.end());
        return U8(0);
    }
    RecordBytes& Raw(const std::string& s) {
        m_b.insert(m_b.end(), s.begin(), s.end());
        return *this;
    }
    RecordBytes& Zeros(size_t n) {
        m_b.insert(m_b.end(), n, 0);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

}  // namespace test_support
