// The lottery wheel: record 145 as the server sends it, fed through the dispatcher, with the
// millisecond clock and the random generator in the test's hand; record 43 updates held while
// the wheel stops; the play, spin and close buttons, hovering and the right click.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/quest/ernie_wnd.h"
#include "client/ui/button.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tests/client/quest/quest_fixture.h"

namespace {

class LotteryWheel : public QuestFolderTest {
protected:
    void SetUp() override {
        m_clock = std::make_unique<clock_facade::ManualClock>(5000000);
        RandSeed(7);
        QuestFolderTest::SetUp();
    }
    void TearDown() override {
        QuestFolderTest::TearDown();
        // The wall clock's moves are for good: the tests after these start where they began.
        clock_facade::AdvanceWallSeconds(-m_wallMoved);
        m_clock.reset();
        RandSeed(1);
    }
    void AdvanceWall(int64_t seconds) {
        clock_facade::AdvanceWallSeconds(seconds);
        m_wallMoved += seconds;
    }
    static void Wheel(std::vector<uint8_t> payload) {
        std::vector<uint8_t> rec = {0, 145};
        rec.insert(rec.end(), payload.begin(), payload.end());
        Feed(rec);
    }
    // Sub-type 2: marker, key, item id, value, four bytes, name.
    static void Prize(int marker, int32_t key, int32_t item) {
        std::vector<uint8_t> p = {2, uint8_t(marker)};
        for (int32_t v : {key, item})
            for (int i = 0; i < 4; ++i) p.push_back(uint8_t(v >> (8 * i)));
        p.insert(p.end(), {0, 0, 0, 1, 0, 0});
        const std::string name = "Prize " + std::to_string(marker);
        p.insert(p.end(), name.begin(), name.end());
        p.resize(2 + 34, 0);
        Wheel(p);
    }
    // Record 43: object id, slot byte, then the item's fields.
    static void ItemUpdate(int32_t id, int slot) {
        std::vector<uint8_t> rec = {0, 43};
        for (int i = 0; i < 4; ++i) rec.push_back(uint8_t(id >> (8 * i)));
        rec.push_back(uint8_t(slot));
        rec.insert(rec.end(), 20, 1);
        Feed(rec);
    }
    static CErnieWnd& W() { return *g_winGame->m_ernieWnd; }
    static int32_t BagId(int slot) { return g_winGame->m_itemBag->GetItemId(slot); }
    void Frames(int n, uint32_t ms) {
        WCanvas canvas(800, 600);
        for (int i = 0; i < n; ++i) {
            m_clock->Advance(ms);
            W().Draw(canvas);
        }
    }
    static LPARAM At(int x, int y) { return LPARAM((W().m_x + x) | ((W().m_y + y) << 16)); }
    static LPARAM Middle(const CImageButton* b) { return At(b->m_x + b->m_width / 2, b->m_y + b->m_height / 2); }
    // Opens the wheel and fills its eight slots (markers 1..8, keys 100+k, item 7).
    static void Fill() {
        Wheel({6});
        for (int k = 1; k <= 8; ++k) Prize(k, 100 + k, 7);
    }

