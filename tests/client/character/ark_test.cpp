// The treasure box window over a generated game folder: the key, the opening animation, the
// roulette with its prize, the item updates held until the highlight stops, the prize
// descriptions and the locked-item hook.
#include <cstdio>

#include "client/character/ark_wnd.h"
#include "client/game/win_game.h"
#include "platform/engine/canvas.h"
#include "tests/client/character/person_fixture.h"

namespace {

using Lines = std::vector<std::string>;

using person_test::Bytes;

class ArkWindow : public person_test::PersonWindow {
protected:
    void SetUp() override {
        PersonWindow::SetUp();
        g_winGame->m_arkWnd = new CArkWnd(0, 0, 0, 0);
    }
    CArkWnd& Ark() { return *g_winGame->m_arkWnd; }
    void Data(const Bytes& payload) { Ark().OnServerData(CRecordReader(payload.b.data(), payload.b.size())); }
    // A box of kind 1..3 with item id 0x500, open and waiting for its key.
    void OpenBox(int kind) { Data(Bytes().U8(1).U8(kind).I32(0x500)); }
    void Prize(int key, int32_t itemId, int templateId) {
        Data(Bytes().U8(2).U8(key).I32(itemId).I16(templateId).I16(0).I16(7));
    }
    // A key or any item in bag slot 0, carried by the cursor.
    void Carry(int32_t id, int32_t templateId, const char* name = "Key") {
        CItemBag* bag = g_winGame->m_itemBag;
        bag->m_ids[0] = id;
        bag->m_templateIds[0] = templateId;
        bag->m_counts[0] = 1;
        std::snprintf(bag->m_names[0], CItemBag::kNameSize, "%s", name);
        ASSERT_TRUE(StartItemCarry(0));
    }
    void ClickBox() { Ark().OnLButtonDown(0, LPARAM((Ark().m_x + 64 + 100) | ((Ark().m_y + 89 + 100) << 16))); }
    // Draws frames until the roulette shows (a bounded number), as the game screen draws them.
    void OpenToRoulette() {
        for (int i = 0; i < 400 && Ark().m_stage != CArkWnd::kRoulette; ++i) {
            m_clock->Advance(100);
            g_winGame->Draw(m_canvas);
        }
        ASSERT_EQ(Ark().m_stage, CArkWnd::kRoulette);
    }
    // Item update record 43: item id into the slot of bag number 1.
    static void ItemUpdate(int32_t id) { Feed(43, Bytes().I32(id).U8(1).I32(500).I16(1).U8(1).U8(0).U8(0).U8(0).Str("Gem").b); }
    static int32_t FirstSlotId() { return g_winGame->m_itemBag->m_ids[g_winGame->m_itemBag->SlotOfNumber(1)]; }
    void MoveOverCell(int cell) {
        Ark().OnMouseMove(0, LPARAM((Ark().m_x + CArkWnd::kCellX[cell] + 10) | ((Ark().m_y + CArkWnd::kCellY[cell] + 10) << 16)));
    }

