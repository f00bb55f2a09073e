#pragma once
// A byte ring of variable-length elements shared by one producer thread and one consumer
// thread. Each element is stored as an unsigned 16-bit little-endian count (the element's
// length + 2) followed by its bytes; elements lie back to back and wrap byte by byte at the
// ring's end, so a count may straddle the end. Read index == write index means empty, so one
// byte always stays free. A push that does not fit drops the oldest elements: a full ring
// loses its oldest entries, never the newest; TryPush instead leaves a full ring as it is. One
// lock guards the indices, because dropping moves the consumer's read index from the
// producer's side.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

template <size_t Size>
class CRingQueue {
    static_assert(Size > 3 && Size <= 65536, "the element count is 16 bits");

public:
    static constexpr size_t kSize = Size;
    // The longest element: its count and bytes must leave one byte free.
    static constexpr size_t kMaxPush = Size - 3;

    // Appends n bytes as one element. Returns false, changing nothing, for an empty or
    // over-long element.
    bool Push(const uint8_t* data, size_t n) { return Push(data, n, nullptr, 0); }

    // Appends the concatenation of two byte runs as one element (a header and its body).
    bool Push(const uint8_t* head, size_t headLen, const uint8_t* body, size_t bodyLen) {
        const size_t n = headLen + bodyLen;
        if (n == 0 || n > kMaxPush || (headLen && !head) || (bodyLen && !body)) return false;
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t element = n + 2;
        while (kSize - UsedLocked() <= element) DropOldestLocked();
        const uint8_t count[2] = {static_cast<uint8_t>(element & 0xFF), static_cast<uint8_t>(element >> 8)};
        WriteLocked(count, 2);
        WriteLocked(head, headLen);
        WriteLocked(body, bodyLen);
        return true;
    }

    // Appends n bytes as one element only when they fit beside what the ring holds: a full ring
    // keeps its elements and answers false, as it does for an empty or over-long element.
    bool TryPush(const uint8_t* data, size_t n) {
        if (n == 0 || n > kMaxPush || !data) return false;
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t element = n + 2;
        if (kSize - UsedLocked() <= element) return false;
        const uint8_t count[2] = {static_cast<uint8_t>(element & 0xFF), static_cast<uint8_t>(element >> 8)};
        WriteLocked(count, 2);
        WriteLocked(data, n);
        return true;
    }

    // Takes the oldest element out. Copies at most `capacity` bytes of it (the rest of an
    // element longer than the buffer is cut) and returns how many were copied; 0 when empty.
    size_t Pop(uint8_t* out, size_t capacity) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_read == m_write) return 0;
        const size_t element = PeekCountLocked();
        if (element < 3 || element > UsedLocked()) {
            // Only a bug could get here; forget everything rather than read garbage.
            m_read = m_write;
            return 0;
        }
        const size_t n = element - 2;
        const size_t copy = n < capacity ? n : capacity;
        ReadLocked((m_read + 2) % kSize, out, copy);
        m_read = (m_read + element) % kSize;
        return copy;
    }

    bool Has() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_read != m_write;
    }

    // Empties the ring with every index back to 0.
    void Clear() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_read = m_write = 0;
    }

    // Empties the ring where it stands: the read index moves to the write index.
    void Drain() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_read = m_write;
    }

    // Empties the ring with both indices at `index` (tests use it to make elements wrap).
    void ResetAt(size_t index) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_read = m_write = index % kSize;
    }

    size_t Used() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return UsedLocked();
    }
    // The bytes a push may still take, counts included.
    size_t Free() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return kSize - 1 - UsedLocked();
    }
    size_t ReadIndex() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_read;
    }
    size_t WriteIndex() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_write;
    }
    // How many elements were dropped to make room since construction.
    uint64_t Dropped() const { return m_dropped.load(); }

private:
    size_t UsedLocked() const { return (m_write + kSize - m_read) % kSize; }

    size_t PeekCountLocked() const {
        return static_cast<size_t>(m_bytes[m_read]) | static_cast<size_t>(m_bytes[(m_read + 1) % kSize]) << 8;
    }

    void DropOldestLocked() {
        const size_t element = PeekCountLocked();
        if (element < 2 || element > UsedLocked()) {
            m_read = m_write;
        } else {
            m_read = (m_read + element) % kSize;
        }
        m_dropped.fetch_add(1);
    }

    void WriteLocked(const uint8_t* src, size_t n) {
        if (n == 0) return;
        const size_t first = n < kSize - m_write ? n : kSize - m_write;
        std::memcpy(m_bytes + m_write, src, first);
        if (n > first) std::memcpy(m_bytes, src + first, n - first);
        m_write = (m_write + n) % kSize;
    }

    void ReadLocked(size_t from, uint8_t* dst, size_t n) const {
        if (n == 0) return;
        const size_t first = n < kSize - from ? n : kSize - from;
        std::memcpy(dst, m_bytes + from, first);
        if (n > first) std::memcpy(dst + first, m_bytes, n - first);
    }

    mutable std::mutex m_lock;
    uint8_t m_bytes[Size] = {};
    size_t m_read = 0;
    size_t m_write = 0;
    std::atomic<uint64_t> m_dropped{0};
};
