#pragma once
// A framed box from nine pieces: four corners, four edges and a centre tile. The inside is
// rounded up to whole centre tiles, and the size actually drawn is written back.
#include "client/ui/text_target.h"

class CPicture;
class WCanvas;

// One piece: the object drawn and the size it covers.
struct SliceTile {
    WObject* object = nullptr;
    int width = 0;
    int height = 0;
};

enum SlicePiece { kSliceTL, kSliceT, kSliceTR, kSliceL, kSliceC, kSliceR, kSliceBL, kSliceB, kSliceBR };

// tiles in the order top-left, top, top-right, left, centre, right, bottom-left, bottom,
// bottom-right. Nothing is drawn (and the sizes stay) when the centre tile has no size.
void DrawNineSlice(CTextTarget& target, int x, int y, int* width, int* height, const SliceTile tiles[9]);
void DrawNineSlice(WCanvas* canvas, int x, int y, int* width, int* height, const SliceTile tiles[9]);

// The same from nine pictures (each drawn through its sprite, sized by the picture).
void DrawNineSlice(CTextTarget& target, int x, int y, int* width, int* height, CPicture& topLeft, CPicture& top,
                   CPicture& topRight, CPicture& left, CPicture& centre, CPicture& right, CPicture& bottomLeft,
                   CPicture& bottom, CPicture& bottomRight);
void DrawNineSlice(WCanvas* canvas, int x, int y, int* width, int* height, CPicture& topLeft, CPicture& top,
                   CPicture& topRight, CPicture& left, CPicture& centre, CPicture& right, CPicture& bottomLeft,
                   CPicture& bottom, CPicture& bottomRight);