    WCanvas m_canvas{1000, 800};
};

TEST_F(ArkWindow, OnlyTheKeyOfTheBoxKindOpensIt) {
    OpenBox(2);  // bronze: key template 6703
    ASSERT_TRUE(Ark().IsOpen());
    EXPECT_EQ(Ark().m_x, 270);
    EXPECT_EQ(Ark().m_y, 95);
    TakeSent();
    ClickBox();  // nothing carried
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(Ark().m_waiting, 1);
    Carry(0x61, 6701);
    ClickBox();
    EXPECT_EQ(person_test::g_notices, Lines{LanguageLine(29)});
    EXPECT_EQ(Ark().m_waiting, 1);
    EXPECT_EQ(TakeSent(), Lines{});
    Carry(0x62, 6703);
    ClickBox();
    EXPECT_EQ(TakeSent(), Lines{"openbox 62# 500#\r\n"});
    EXPECT_EQ(Ark().m_waiting, 0);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
}

TEST_F(ArkWindow, TheBoxOpensFrameByFrameThenTheRouletteShowsCentred) {
    OpenBox(1);
    Carry(0x61, 6701);
    ClickBox();
    // The first frame follows at once, then one every 500 ms up to frame 5.
    Ark().Draw(m_canvas);
    EXPECT_EQ(Ark().m_boxFrame, 2);
    for (int frame = 3; frame <= 5; ++frame) {
        m_clock->Advance(400);
        Ark().Draw(m_canvas);
        EXPECT_EQ(Ark().m_boxFrame, frame - 1);
        m_clock->Advance(101);
        Ark().Draw(m_canvas);
        EXPECT_EQ(Ark().m_boxFrame, frame);
    }
    // The lights fade five steps a frame: light 0 into 1, then 1 into 2.
    EXPECT_EQ(Ark().m_fadeStep, 5);
    for (int i = 0; i < 51; ++i) Ark().Draw(m_canvas);
    EXPECT_EQ(Ark().m_lightIndex, 1);
    EXPECT_EQ(Ark().m_fadeStep, 0);
    OpenToRoulette();
    EXPECT_EQ(Ark().m_width, Ark().m_playBack.m_width);
    EXPECT_EQ(Ark().m_x, (800 - Ark().m_width) / 2);
    EXPECT_EQ(Ark().m_y, (600 - Ark().m_height) / 2);
    EXPECT_EQ(Ark().m_playButton->m_x, 58);
}

TEST_F(ArkWindow, TheHighlightSpeedsUpSlowsAndStopsOnThePrizeReleasingHeldItems) {
    OpenBox(1);
    Carry(0x61, 6701);
    ClickBox();
    OpenToRoulette();
    TakeSent();
    CArkWnd::OnPlayClick();  // no prize yet
    EXPECT_EQ(TakeSent(), Lines{});
    for (int k = 1; k <= 8; ++k) Prize(k, 0x700 + k, 500);
    CArkWnd::OnPlayClick();
    EXPECT_EQ(TakeSent(), Lines{"openbox\r\n"});
    Data(Bytes().U8(4));
    CArkWnd::OnPlayClick();  // rolling: nothing
    EXPECT_EQ(TakeSent(), Lines{});
    // Faster for four seconds, slower afterwards.
    int least = 1000;
    for (int i = 0; i < 40; ++i) {
        m_clock->Advance(100);
        Ark().Draw(m_canvas);
        least = std::min(least, Ark().m_stepInterval);
    }
    EXPECT_EQ(least, 0);
    m_clock->Advance(100);
    Ark().Draw(m_canvas);
    EXPECT_GT(Ark().m_stepInterval, 0);

    // The prize is cell 6 (key 6); item updates wait until the highlight stops there.
    const int current = Ark().m_currentCell;
    Data(Bytes().U8(5).U8(Ark().m_cells[(current + 3) % 8].key));
    EXPECT_EQ(Ark().m_resultCell, (current + 3) % 8 + 1);
    const int32_t before = FirstSlotId();
    ItemUpdate(0x901);
    ItemUpdate(0x902);
    EXPECT_EQ(Ark().m_held.Count(), 2);
    EXPECT_EQ(FirstSlotId(), before);
    for (int i = 0; i < 100 && !Ark().m_stopped; ++i) {
        m_clock->Advance(100);
        Ark().Draw(m_canvas);
    }
    ASSERT_TRUE(Ark().m_stopped);
    EXPECT_EQ(Ark().m_currentCell, (current + 3) % 8);
    EXPECT_EQ(FirstSlotId(), 0x902);  // both, in order
    EXPECT_EQ(Ark().m_held.Count(), 0);
    EXPECT_EQ(Ark().m_playButton->m_state, kButtonDisabled);
    ItemUpdate(0x903);  // no longer held
    EXPECT_EQ(FirstSlotId(), 0x903);
}

TEST_F(ArkWindow, ElevenHeldItemUpdatesAllReachTheBagInOrder) {
    OpenBox(1);
    Data(Bytes().U8(5).U8(1));
    ASSERT_TRUE(Ark().HoldsItemUpdates());
    for (int i = 0; i < 10; ++i) ItemUpdate(0x100 + i);
    EXPECT_EQ(Ark().m_held.Count(), 10);
    EXPECT_EQ(FirstSlotId(), 0);
    ItemUpdate(0x10A);
    EXPECT_EQ(Ark().m_held.Count(), 0);
    EXPECT_EQ(FirstSlotId(), 0x10A);
    ItemUpdate(0x10B);  // still pending: held again
    EXPECT_EQ(Ark().m_held.Count(), 1);
}

TEST_F(ArkWindow, ANinthPrizeReplacesACellInsteadOfSearchingForever) {
    OpenBox(1);
    for (int k = 1; k <= 9; ++k) Prize(k, 0x700 + k, 500);
    auto count = [&](int key) {
        int n = 0;
        for (const CArkWnd::Cell& c : Ark().m_cells) n += key < 0 ? c.key != 0 : c.key == key;
        return n;
    };
    EXPECT_EQ(count(-1), 8);
    EXPECT_EQ(count(9), 1);
    EXPECT_EQ(count(1) + count(2) + count(3) + count(4) + count(5) + count(6) + count(7) + count(8), 7);
    Prize(0, 0x799, 500);  // key 0 is no prize
    EXPECT_EQ(count(0), 0);
}

TEST_F(ArkWindow, PrizeDescriptionsAreAskedAtMostEveryTenSeconds) {
    OpenBox(1);
    Carry(0x61, 6701);
    ClickBox();
    OpenToRoulette();
    for (int k = 1; k <= 8; ++k) Prize(k, 0x730 + k, 500);  // every cell holds a prize
    const int cell = [&] {
        for (int k = 0; k < 8; ++k)
            if (Ark().m_cells[k].key == 3) return k;
        return -1;
    }();
    ASSERT_GE(cell, 0);
    TakeSent();
    MoveOverCell(cell);
    EXPECT_EQ(TakeSent(), Lines{"openbox ? 733#\r\n"});
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, cell + 1);
    EXPECT_FALSE(Ark().HasDescription(cell + 1));
    m_clock->Advance(5000);
    MoveOverCell(cell);
    EXPECT_EQ(TakeSent(), Lines{});
    m_clock->Advance(6000);
    MoveOverCell(cell);
    EXPECT_EQ(TakeSent(), Lines{"openbox ? 733#\r\n"});
    Data(Bytes().U8(3).I32(0x733).Str("A red gem"));
    EXPECT_TRUE(Ark().HasDescription(cell + 1));
    EXPECT_STREQ(Ark().GetDescription(cell + 1), "A red gem");
    EXPECT_FALSE(Ark().HasDescription(0));
    EXPECT_FALSE(Ark().HasDescription(9));
}

