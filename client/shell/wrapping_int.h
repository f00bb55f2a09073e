#pragma once
// 32-bit arithmetic on values the server sends, wrapping as the server's own 32-bit sums do.
// Signed overflow is undefined behaviour; unsigned arithmetic wraps by definition, and the
// conversion back to a signed 32-bit value is modular.

#include <cstdint>

constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t WrappingMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
