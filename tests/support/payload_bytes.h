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

}  // namespace test_support
