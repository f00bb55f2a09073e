// The two helpers of the SQLite layer: the formatted text and the binary codec.
#include <sqlite3.h>

#include <cstring>

#include "client/quest/cpp_sqlite3.h"

namespace {
// A data byte that would itself come out as 1 is escaped too, so after the offset a 1 can only
// start an escape.
constexpr unsigned char kEscape = 1;
constexpr int kApostrophe = 39;
}  // namespace

// Frees the previous text before formatting, so pointers from an earlier call end here and no
// argument may point into that text. Returns null when SQLite cannot allocate.
const char* CppSQLite3FormatBuffer::Format(const char* format, ...) {
    Clear();
    va_list args;
    va_start(args, format);
    m_text = sqlite3_vmprintf(format, args);
    va_end(args);
    return m_text;
}

void CppSQLite3FormatBuffer::Clear() {
    sqlite3_free(m_text);
    m_text = nullptr;
}

std::string CppSQLite3BlobCodec::Encode(const unsigned char* bytes, int length) {
    // A lone nonzero offset byte stands for no data: Decode returns 0 for it, but -1 for an empty
    // text.
    if (length <= 0 || !bytes) return "x";
    int counts[256] = {};
    for (int i = 0; i < length; ++i) ++counts[bytes[i]];
    // The offset that makes the fewest bytes land on 0, 1 or an apostrophe.
    int best = length;
    int offset = 1;
    for (int e = 1; e < 256; ++e) {
        // The offset is written unescaped as the first byte, so it may be neither an apostrophe
        // nor 0, where the loop does not start.
        if (e == kApostrophe) continue;
        // Byte b lands on 0, 1 or 39 when it equals e, e + 1 or e + 39, modulo 256; for e = 250
        // those are 250, 251 and 33. The bytes {0, 1, 40} cost two escapes at e = 1 and none at e
        // = 2, so they become 2, 254, 255, 38.
        const int sum = counts[e] + counts[(e + 1) & 0xff] + counts[(e + kApostrophe) & 0xff];
        if (sum < best) {
            best = sum;
            offset = e;
            if (sum == 0) break;
        }
    }
    std::string out;
    // The exact size: the offset, one byte for each data byte and one more for each escape.
    out.reserve(size_t(length) + size_t(best) + 1);
    out.push_back(char(offset));
    for (int i = 0; i < length; ++i) {
        const int d = (bytes[i] - offset) & 0xff;
        if (d == 0 || d == 1 || d == kApostrophe) {
            out.push_back(char(kEscape));
            out.push_back(char(d == 0 ? 1 : d == 1 ? 2 : 3));
        } else {
            out.push_back(char(d));
        }
    }
    return out;
}

// On -1 the bytes decoded before the bad escape remain in out, so go by the return value.
int CppSQLite3BlobCodec::Decode(const char* text, std::vector<unsigned char>& out) {
    out.clear();
    if (!text || !*text) return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const int offset = *p++;
    while (*p) {
        int d = *p++;
        if (d == kEscape) {
            // A terminator after the escape goes to the default case and returns, so p is never
            // read past the end.
            switch (*p++) {
                case 1: d = 0; break;
                case 2: d = 1; break;
                case 3: d = kApostrophe; break;
                default: return -1;  // also an escape cut off by the end of the text
            }
        }
        // Undoes the subtraction in Encode: with offset 250, byte 3 was written as 9, and 9 + 250
        // = 259 wraps back to 3.
        out.push_back(static_cast<unsigned char>((d + offset) & 0xff));
    }
    return int(out.size());
}

void CppSQLite3BlobCodec::SetBinary(const unsigned char* bytes, int length) {
    Clear();
    if (length < 0) length = 0;
    m_buffer.assign(bytes, bytes + length);
    m_binaryLength = length;
    m_encoded = false;
    m_set = true;
}

void CppSQLite3BlobCodec::SetEncoded(const char* text) {
    Clear();
    const char* t = text ? text : "";
    const size_t n = std::strlen(t);
    // The terminator is stored too, since GetEncoded returns the buffer as a C string and Decode
    // stops at it.
    m_buffer.assign(t, t + n + 1);
    m_encodedLength = int(n);
    m_encoded = true;
    m_set = true;
}

// Converts the one shared buffer in place on first use. A pointer from GetBinary dies with that
// conversion, and one from here dies when GetBinary converts back.
const char* CppSQLite3BlobCodec::GetEncoded() {
    if (m_set && !m_encoded) {
        const std::string text = Encode(m_buffer.data(), m_binaryLength);
        m_buffer.assign(text.begin(), text.end());
        m_buffer.push_back(0);
        m_encodedLength = int(text.size());
        m_encoded = true;
    }
    if (!m_set) return "";
    return reinterpret_cast<const char*>(m_buffer.data());
}

const unsigned char* CppSQLite3BlobCodec::GetBinary() {
    if (m_set && m_encoded) {
        std::vector<unsigned char> bytes;
        // Decoding into a separate vector leaves the stored text intact if it turns out malformed.
        const int n = Decode(reinterpret_cast<const char*>(m_buffer.data()), bytes);
        if (n < 0) throw CppSQLite3Exception(kCppSqliteError, "Cannot decode binary");
        m_buffer = std::move(bytes);
        m_binaryLength = n;
        m_encoded = false;
    }
    return m_buffer.data();
}

int CppSQLite3BlobCodec::GetBinaryLength() {
    // Decode first: while only the text is known, m_binaryLength is still 0. A malformed text
    // therefore throws here as well.
    GetBinary();
    return m_binaryLength;
}

void CppSQLite3BlobCodec::Clear() {
    m_buffer.clear();
    m_binaryLength = 0;
    m_encodedLength = 0;
    m_encoded = false;
    m_set = false;
}
