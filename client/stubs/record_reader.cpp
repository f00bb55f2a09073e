/*
 * Turns offsets into bounds-checked reads and writes of a record. Integers are built little-endian
 * from U8, so every byte is checked by Inside on its own; the text methods check their start, then
 * limit the scan to the remaining bytes.
 */
#include "client/stubs/record_reader.h"

#include <cstring>

bool RecordReader::Inside(size_t at, size_t width) const {
    // The sum may wrap for a huge offset; start >= m_offset catches that, and start < m_size must
    // come before the subtraction, which would otherwise underflow.
    size_t start = m_offset + at;
    return start >= m_offset && start < m_size && width <= m_size - start;
}

void RecordReader::MarkTruncated() const {
    if (m_truncated) *m_truncated = true;
}

uint8_t RecordReader::U8(size_t at) const {
    if (!Inside(at, 1)) { MarkTruncated(); return 0; }
    return m_record[m_offset + at];
}

uint16_t RecordReader::U16(size_t at) const {
    // A value straddling the end keeps its low byte: a last byte 0x34 gives 0x0034 and marks
    // truncation.
    return static_cast<uint16_t>(U8(at) | (U8(at + 1) << 8));
}

uint32_t RecordReader::U32(size_t at) const {
    return static_cast<uint32_t>(U8(at)) | (static_cast<uint32_t>(U8(at + 1)) << 8) |
           (static_cast<uint32_t>(U8(at + 2)) << 16) | (static_cast<uint32_t>(U8(at + 3)) << 24);
}

const char* RecordReader::Text(size_t at) const {
    // Starting past the end does not mark truncation; only a missing terminator does.
    if (!Inside(at, 1)) return "";
    const uint8_t* start = m_record + m_offset + at;
    size_t room = m_size - (m_offset + at);
    if (!std::memchr(start, 0, room)) { MarkTruncated(); return ""; }
    return reinterpret_cast<const char*>(start);
}

char* RecordReader::MutableText(size_t at) {
    if (!Inside(at, 1)) return nullptr;
    uint8_t* start = m_record + m_offset + at;
    if (!std::memchr(start, 0, m_size - (m_offset + at))) { MarkTruncated(); return nullptr; }
    return reinterpret_cast<char*>(start);
}

size_t RecordReader::CopyText(size_t at, char* dst, size_t dstSize) const {
    if (!dst || dstSize == 0) return 0;
    size_t n = 0;
    if (Inside(at, 1)) {
        const uint8_t* src = m_record + m_offset + at;
        size_t room = m_size - (m_offset + at);
        // Room for the terminator is kept: "abcd" into 4 bytes copies "abc" and returns 3.
        while (n + 1 < dstSize && n < room && src[n] != 0) {
            dst[n] = static_cast<char>(src[n]);
            ++n;
        }
    }
    dst[n] = 0;
    return n;
}

void RecordReader::SetU8(size_t at, uint8_t value) {
    if (Inside(at, 1)) m_record[m_offset + at] = value;
}
