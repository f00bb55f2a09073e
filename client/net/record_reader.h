#pragma once
// The one way handlers read the bytes of a server record. Integers are little-endian and
// unaligned; texts are NUL-terminated. Every byte past the end of the view reads as 0, just
// as the zero-filled record buffer does, so a short record gives zeros and empty texts for
// the fields it lacks; such reads are remembered (Truncated) for handlers that care.
// Text copies into fixed buffers are bounded and cut silently.
#include <cstddef>
#include <cstdint>
#include <string_view>

class CRecordReader {
public:
    CRecordReader() = default;
    CRecordReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    // A view of a whole record as the receive queue hands it out (short or long form, with
    // its terminator). The view ends at the record's terminator or at `size`, whichever is first.
    static CRecordReader Record(const uint8_t* record, size_t size);

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool Truncated() const { return m_truncated; }

    // Record-level views (meaningful on a reader made by Record).
    bool IsLongForm() const { return U8(0) == 0xFF && U8(1) == 0xFF; }
    bool IsEmptyRecord() const { return U8(0) == 0 && !IsLongForm(); }
    uint8_t Type() const { return IsLongForm() ? U8(4) : U8(1); }
    // The payload: from byte 2 of a short record, byte 5 of a long one, up to the terminator.
    CRecordReader Payload() const;
    // A view starting at `offset` (empty past the end).
    CRecordReader From(size_t offset) const;

    // Reads at a fixed offset from the start of the view.
    uint8_t U8(size_t offset) const { return Byte(offset); }
    int8_t I8(size_t offset) const { return static_cast<int8_t>(Byte(offset)); }
    uint16_t U16(size_t offset) const;
    int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(size_t offset) const;
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    // The text at `offset`, up to its NUL or the end of the view (empty past the end).
    std::string_view Text(size_t offset) const;
    // Copies the text at `offset` into dst (dstSize bytes, always NUL-terminated when dstSize
    // is above 0), cut silently to dstSize - 1 bytes. Returns the number of bytes copied.
    size_t CopyText(size_t offset, char* dst, size_t dstSize) const;
    template <size_t N>
    size_t CopyText(size_t offset, char (&dst)[N]) const { return CopyText(offset, dst, N); }
    // Copies n bytes from `offset`; bytes past the end of the view are written as 0.
    void CopyBytes(size_t offset, void* dst, size_t n) const;

    // Sequential reads from a cursor that starts at 0.
    size_t Pos() const { return m_pos; }
    void Seek(size_t offset) { m_pos = offset; }
    void Skip(size_t n) { m_pos += n; }
    size_t Remaining() const { return m_pos < m_size ? m_size - m_pos : 0; }
    uint8_t ReadU8() { return U8(Advance(1)); }
    int8_t ReadI8() { return I8(Advance(1)); }
    uint16_t ReadU16() { return U16(Advance(2)); }
    int16_t ReadI16() { return I16(Advance(2)); }
    uint32_t ReadU32() { return U32(Advance(4)); }
    int32_t ReadI32() { return I32(Advance(4)); }
    // Reads a text and moves past its NUL (or to the end of the view).
    std::string_view ReadText();
    size_t ReadText(char* dst, size_t dstSize);
    template <size_t N>
    size_t ReadText(char (&dst)[N]) { return ReadText(dst, N); }

private:
    uint8_t Byte(size_t offset) const {
        if (offset < m_size) return m_data[offset];
        m_truncated = true;
        return 0;
    }
    size_t Advance(size_t n) {
        const size_t at = m_pos;
        m_pos += n;
        return at;
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    mutable bool m_truncated = false;
};
