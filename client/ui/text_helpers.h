#pragma once
// Small helpers around numbers shown to the player and map areas.

// Writes `value` in decimal into `out` with `separator` between groups of `group` digits
// (12345 with 3 and ',' gives "12,345") and returns out; null when out is null. The result is
// cut to outSize - 1 bytes; a group of 0 or less writes the digits without separators.
const char* FormatThousands(int value, char* out, unsigned outSize, int group, char separator);

// Whether (px, py) lies in the rectangle with corners (x1, y1) and (x2, y2) (mode 0, edges
// included) or in the diamond whose corners are the middles of its sides (mode 1); false for
// any other mode.
bool PointInShape(int px, int py, int mode, int x1, int y1, int x2, int y2);