TEST_F(ArkWindow, LockedItemsCarryTheLockWordInBytesFourToSeven) {
    const std::string word = std::string(LanguageLine(30)).substr(0, 4);
    const struct {
        std::string name;
        bool locked;
    } cases[] = {{"Red " + word + "box", true}, {word + " box", false}, {"Red " + word.substr(0, 3), false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(CArkWnd::IsLockedItem(c.name.c_str()), c.locked) << c.name;
    EXPECT_FALSE(CArkWnd::IsLockedItem(nullptr));
    // The bag ignores such an item only while the box is open and no longer waits.
    const std::string locked = "Red " + word + "box";
    OpenBox(1);
    EXPECT_FALSE(CArkWnd::BlocksItemUse(locked.c_str()));
    Ark().m_waiting = 0;
    EXPECT_TRUE(CArkWnd::BlocksItemUse(locked.c_str()));
    Ark().Show(false);
    EXPECT_FALSE(CArkWnd::BlocksItemUse(locked.c_str()));
}

}  // namespace

namespace {

TEST_F(ArkWindow, ABoxOfNoKnownKindIsIgnoredAndAPrizeNoCellHoldsStopsTheHighlightInPlace) {
    Data(Bytes().U8(1).U8(4).I32(0x500));
    EXPECT_FALSE(Ark().IsOpen());
    OpenBox(1);
    Carry(0x61, 6701);
    ClickBox();
    OpenToRoulette();
    for (int k = 1; k <= 8; ++k) Prize(k, 0x700 + k, 500);
    Data(Bytes().U8(4));
    Data(Bytes().U8(5).U8(77));  // no cell holds key 77
    EXPECT_EQ(Ark().m_resultCell, 9);
    ItemUpdate(0x905);
    const int before = Ark().m_currentCell;
    for (int i = 0; i < 20 && !Ark().m_stopped; ++i) {
        m_clock->Advance(300);
        Ark().Draw(m_canvas);
    }
    ASSERT_TRUE(Ark().m_stopped);
    EXPECT_EQ(Ark().m_currentCell, before);
    EXPECT_EQ(FirstSlotId(), 0x905);  // the held update is not kept back for ever
}

}  // namespace
