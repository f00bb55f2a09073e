/*
 * Decodes server records through bounded views that point into the caller's bytes, so the buffer
 * must outlive the views and texts taken from it. Record trims the buffer to one record, Payload
 * strips its header and terminator, and fixed-offset or cursor reads then work on the result.
 * Views made by Payload or From start with their own cursor and truncation flag.
 */
#include "client/net/record_reader.h"

#include <cstring>

CRecordReader CRecordReader::Record(const uint8_t* record, size_t size) {
    CRecordReader whole(record, size);
    size_t length;
    // The two length fields count differently: a short record with 5 in byte 0 spans 6 bytes, a
    // long one with 10 at offset 2 spans 13.
    if (whole.IsLongForm())
        length = static_cast<size_t>(whole.U16(2)) + 3;
    else
        length = static_cast<size_t>(whole.U8(0)) + 1;
    CRecordReader view(record, length < whole.m_size ? length : whole.m_size);
    view.m_truncated = whole.m_truncated || length > whole.m_size;
    return view;
}

CRecordReader CRecordReader::Payload() const {
    size_t start, end;
    if (IsLongForm()) {
        start = 5;
        end = static_cast<size_t>(U16(2)) + 2;
    } else {
        start = 2;
        end = U8(0);
    }
    if (end > m_size) end = m_size;
    // A length too small for a payload, such as 1 in a short record, gives an empty view; the
    // subtraction below would wrap.
    if (start >= end) return CRecordReader(m_data, 0);
    return CRecordReader(m_data + start, end - start);
}

CRecordReader CRecordReader::From(size_t offset) const {
    if (offset >= m_size) return CRecordReader(m_data, 0);
    return CRecordReader(m_data + offset, m_size - offset);
}

uint16_t CRecordReader::U16(size_t offset) const {
    return static_cast<uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
}

uint32_t CRecordReader::U32(size_t offset) const {
    // Widened before shifting, since a high byte promoted to int would reach the sign bit.
    return static_cast<uint32_t>(Byte(offset)) | static_cast<uint32_t>(Byte(offset + 1)) << 8 |
           static_cast<uint32_t>(Byte(offset + 2)) << 16 | static_cast<uint32_t>(Byte(offset + 3)) << 24;
}

std::string_view CRecordReader::Text(size_t offset) const {
    if (offset >= m_size) {
        m_truncated = true;
        return {};
    }
    const void* nul = std::memchr(m_data + offset, 0, m_size - offset);
    const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - (m_data + offset))
                              : m_size - offset;
    return std::string_view(reinterpret_cast<const char*>(m_data + offset), length);
}

size_t CRecordReader::CopyText(size_t offset, char* dst, size_t dstSize) const {
    if (!dst || dstSize == 0) return 0;
    const std::string_view text = Text(offset);
    const size_t n = text.size() < dstSize - 1 ? text.size() : dstSize - 1;
    if (n) std::memcpy(dst, text.data(), n);
    dst[n] = 0;
    return n;
}

void CRecordReader::CopyBytes(size_t offset, void* dst, size_t n) const {
    auto* out = static_cast<uint8_t*>(dst);
    size_t have = 0;
    if (offset < m_size) {
        have = m_size - offset < n ? m_size - offset : n;
        std::memcpy(out, m_data + offset, have);
    }
    if (have < n) {
        std::memset(out + have, 0, n - have);
        m_truncated = true;
    }
}

std::string_view CRecordReader::ReadText() {
    const std::string_view text = Text(m_pos);
    m_pos += text.size() + 1;
    return text;
}

size_t CRecordReader::ReadText(char* dst, size_t dstSize) {
    // Measured apart from the copy so the cursor passes the whole text: 10 characters read into 4
    // bytes copy 3 but advance 11.
    const size_t length = Text(m_pos).size();
    const size_t copied = CopyText(m_pos, dst, dstSize);
    m_pos += length + 1;
    return copied;
}
