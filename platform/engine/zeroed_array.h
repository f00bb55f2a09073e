#pragma once
// A fixed-size array whose elements start as zero bytes. Its memory comes zeroed (see
// AllocateZeroedBlock), so a large canvas costs nothing until it is drawn on: the system hands
// out zero pages lazily, and a screen that makes big canvases it may never fill does not pay
// for writing them.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// `bytes` zeroed bytes aligned to 16 (large blocks to 64); null when the memory cannot be had.
// Large blocks are mapped pages of their own that end at an inaccessible page, so a run past
// the end faults at once; small ones come from calloc.
void* AllocateZeroedBlock(size_t bytes);
// Gives back a block of AllocateZeroedBlock with the same size; null is ignored.
void FreeZeroedBlock(void* block, size_t bytes);
// Makes every byte of such a block zero again; a large block's whole pages go back to the system
// until they are written again (reading them costs nothing).
void ZeroBlockAgain(void* block, size_t bytes);

template <typename T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T>, "zero bytes must be a valid value");

public:
    ZeroedArray() = default;
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;
    ZeroedArray(ZeroedArray&& other) noexcept { Swap(other); }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept {
        ZeroedArray(std::move(other)).Swap(*this);
        return *this;
    }
    ~ZeroedArray() { Reset(); }

    // Replaces the contents with `count` zeroed elements; false (and empty) when the memory
    // cannot be had.
    bool Allocate(size_t count) {
        Reset();
        if (count == 0) return true;
        if (count > SIZE_MAX / sizeof(T)) return false;
        m_data = static_cast<T*>(AllocateZeroedBlock(count * sizeof(T)));
        if (!m_data) return false;
        m_size = count;
        return true;
    }
    // Every element zero again, its memory given back where whole pages allow (see ZeroBlockAgain).
    void ZeroAgain() { ZeroBlockAgain(m_data, m_size * sizeof(T)); }
    void Reset() {
        FreeZeroedBlock(m_data, m_size * sizeof(T));
        m_data = nullptr;
        m_size = 0;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }

private:
    void Swap(ZeroedArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

    T* m_data = nullptr;
    size_t m_size = 0;
};
