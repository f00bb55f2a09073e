#pragma once
// Cells and screen points that server records give. The scene's own records carry a cell in 16
// bits, so a number outside that range is no place on any map or screen; a record that gives one
// is refused where it is taken. Within that range the arithmetic that turns cells into pixels
// (48 x 32 pixels a cell, less the hero's cell) stays far from int's limits.
#include <cstdint>

constexpr int64_t kRecordCellMin = INT16_MIN, kRecordCellMax = INT16_MAX;

constexpr bool RecordCellFits(int64_t x, int64_t y) {
    return x >= kRecordCellMin && x <= kRecordCellMax && y >= kRecordCellMin && y <= kRecordCellMax;
}
