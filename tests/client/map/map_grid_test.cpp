#include <gtest/gtest.h>

#include <memory>

#include "client/map/map_grid.h"

namespace {

// The grid is large (it is embedded in the game screen); tests keep it on the heap.
std::unique_ptr<CMapGrid> NewGrid() { return std::make_unique<CMapGrid>(); }

TEST(MapGridSize, CellGridFollowsTheTileGridAndIsClamped) {
    auto g = NewGrid();
    EXPECT_EQ(g->m_cellWidth, 700);
    EXPECT_EQ(g->m_cellHeight, 501);   // only before the first map size is set
    struct Case { int w, h, expW, expH, cellW, cellH; };
    const Case cases[] = {
        {700, 500, 700, 500, 700, 500},
        {40, 600, 50, 500, 367, 276},
        {100, 100, 100, 100, 134, 101},
        {-3, 0, 50, 50, 67, 51},
    };
    for (const Case& c : cases) {
        g->SetSize(c.w, c.h);
        EXPECT_EQ(g->m_width, c.expW) << c.w;
        EXPECT_EQ(g->m_height, c.expH) << c.h;
        EXPECT_EQ(g->m_cellWidth, c.cellW) << c.w << "x" << c.h;
        EXPECT_EQ(g->m_cellHeight, c.cellH) << c.w << "x" << c.h;
    }
}

TEST(MapGridAccess, OutOfRangeCoordinatesLandOnTheEdge) {
    auto g = NewGrid();
    g->SetSize(100, 100);   // cell grid 134 x 101
    g->SetBlock(0, 100, 2);
    EXPECT_EQ(g->GetBlock(-5, 9999), 2);
    g->SetBlock(500, -1, 7);   // kind & 3, on cell (133, 0)
    EXPECT_EQ(g->GetBlock(133, 0), 3);
    g->SetArea(-1, -1, 9);
    EXPECT_EQ(g->GetArea(0, 0), 9);
    g->SetTile(1000, 1000, 0x12345678);
    EXPECT_EQ(g->GetTile(99, 99), 0x12345678);
    g->ClearBlock(133, 0);
    EXPECT_EQ(g->GetBlock(133, 0), 0);
}

// A new grid shows plain tile 1 everywhere with varied variants 0..12; a word written over it
// (zero too) reads back as written.
TEST(MapGridWords, NewGroundIsPlainTileOneInVariants) {
    auto g = NewGrid();
    bool seen[13] = {};
    for (int x = 0; x < 700; x += 7)
        for (int y = 0; y < 500; y += 5) {
            const int32_t w = g->GetTile(x, y);
            ASSERT_EQ(w & ~(63 << 10), 0) << x << "," << y;
            ASSERT_LT(w >> 10, 13);
            seen[w >> 10] = true;
        }
    for (bool s : seen) EXPECT_TRUE(s);
    g->SetTile(699, 499, 0);
    EXPECT_EQ(g->GetTile(699, 499), 0);
    g->SetTile(0, 0, -1);
    EXPECT_EQ(g->GetTile(0, 0), -1);
}

TEST(MapGridWords, TileAndObjectSettersKeepTheUpperBits) {
    auto g = NewGrid();
    g->SetTile(3, 4, int32_t(0xABCD0000));
    g->SetPlainTile(3, 4, 40, 70);   // tile number clamped to 32, set & 63 = 6
    EXPECT_EQ(uint32_t(g->GetTile(3, 4)), 0xABCD0000u | 6u << 10 | 31u << 5 | 31u);
    g->SetTileParts(3, 4, 2, 5, 60);   // set outside 0..59 becomes 0
    EXPECT_EQ(uint32_t(g->GetTile(3, 4)), 0xABCD0000u | 4u << 5 | 1u);

    // Group 1..255 (bits 0-5 in bits 4-9, bits 6 and 7 in bits 3 and 2) and image 1..63 (bits
    // 10-15); a group of 64 or more keeps its high bits and image 64 no longer erases the object.
    struct ObjectCase {
        int group, image, expGroup, expImage;
    };
    const ObjectCase objectCases[] = {{200, 65, 200, 63}, {64, 64, 64, 63}, {0, 0, 1, 1}, {300, 5, 255, 5}, {255, 63, 255, 63}};
    for (const ObjectCase& c : objectCases) {
        g->SetObject(5, 6, int32_t(0x7000000F));
        g->SetObjectImage(5, 6, c.group, c.image);
        const int32_t w = g->GetObject(5, 6);
        EXPECT_EQ(uint32_t(w) & 0xFFFF0003u, 0x70000003u) << c.group;
        EXPECT_EQ(CMapGrid::ObjectGroup(w), c.expGroup) << c.group;
        EXPECT_EQ(CMapGrid::ObjectImage(w), c.expImage) << c.image;
    }
    g->ClearObject(5, 6);
    EXPECT_EQ(uint32_t(g->GetObject(5, 6)), 0x70000000u);
    // Group bits 6 and 7 live in bits 3 and 2.
    EXPECT_EQ(CMapGrid::ObjectGroup(1 << 3 | 1 << 2 | 5 << 4), 64 + 128 + 5);
}

TEST(MapGridConversion, CellToTileRoundsTowardMinusInfinity) {
    auto g = NewGrid();
    g->SetSize(100, 100);
    int tx = 0, ty = 0;
    g->CellToTile(0, 0, &tx, &ty);
    EXPECT_EQ(tx, 50);
    EXPECT_EQ(ty, -50);
    g->CellToTile(1, 51, &tx, &ty);   // (48 + 3200 - 3264) / 64 = -16/64 -> -1
    EXPECT_EQ(tx, -1);
    EXPECT_EQ(ty, 1);
}

TEST(MapGridCells, OccupantListsHoldEachCharacterOnceAndMainIsSeparate) {
    auto g = NewGrid();
    g->SetSize(100, 100);
    CCharacter a, b;
    a.id = 1;
    b.id = 2;
    g->AddToCell(10, 10, &a, 1);
    g->AddToCell(10, 10, &b, 1);
    g->AddToCell(10, 10, &a, 1);   // already listed: no second node
    const MapSlot& slot = g->CellSlot(10, 10);
    ASSERT_NE(slot.occupants, nullptr);
    EXPECT_EQ(slot.occupants->character, &a);
    ASSERT_NE(slot.occupants->next, nullptr);
    EXPECT_EQ(slot.occupants->next->character, &b);
    EXPECT_EQ(slot.occupants->next->next, nullptr);
    EXPECT_EQ(a.cur_x, 10);
    EXPECT_EQ(a.x, 0);   // listing writes only the listed cell, never the character's own cell

    // A character that is main and listed: removal clears main only.
    g->AddToCell(10, 10, &a, 2);
    g->RemoveFromCell(10, 10, &a);
    EXPECT_EQ(slot.main, nullptr);
    EXPECT_EQ(slot.occupants->character, &a);
    g->RemoveFromCell(10, 10, &a);
    EXPECT_EQ(slot.occupants->character, &b);
    g->RemoveFromCell(10, 10, &a);   // not listed: nothing changes
    EXPECT_EQ(slot.occupants->character, &b);

    // Outside the grid: ignored, the listed cell stays.
    g->AddToCell(-1, 3, &b, 1);
    g->AddToCell(134, 3, &b, 1);
    EXPECT_EQ(b.cur_x, 10);
}

TEST(MapGridTiles, MoveToTileKeepsOneDrawEntryAndStoresTilesOutsideStorage) {
    auto g = NewGrid();
    g->SetSize(100, 100);
    CCharacter a;
    a.id = 7;
    g->MoveToTile(60, 40, &a);   // tile (55, 35)
    EXPECT_EQ(a.cur_x2, 55);
    EXPECT_EQ(a.cur_y2, 35);
    ASSERT_NE(g->TileSlot(55, 35).occupants, nullptr);
    g->MoveToTile(60, 40, &a);
    EXPECT_EQ(g->TileSlot(55, 35).occupants->next, nullptr);

    // Cell (0, 0) lies on tile (50, -50): off every list, but the tile is still stored.
    g->MoveToTile(0, 0, &a);
    EXPECT_EQ(g->TileSlot(55, 35).occupants, nullptr);
    EXPECT_EQ(a.cur_x2, 50);
    EXPECT_EQ(a.cur_y2, -50);

    g->MoveToTile(60, 40, &a, 2);
    EXPECT_EQ(g->TileSlot(55, 35).main, &a);
    g->RemoveFromTile(55, 35, &a);
    EXPECT_EQ(g->TileSlot(55, 35).main, nullptr);
    g->RemoveFromTile(-1, 900, &a);   // outside the storage: ignored
}

// The scene's tile walk skips a tile the grid says holds nothing: the answer must follow every
// draw-list and object change, or a figure or object would vanish from the scene.
TEST(MapGridTiles, TileHoldsAnythingFollowsDrawListsAndObjects) {
    auto g = NewGrid();
    g->SetSize(100, 100);
    CCharacter a, b;
    EXPECT_FALSE(g->TileHoldsAnything(55, 35));
    g->MoveToTile(60, 40, &a);   // tile (55, 35)
    g->MoveToTile(60, 40, &b, 2);
    EXPECT_TRUE(g->TileHoldsAnything(55, 35));
    g->RemoveFromTile(55, 35, &b);   // the listed one is still there
    EXPECT_TRUE(g->TileHoldsAnything(55, 35));
    g->MoveToTile(0, 0, &a);   // moved off to a tile outside the storage
    EXPECT_FALSE(g->TileHoldsAnything(55, 35));
    g->AppendToTile(699, 500, &a);   // the storage's last tile, outside the 100 x 100 map
    EXPECT_TRUE(g->TileHoldsAnything(699, 500));
    g->RemoveFromTile(699, 500, &a);
    EXPECT_FALSE(g->TileHoldsAnything(699, 500));

    // Only a word with both a group and an image counts as an object.
    struct WordCase {
        int32_t word;
        bool holds;
    };
    const WordCase words[] = {{0x0410, true}, {0x0010, false}, {0x0400, false}, {0x0008 | 0x0400, true}, {0x7FFF0003, false}};
    for (const WordCase& w : words) {
        g->SetObject(5, 6, w.word);
        EXPECT_EQ(g->TileHoldsAnything(5, 6), w.holds) << std::hex << w.word;
    }
    g->SetObjectImage(5, 6, 3, 4);
    EXPECT_TRUE(g->TileHoldsAnything(5, 6));
    g->ClearObject(5, 6);
    EXPECT_FALSE(g->TileHoldsAnything(5, 6));
    g->SetObject(-5, 300, 0x0410);   // clamped onto the map's edge tile (0, 99)
    EXPECT_TRUE(g->TileHoldsAnything(0, 99));
    EXPECT_FALSE(g->TileHoldsAnything(-1, 0));
    EXPECT_FALSE(g->TileHoldsAnything(700, 0));
}

}  // namespace
