#pragma once
// The floor the ground passes are measured against: a painter's blit of 64 x 32 lozenges laid out
// as the ground canvas lays them out (rows 16 pixels apart, every other row half a lozenge to the
// right), back to front, each row of a lozenge one plain copy from a ready lozenge. Later
// lozenges simply overwrite earlier ones; nothing is looked up or tested.
#include <cstring>

#include "platform/engine/canvas.h"

namespace plain_lozenges {

// Rows -3 .. rows + 2 and columns -3 .. columns + 2 with their top-left corners at
// (ox + (row % 2 + 2 * column) * 32 - 32, oy + 16 * row), clipped to the canvas.
inline void Paint(WCanvas& to, const WPixel* lozenge, int ox, int oy, int columns, int rows) {
    const int w = to.GetW(), h = to.GetH();
    for (int r = rows + 2; r >= -3; --r)
        for (int c = columns + 2; c >= -3; --c) {
            const int x0 = ox + (r % 2 + 2 * c) * 32 - 32, y0 = oy + 16 * r;
            for (int row = 0; row < 32; ++row) {
                const int y = y0 + row;
                if (y < 0 || y >= h) continue;
                const int d = row < 16 ? row : 31 - row;
                int left = x0 + 30 - 2 * d, right = left + 4 * (d + 1);
                const int skip = left < 0 ? -left : 0;
                left += skip;
                if (right > w) right = w;
                if (left >= right) continue;
                std::memcpy(to.Row(y) + left, &lozenge[row * 64 + 30 - 2 * d + skip], size_t(right - left) * sizeof(WPixel));
            }
        }
}

}  // namespace plain_lozenges
