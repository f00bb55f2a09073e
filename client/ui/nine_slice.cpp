/*
 * Builds a framed box by rounding the asked size up to whole centre tiles, writing that size back
 * through the pointers and placing corners, edges and centre to fit it. The other overloads are
 * adapters: a canvas is wrapped in a text target, nine pictures become tiles, and all of them end
 * in the first function. Width and height are therefore both input and output, and a caller's
 * later layout has to use the changed values.
 */
#include "client/ui/nine_slice.h"

#include "client/ui/picture.h"

void DrawNineSlice(CTextTarget& t, int x, int y, int* width, int* height, const SliceTile tiles[9]) {
    if (!width || !height || !tiles) return;
    const SliceTile& c = tiles[kSliceC];
    const SliceTile& l = tiles[kSliceL];
    const SliceTile& r = tiles[kSliceR];
    const SliceTile& top = tiles[kSliceT];
    const SliceTile& b = tiles[kSliceB];
    // A centre without size would divide by zero and tile forever.
    if (c.width <= 0 || c.height <= 0) return;
    // Rounds up to whole tiles. With a width of 101, sides of 10 and a centre of 16, (16 + 101 -
    // 20 - 1) / 16 gives 6 tiles, so 116 pixels are covered; a width of 100 gives exactly 5 tiles
    // and stays 100.
    int n = (c.width + *width - l.width - r.width - 1) / c.width;
    int m = (c.height + *height - top.height - b.height - 1) / c.height;
    // A box asked smaller than its own edges can make the count negative; it then has no inside
    // and the frame pieces meet.
    if (n < 0) n = 0;
    if (m < 0) m = 0;
    *width = l.width + n * c.width + r.width;
    *height = top.height + m * c.height + b.height;

    const int rightX = x + l.width + n * c.width;
    const int bottomY = y + top.height + m * c.height;
    auto draw = [&](const SliceTile& tile, int px, int py) {
        if (tile.object) t.DrawObject(*tile.object, px, py, kDrawOpaque);
    };
    // The two left corners stand one pixel right of the left edge pieces.
    draw(tiles[kSliceTL], x + 1, y);
    draw(tiles[kSliceTR], rightX, y);
    draw(tiles[kSliceBL], x + 1, bottomY);
    draw(tiles[kSliceBR], rightX, bottomY);
    for (int k = 0; k < n; ++k) {
        draw(top, x + l.width + k * c.width, y);
        draw(b, x + l.width + k * c.width, bottomY);
    }
    for (int k = 0; k < m; ++k) {
        draw(l, x, y + top.height + k * c.height);
        draw(r, rightX, y + top.height + k * c.height);
    }
    for (int row = 0; row < m; ++row)
        for (int col = 0; col < n; ++col) draw(c, x + l.width + col * c.width, y + top.height + row * c.height);
}

void DrawNineSlice(WCanvas* canvas, int x, int y, int* width, int* height, const SliceTile tiles[9]) {
    CEngineTextTarget target(canvas);
    DrawNineSlice(target, x, y, width, height, tiles);
}

void DrawNineSlice(CTextTarget& target, int x, int y, int* width, int* height, CPicture& topLeft, CPicture& top,
                   CPicture& topRight, CPicture& left, CPicture& centre, CPicture& right, CPicture& bottomLeft,
                   CPicture& bottom, CPicture& bottomRight) {
    CPicture* pictures[9] = {&topLeft, &top, &topRight, &left, &centre, &right, &bottomLeft, &bottom, &bottomRight};
    SliceTile tiles[9];
    // The size comes from the picture's fields, not from its sprite, and the order of the array
    // must match SlicePiece.
    for (int k = 0; k < 9; ++k) tiles[k] = {&pictures[k]->m_sprite, pictures[k]->m_width, pictures[k]->m_height};
    DrawNineSlice(target, x, y, width, height, tiles);
}

void DrawNineSlice(WCanvas* canvas, int x, int y, int* width, int* height, CPicture& topLeft, CPicture& top,
                   CPicture& topRight, CPicture& left, CPicture& centre, CPicture& right, CPicture& bottomLeft,
                   CPicture& bottom, CPicture& bottomRight) {
    CEngineTextTarget target(canvas);
    DrawNineSlice(target, x, y, width, height, topLeft, top, topRight, left, centre, right, bottomLeft, bottom,
                  bottomRight);
}
