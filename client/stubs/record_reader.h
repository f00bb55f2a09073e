#pragma once
// Bounds-checked view of one received record, used by every handler instead of raw pointers.
// Offsets are relative to the view's start; a view made with At(n) starts n bytes further
// into the same record. Reads past the record's end yield 0 (as the zero-filled record buffer
// does) and mark the view truncated; texts are NUL-terminated and never run past the record.
#include <cstddef>
#include <cstdint>

class RecordReader {
public:
    RecordReader() = default;
    // `size` counts the record's bytes (its terminator included); `offset` is where the view
    // starts inside the record.
    RecordReader(uint8_t* record, size_t size, size_t offset = 0)
        : m_record(record), m_size(record ? size : 0), m_offset(offset) {}

    uint8_t U8(size_t at) const;
    int8_t I8(size_t at) const { return static_cast<int8_t>(U8(at)); }
    uint16_t U16(size_t at) const;
    int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const;
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }

    // The NUL-terminated text at `at`; "" when it starts past the end or has no terminator
    // inside the record.
    const char* Text(size_t at) const;
    // The same text, writable in place; null when there is no terminated text there.
    char* MutableText(size_t at);
    // Copies at most dstSize - 1 bytes of the text at `at` into dst and terminates it;
    // returns the bytes copied.
    size_t CopyText(size_t at, char* dst, size_t dstSize) const;
    // Writes one byte inside the record; ignored past its end.
    void SetU8(size_t at, uint8_t value);

    RecordReader At(size_t at) const { return RecordReader(m_record, m_size, m_offset + at, m_truncated); }
    size_t Offset() const { return m_offset; }
    // Bytes of the record from the view's start (0 when the view starts past the end).
    size_t Size() const { return m_offset < m_size ? m_size - m_offset : 0; }
    bool Truncated() const { return m_truncated ? *m_truncated : false; }

private:
    RecordReader(uint8_t* record, size_t size, size_t offset, bool* flag)
        : m_record(record), m_size(size), m_offset(offset), m_truncated(flag) {}
    bool Inside(size_t at, size_t width) const;
    void MarkTruncated() const;

    uint8_t* m_record = nullptr;
    size_t m_size = 0;
    size_t m_offset = 0;
    bool* m_truncated = nullptr;  // optional, shared by views of one record
    friend class RecordTruncation;
};

// Owns the truncation flag for the views of one record: RecordTruncation t; auto r = t.Watch(view).
class RecordTruncation {
public:
    RecordReader Watch(const RecordReader& r) { return RecordReader(r.m_record, r.m_size, r.m_offset, &m_flag); }
    bool Hit() const { return m_flag; }
private:
    bool m_flag = false;
};
