#include "client/ui/text_helpers.h"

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
    const int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    const int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (px < left || px > right || py < top || py > bottom) return false;
    if (mode == 0) return true;
    if (mode != 1) return false;

    // The diamond is walked from its left (or top) corner towards the centre, widening the
    // covered span by one row (column) whenever the slope's error term passes a whole step.
    const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    const int hw = cx - left + 1, hh = cy - top + 1;
    if (px == cx || py == cy) return true;
    int a = 0;
    if (hw >= hh) {
        int up = cy, down = cy;
        for (int c = left; c <= cx; ++c) {
            a += hh;
            if (a > hw) {
                a -= hw;
                ++down;
                --up;
                if (up == py || down == py) return c <= px && px <= 2 * cx - c;
            }
        }
        return false;
    }
    int lo = cx, hi = cx;
    for (int r = top; r <= cy; ++r) {
        a += hw;
        if (a > hh) {
            a -= hh;
            ++hi;
            --lo;
            if (lo == px || hi == px) return r <= py && py <= 2 * cy - r;
        }
    }
    return false;
}
