#include "client/ui/text_helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

const char* FormatThousands(int value, char* out, unsigned outSize, int group, char separator) {
    if (!out) return nullptr;
    if (outSize == 0) return out;
    std::memset(out, 0, outSize);
    // The magnitude as unsigned, so that the most negative int has one too.
    const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    char digits[100] = {};
    std::snprintf(digits, sizeof digits, "%u", magnitude);
    const int n = int(std::strlen(digits));
    const unsigned last = outSize - 1;  // room for the NUL
    unsigned pos = 0;
    auto put = [&](char c) {
        if (pos < last) out[pos++] = c;
    };
    if (value < 0) put('-');
    if (group <= 0) {
        for (int i = 0; i < n; ++i) put(digits[i]);
        return out;
    }
    int first = n % group;
    if (first == 0) first = n < group ? n : group;
    int i = 0;
    for (; i < first; ++i) put(digits[i]);
    while (i < n) {
        put(separator);
        for (int k = 0; k < group && i < n; ++k) put(digits[i++]);
    }
    return out;
}

bool PointInShape(int px, int py, int mode, int x1, int y1, int x2, int y2) {
    // 64-bit throughout: a rectangle read from a file may span the whole int range.
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (px < left || px > right || py < top || py > bottom) return false;
    if (mode == 0) return true;
    if (mode != 1) return false;

    // The diamond is walked from its left (or top) corner towards the centre, widening the
    // covered span by one row (column) whenever the slope's error term passes a whole step:
    // after k of the hw columns the span has widened floor((k * hh - 1) / hw) rows, so the
    // row m away from the centre is first reached in column k = ceil((m * hw + 1) / hh).
    // Computing that column at once keeps a wide diamond as cheap as a small one.
    const int64_t cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    const int64_t hw = cx - left + 1, hh = cy - top + 1;
    if (px == cx || py == cy) return true;
    // m never exceeds the shorter half (hh here), so m * hw stays within 62 bits.
    const auto reached = [](int64_t m, int64_t longHalf, int64_t shortHalf) { return (m * longHalf + shortHalf) / shortHalf; };
    if (hw >= hh) {
        const int64_t k = reached(py > cy ? py - cy : cy - py, hw, hh);
        if (k > hw) return false;
        const int64_t c = left + k - 1;
        return c <= px && px <= 2 * cx - c;
    }
    const int64_t k = reached(px > cx ? px - cx : cx - px, hh, hw);
    if (k > hh) return false;
    const int64_t r = top + k - 1;
    return r <= py && py <= 2 * cy - r;
}
