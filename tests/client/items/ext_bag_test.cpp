// The extension bag windows: layout by size, the kept position, the selection that follows the
// mouse, and their share of the cell actions.
#include <gtest/gtest.h>

#include "client/items/item_carry.h"
#include "platform/engine/canvas.h"
#include "tests/client/items/items_fixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(ItemsTest, ExtensionBagOpensLeftOfTheBagAndComesBackWhereItWasLeft) {
    CItemWnd& w = Window();
    w.SetBagSizes(24 + 6 * 100 + 12 * 10000 + 3 * 1000000);
    w.OnLButtonDown(0, At(w, 34 + 100 + 20, 240 + 10));   // tab 2
    CItemExtBagWnd* ext = g_winGame->m_itemExtBagWnds[1];
    ASSERT_NE(ext, nullptr);
    EXPECT_TRUE(ext->IsOpen());
    EXPECT_EQ(ext->m_bag, 2);
    EXPECT_EQ(ext->m_columns, 4);
    EXPECT_EQ(ext->Rows(), 3);
    EXPECT_EQ(ext->m_width, 168);   // back2.tcb
    EXPECT_EQ(ext->m_x, w.m_x - 168);
    EXPECT_EQ(ext->m_y, 200);
    // Moved and closed by its tab, it reopens where it was.
    ext->SetX(40);
    ext->SetY(60);
    w.OnLButtonDown(0, At(w, 34 + 100 + 20, 240 + 10));
    EXPECT_FALSE(ext->IsOpen());
    w.OnLButtonDown(0, At(w, 34 + 100 + 20, 240 + 10));
    EXPECT_TRUE(ext->IsOpen());
    EXPECT_EQ(ext->m_x, 40);
    EXPECT_EQ(ext->m_y, 60);
    // The bag window's reset forgets the kept places.
    w.Reset(0);
    EXPECT_EQ(w.m_extBagX[1], 0);

    // Bag 3 with the size value 3: 24 cells, each drawn with the forbidden mark; with the size
    // value 24 the same cells without it. The mark (40 x 40 with a white frame) lies at the
    // cell's corner less 4; its right edge halfway down is the one point of it that neither a
    // mark drawn before it nor the cells' items cover. Elsewhere the window shows its back.
    for (int size : {3, 24}) {
        w.SetBagSizes(24 + size * 1000000);
        w.ToggleExtBag(3);
        CItemExtBagWnd* third = g_winGame->m_itemExtBagWnds[2];
        ASSERT_NE(third, nullptr);
        ASSERT_TRUE(third->IsOpen()) << size;
        EXPECT_EQ(third->BagCells(), 24);
        EXPECT_EQ(third->m_columns, 6);
        WCanvas canvas(800, 600);
        canvas.Clear(0);
        third->Draw(canvas);
        const WPixel back = canvas.GetPixel(third->m_x + 5, third->m_y + 30);
        for (int cell = 0; cell < 24; ++cell) {
            const int x = third->m_x + 15 + 38 * (cell % 6) - 4 + 39, y = third->m_y + 44 + 38 * (cell / 6) - 4 + 20;
            EXPECT_EQ(canvas.GetPixel(x, y) != back, size == 3) << "size " << size << ", cell " << cell;
        }
        third->Show(false);
    }
}

TEST_F(ItemsTest, ExtensionBagSelectionFollowsTheMouseAndItsCellsAct) {
    CItemWnd& w = Window();
    w.SetBagSizes(24 + 12 * 100);
    GiveItem(24 + 5, 0x5, 1200, 4, 5, "Gem");
    w.ToggleExtBag(1);
    CItemExtBagWnd& ext = *g_winGame->m_itemExtBagWnds[0];
    const LPARAM cell5 = At(ext, 15 + 38 * 1 + 19, 44 + 38 * 1 + 19);   // column 1, row 1 of 4 columns
    ext.OnMouseMove(0, cell5);
    EXPECT_EQ(ext.m_selectedCell, 5);
    EXPECT_EQ(ext.m_hoveredSlot, 29);
    EXPECT_EQ(TakeSent(), (Lines{"desc 5#\r\n"}));
    // Picked up here and dropped on bag 0: a move to bag 1 (0-based 0 + 1).
    ext.OnLButtonDown(0, cell5);
    EXPECT_EQ(Bag().m_windowSlot1, 29);
    w.OnLButtonDown(0, AtCell(w, 2));
    EXPECT_EQ(TakeSent(), (Lines{"move 5# to 1\r\n"}));
    // Back on its own cell: nothing.
    ASSERT_TRUE(StartItemCarry(29));
    ext.OnLButtonDown(0, cell5);
    EXPECT_TRUE(TakeSent().empty());
    // Within the bag: target slot + 1.
    ASSERT_TRUE(StartItemCarry(29));
    ext.OnLButtonDown(0, At(ext, 15 + 19, 44 + 19));
    EXPECT_EQ(TakeSent(), (Lines{"move 5# 25\r\n"}));
    // Kind 31 is a plain use in an extension bag.
    GiveItem(24, 0x6, 1201, 1, 31, "Scroll");
    ext.OnRButtonDown(0, At(ext, 15 + 19, 44 + 19));
    EXPECT_EQ(TakeSent(), (Lines{"use 6#\r\n"}));
    // Outside the grid: closes.
    ext.OnRButtonDown(0, At(ext, 2, 2));
    EXPECT_FALSE(ext.IsOpen());
}

TEST_F(ItemsTest, KindThirtyOneInTheBagWindowTargetsTheGround) {
    CItemWnd& w = Window();
    w.SetBagSizes(24);
    GiveItem(3, 0xa1, 1300, 1, 31, "Flare");
    g_hero->m_mapId = 80;
    w.OnRButtonDown(0, AtCell(w, 3));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Cursor().m_mode, 14);
    EXPECT_STREQ(Cursor().m_label, "# use a1# for 80");
    EXPECT_EQ(Cursor().m_targetKind, 1);
}

}  // namespace