    std::unique_ptr<clock_facade::ManualClock> m_clock;
    int64_t m_wallMoved = 0;
};

TEST_F(LotteryWheel, ADrawSpinsLandsOnTheTargetAndReleasesTheHeldUpdatesInOrder) {
    Wheel({6});
    ASSERT_TRUE(W().IsOpen());
    EXPECT_EQ(W().m_large, 0);
    EXPECT_EQ(W().m_buttonsInUse, 1);
    EXPECT_FALSE(W().IsReady());
    EXPECT_TRUE(W().CanClose());
    // Eight prizes take the eight slots; a ninth overwrites its random start slot.
    for (int k = 1; k <= 8; ++k) Prize(k, 100 + k, 7);
    for (const PrizeSlot& s : W().m_slots) EXPECT_NE(s.marker, 0);
    EXPECT_TRUE(W().IsReady());
    Prize(9, 109, 7);
    int nines = 0;
    for (const PrizeSlot& s : W().m_slots) nines += s.marker == 9;
    EXPECT_EQ(nines, 1);
    // Play asks for the draw; the spin speeds up for four seconds, then slows.
    W().OnLButtonDown(0, Middle(W().m_playButton));
    EXPECT_EQ(Sent(), std::vector<std::string>{"openbox\r\n"});
    // A second press before the server starts the spin (a double click) asks for no second
    // draw: the button stays disabled until the next draw opens.
    g_winGame->OnLButtonDown(0, Middle(W().m_playButton));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(W().m_playButton->m_state, kButtonDisabled);
    Wheel({4});
    EXPECT_EQ(W().m_spinning, 1);
    Frames(100, 40);
    EXPECT_LT(W().m_interval, CErnieWnd::kStartInterval);
    const int fast = W().m_interval;
    Frames(100, 100);
    EXPECT_GT(W().m_interval, fast);
    // Play does nothing while spinning.
    W().OnLButtonDown(0, Middle(W().m_playButton));
    EXPECT_TRUE(Sent().empty());
    // The stop: updates are held until the landing, then reach the bag in their order.
    const int target = W().m_slots[4].marker;
    Wheel({5, uint8_t(target)});
    EXPECT_EQ(W().m_target, 5);
    EXPECT_FALSE(W().CanClose());
    ItemUpdate(601, 1);
    ItemUpdate(602, 1);
    ItemUpdate(603, 2);
    EXPECT_NE(BagId(0), 602);
    EXPECT_NE(BagId(1), 603);
    Frames(400, 100);
    EXPECT_TRUE(W().HasLanded());
    EXPECT_EQ(W().m_current, 4);
    EXPECT_EQ(BagId(0), 602);
    EXPECT_EQ(BagId(1), 603);
    EXPECT_TRUE(W().CanClose());
    // After the landing updates go straight to the bag; a right click closes.
    ItemUpdate(604, 3);
    EXPECT_EQ(BagId(2), 604);
    W().OnRButtonDown(0, At(5, 5));
    EXPECT_FALSE(W().IsOpen());
}

TEST_F(LotteryWheel, NoUpdateIsLostAndAStopNoSlotHoldsLetsTheWheelClose) {
    Fill();
    Wheel({4});
    Wheel({5, 3});
    // Ten held, the eleventh brings them all to the bag at once, in order.
    for (int i = 0; i < 10; ++i) ItemUpdate(700 + i, 1);
    EXPECT_NE(BagId(0), 709);
    ItemUpdate(710, 1);
    EXPECT_EQ(BagId(0), 710);
    EXPECT_FALSE(W().CanClose());
    // A new draw whose stop names a marker no slot holds: the held updates go at once, the
    // highlight stays and the wheel may close.
    Fill();
    Wheel({4});
    Frames(10, 40);
    Wheel({5, 99});
    EXPECT_EQ(W().m_target, CErnieWnd::kNoTarget);
    const int standing = W().m_current;
    ItemUpdate(801, 2);
    EXPECT_EQ(BagId(1), 801);
    Frames(50, 100);
    EXPECT_EQ(W().m_current, standing);
    EXPECT_FALSE(W().HasLanded());
    EXPECT_TRUE(W().CanClose());
}

// The game screen resets the wheel while it stops (a lost connection, a new login), or it goes
// with the game screen: the updates it held reach the bag all the same.
TEST_F(LotteryWheel, AResetOrTheEndOfTheWheelReleasesTheHeldUpdates) {
    Fill();
    Wheel({4});
    Wheel({5, uint8_t(W().m_slots[2].marker)});
    ItemUpdate(901, 1);
    ItemUpdate(902, 2);
    ASSERT_NE(BagId(0), 901);
    W().Reset(0);
    EXPECT_EQ(BagId(0), 901);
    EXPECT_EQ(BagId(1), 902);
    EXPECT_EQ(W().m_held.Count(), 0);
    // Opened again and stopping: the window is destroyed while it holds one.
    Fill();
    Wheel({4});
    Wheel({5, uint8_t(W().m_slots[2].marker)});
    ItemUpdate(903, 3);
    ASSERT_NE(BagId(2), 903);
    delete g_winGame->m_ernieWnd;
    g_winGame->m_ernieWnd = nullptr;
    EXPECT_EQ(BagId(2), 903);
}

// The connection goes while the wheel stops: the game screen's reset empties the bag for the
// next character, and the prize updates the wheel held stay out of it.
TEST_F(LotteryWheel, TheGameScreensResetLeavesTheNextSessionsBagEmpty) {
    Fill();
    Wheel({4});
    Wheel({5, uint8_t(W().m_slots[2].marker)});
    ItemUpdate(901, 1);
    ItemUpdate(902, 2);
    ASSERT_EQ(W().m_held.Count(), 2);
    g_winGame->ResetScreen();
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(BagId(slot), 0) << slot;
    EXPECT_EQ(W().m_held.Count(), 0);
    // Nothing comes later either: not with the wheel's next reset, nor when it goes.
    W().Reset(0);
    delete g_winGame->m_ernieWnd;
    g_winGame->m_ernieWnd = nullptr;
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(BagId(slot), 0) << slot;
}

// A prize's description is kept in display form, converted where it is stored.
TEST_F(LotteryWheel, APrizeDescriptionIsConvertedInPlace) {
    struct Upper : CTextConverter {
        void ConvertForDisplay(char* t) override {
            for (; *t; ++t) *t = static_cast<char>(std::toupper(static_cast<unsigned char>(*t)));
        }
    } upper;
    g_textRing.SetSystemMode(true);
    g_textRing.SetConverter(&upper);
    PrizeSlot slot;
    slot.SetDescription("a shiny sword");
    g_textRing.SetConverter(nullptr);
    g_textRing.SetSystemMode(false);
    EXPECT_STREQ(slot.description, "A SHINY SWORD");
}

TEST_F(LotteryWheel, RestingOnALoadedSlotAsksForItsPrizeOncePerTenSeconds) {
    Wheel({6});
    // An unloaded wheel asks nothing.
    W().OnMouseMove(0, At(CErnieWnd::kSlotX[2] + 5, CErnieWnd::kSlotY[2] + 5));
    EXPECT_TRUE(Sent().empty());
    for (int k = 1; k <= 8; ++k) Prize(k, 0x100 + k, 7);
    const int slot = 2;
    const int32_t key = W().m_slots[slot].key;
    char line[40];
    std::snprintf(line, sizeof line, "zgdict rock ? %x#\r\n", unsigned(key));
    W().OnMouseMove(0, At(CErnieWnd::kSlotX[slot] + 5, CErnieWnd::kSlotY[slot] + 5));
    W().OnMouseMove(0, At(CErnieWnd::kSlotX[slot] + 6, CErnieWnd::kSlotY[slot] + 6));
    EXPECT_EQ(Sent(), std::vector<std::string>{line});
    AdvanceWall(11);
    W().OnMouseMove(0, At(CErnieWnd::kSlotX[slot] + 5, CErnieWnd::kSlotY[slot] + 5));
    EXPECT_EQ(Sent(), std::vector<std::string>{line});
    // The description answers it: the hover box's entry, and no more requests.
    std::vector<uint8_t> p = {3};
    for (int i = 0; i < 4; ++i) p.push_back(uint8_t(key >> (8 * i)));
    const std::string text = "A shiny sword";
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    Wheel(p);
    EXPECT_TRUE(W().HasPrize(slot + 1));
    EXPECT_STREQ(W().GetPrize(slot + 1), "A shiny sword");
    AdvanceWall(11);
    W().OnMouseMove(0, At(CErnieWnd::kSlotX[slot] + 5, CErnieWnd::kSlotY[slot] + 5));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(LotteryWheel, TheLargeLayoutSpinsLocallyAndItsSpinButtonAsksOnce) {
    Fill();
    W().SetRolling(1);
    EXPECT_EQ(W().m_buttonsInUse, 3);
    W().OnLButtonDown(0, Middle(W().m_playButton));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(W().m_spinning, 1);
    W().OnLButtonDown(0, Middle(W().m_spinButton));
    W().OnLButtonDown(0, Middle(W().m_spinButton));
    EXPECT_EQ(Sent(), std::vector<std::string>{"zgdict rock start\r\n"});
    // Closing waits for the landing.
    W().OnLButtonDown(0, Middle(W().m_closeButton));
    EXPECT_TRUE(W().IsOpen());
}

}  // namespace
