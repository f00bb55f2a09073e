#pragma once
// The few in-place changes the dispatcher makes to a received record (a sub-type rewritten, a
// text converted or patched before a window reads it). Every write stays inside the record;
// reading goes through CRecordReader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/net/record_reader.h"

class CRecordWriter {
public:
    CRecordWriter(uint8_t* record, size_t size) : m_record(record), m_size(record ? size : 0) {}
    // Writes one byte; ignored past the record's end.
    void SetU8(size_t offset, uint8_t value) {
        if (offset < m_size) m_record[offset] = value;
    }
    // The NUL-terminated text at `offset`, writable in place; null when no terminated text
    // starts there inside the record.
    char* Text(size_t offset) {
        if (offset >= m_size || !std::memchr(m_record + offset, 0, m_size - offset)) return nullptr;
        return reinterpret_cast<char*>(m_record + offset);
    }

private:
    uint8_t* m_record;
    size_t m_size;
};

// A NUL-terminated copy of the text at `offset` of a record view (empty past its end).
inline std::string TextAt(const CRecordReader& r, size_t offset) { return std::string(r.Text(offset)); }
