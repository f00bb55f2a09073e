/*
 * Checks how a frame is put together from four corners, four edges and a centre, with edges and
 * centre repeated to fill the requested size. Width and height go in as wishes and come back as
 * the size really drawn, which depends on the centre tile. Pieces are told apart by the object
 * address that RecordingTarget stores as text.
 */
#include "client/ui/nine_slice.h"

#include <gtest/gtest.h>

#include "client/ui/picture.h"
#include "platform/engine/shapes.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

TEST(NineSlice, InsideRoundsUpToWholeCentreTiles) {
    WBox pieces[9];
    SliceTile tiles[9];
    for (int k = 0; k < 9; ++k) tiles[k] = {&pieces[k], 4, 4};
    tiles[kSliceC] = {&pieces[kSliceC], 10, 10};
    tiles[kSliceT].width = tiles[kSliceB].width = 10;
    tiles[kSliceL].height = tiles[kSliceR].height = 10;
    RecordingTarget rec;
    int width = 35, height = 20;
    // The corners leave 35 - 8 = 27 across, which takes three tiles of 10, and 20 - 8 = 12 down,
    // which takes two.
    DrawNineSlice(rec, 100, 50, &width, &height, tiles);
    EXPECT_EQ(width, 38);   // 3 columns: 4 + 30 + 4
    EXPECT_EQ(height, 28);  // 2 rows: 4 + 20 + 4
    // 4 corners, 3 + 3 edges across, 2 + 2 down, 6 centres.
    ASSERT_EQ(rec.ops.size(), 4u + 6u + 4u + 6u);
    // Returns the first drawn copy of a piece, so for a repeated edge or centre the checks below
    // see its top left tile.
    auto at = [&](int piece) {
        for (const DrawOp& op : rec.ops)
            if (op.text == std::to_string(reinterpret_cast<uintptr_t>(&pieces[piece]))) return op;
        return DrawOp{};
    };
    EXPECT_EQ(at(kSliceTL).x, 101);  // one pixel right of the left edge
    EXPECT_EQ(at(kSliceTR).x, 100 + 4 + 30);
    EXPECT_EQ(at(kSliceBL).y, 50 + 4 + 20);
    EXPECT_EQ(at(kSliceL).x, 100);
    EXPECT_EQ(at(kSliceL).y, 54);
    EXPECT_EQ(at(kSliceC).x, 104);
    for (const DrawOp& op : rec.ops) EXPECT_EQ(op.mode, kDrawOpaque);
}

TEST(NineSlice, PicturesGiveTheirSizesAndSprites) {
    CPicture p[9];
    for (CPicture& pic : p) pic.m_width = pic.m_height = 4;
    p[kSliceC].m_width = p[kSliceC].m_height = 10;
    RecordingTarget rec;
    int width = 35, height = 18;
    DrawNineSlice(rec, 0, 0, &width, &height, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    EXPECT_EQ(width, 38);
    EXPECT_EQ(height, 18);  // one row: 4 + 10 + 4
    EXPECT_EQ(rec.ops.front().text, std::to_string(reinterpret_cast<uintptr_t>(&p[kSliceTL].m_sprite)));
    EXPECT_EQ(rec.ops.front().x, 1);
}

TEST(NineSlice, CentreWithoutSizeDrawsNothing) {
    SliceTile tiles[9];
    RecordingTarget rec;
    int width = 35, height = 20;
    DrawNineSlice(rec, 0, 0, &width, &height, tiles);
    EXPECT_TRUE(rec.ops.empty());
    // Without a centre size no tile count can be worked out, and the caller's size is left alone.
    EXPECT_EQ(width, 35);
}

}  // namespace
