// The mystery chest: record 145 sub-types 8 to 13 through the dispatcher, the colour button and
// the clock-driven reels and ring, the marks, descriptions, the end report and the closable flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/game/hover_rows.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/ui/hover_box.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tests/client/quest/quest_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

class MysteryChest : public QuestFolderTest {
protected:
    void SetUp() override {
        m_clock = std::make_unique<clock_facade::ManualClock>(9000000);
        RandSeed(3);
        QuestFolderTest::SetUp();
    }
    void TearDown() override {
        QuestFolderTest::TearDown();
        m_clock.reset();
        RandSeed(1);
    }
    static void Chest(std::vector<uint8_t> payload) {
        std::vector<uint8_t> rec = {0, 145};
        rec.insert(rec.end(), payload.begin(), payload.end());
        Feed(rec);
    }
    static std::vector<uint8_t> Int(int32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
    // Sub-type 8: marker k, key 0x200 + k, item 7, quality byte `quality`.
    static void Item(int k, int quality = 1) {
        std::vector<uint8_t> p = {8, uint8_t(k)};
        for (uint8_t b : Int(0x200 + k)) p.push_back(b);
        for (uint8_t b : Int(7)) p.push_back(b);
        p.insert(p.end(), {0, 0, 0, uint8_t(quality), 0, 0});
        p.resize(2 + 34, 0);
        Chest(p);
    }
    static CMysteryChestWnd& W() { return *g_winGame->m_mysteryChestWnd; }
    // Runs the chest on in steps of `ms` until `done` or `limit` ms; the time it took.
    template <class Done>
    uint32_t RunUntil(Done done, uint32_t limit, uint32_t ms = 10) {
        uint32_t spent = 0;
        while (!done() && spent < limit) {
            m_clock->Advance(ms);
            spent += ms;
            W().Advance(m_clock->Now());
        }
        return spent;
    }
    static LPARAM At(int x, int y) { return LPARAM((W().m_x + x) | ((W().m_y + y) << 16)); }
    static void Fill() {
        Chest({10});
        for (int k = 1; k <= 26; ++k) Item(k);
    }

    std::unique_ptr<clock_facade::ManualClock> m_clock;
};

TEST_F(MysteryChest, TheRingFillsTheButtonStopsTheReelsInTurnAndTheEndIsReportedOnce) {
    Chest({10});
    ASSERT_TRUE(W().IsOpen());
    // The spin starts once the ring's last slot holds an item (placing starts at random slots).
    for (int k = 1; k <= 26; ++k) Item(k);
    EXPECT_EQ(W().m_rolling, 1);
    int filled = 0;
    for (const PrizeSlot& s : W().m_slots) filled += s.marker != 0;
    EXPECT_EQ(filled, 26);
    Chest({9, 5, 3, 8, 1});   // marker 5; digits 2, 7, 0
    EXPECT_EQ(W().m_slots[W().m_target].marker, 5);
    EXPECT_EQ(W().m_targetDigits[0], 2);
    EXPECT_EQ(W().m_targetDigits[1], 7);
    EXPECT_EQ(W().m_targetDigits[2], 0);
    RunUntil([] { return false; }, 500);
    // The colour button: reel 1 stops a second after the press or later, reel 2 a second
    // after reel 1 or later; a second click does nothing.
    const LPARAM button = At(CMysteryChestWnd::kButtonX + 5, CMysteryChestWnd::kButtonY + 5);
    W().OnLButtonDown(0, button);
    ASSERT_EQ(W().m_stopPressed, 1);
    const uint32_t press = W().m_pressTime;
    W().OnLButtonDown(0, button);
    EXPECT_EQ(W().m_pressTime, press);
    RunUntil([] { return W().m_finished != 0; }, 20000);
    ASSERT_EQ(W().m_finished, 1);
    EXPECT_GE(W().m_reel1StopTime - press, CMysteryChestWnd::kReelPause);
    EXPECT_GE(W().m_reel2StopTime - W().m_reel1StopTime, CMysteryChestWnd::kReelPause);
    EXPECT_EQ(W().m_digits[0], 2);
    EXPECT_EQ(W().m_digits[1], 7);
    EXPECT_EQ(W().m_digits[2], 0);
    EXPECT_EQ(W().HighlightedSlot(), W().m_target);
    EXPECT_TRUE(Sent().empty());
    RunUntil([] { return false; }, 1100);
    EXPECT_EQ(Sent(), std::vector<std::string>{"boxbonus 888 \r\n"});
    RunUntil([] { return false; }, 3000);
    EXPECT_TRUE(Sent().empty());
    // Closable only after sub-type 11.
    W().OnRButtonDown(0, At(5, 5));
    EXPECT_TRUE(W().IsOpen());
    Chest({11});
    W().OnRButtonDown(0, At(5, 5));
    EXPECT_FALSE(W().IsOpen());
}

TEST_F(MysteryChest, TheRingTakesAnExtraLapWhenItIsTooCloseToStop) {
    Fill();
    const struct { int before; uint32_t stopsAfter; } kCases[] = {{3, 2900}, {12, 1200}};
    for (const auto& c : kCases) {
        CMysteryChestWnd& w = W();
        w.m_target = 10;
        w.m_stopPressed = 1;
        w.m_phase2Entered = 1;
        w.m_reel1Stopped = 1;
        w.m_reel2Stopped = 1;
        w.m_reel2StopTime = m_clock->Now();
        w.m_ringCounter = CMysteryChestWnd::kSlots + 10 - c.before;
        w.m_distanceKnown = w.m_phase3Entered = w.m_ringStopped = w.m_extraLap = 0;
        w.m_reel3Final = w.m_finished = 0;
        w.m_rolling = 1;
        w.Advance(m_clock->Now());
        const uint32_t took = RunUntil([] { return W().m_ringStopped != 0; }, 5000);
        EXPECT_GE(took, c.stopsAfter) << c.before;
        EXPECT_LT(took, c.stopsAfter + 100) << c.before;
        EXPECT_EQ(w.HighlightedSlot(), 10);
    }
}

TEST_F(MysteryChest, MarksFollowTheValuesAndQualityAndHoveringAsksForTheItem) {
    const struct { uint8_t v[3]; int quality; int kind; } kCases[] = {
        {{2, 2, 2}, 1, CMysteryChestWnd::kPurple}, {{3, 3, 3}, 3, CMysteryChestWnd::kPurple},
        {{1, 1, 1}, 2, CMysteryChestWnd::kPurple}, {{1, 1, 1}, 3, CMysteryChestWnd::kBlue},
        {{8, 8, 8}, 1, CMysteryChestWnd::kBlue},   {{5, 5, 5}, 1, CMysteryChestWnd::kGreen},
        {{4, 4, 4}, 4, CMysteryChestWnd::kGreen},  {{4, 5, 4}, 1, CMysteryChestWnd::kNoMark},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CMysteryChestWnd::MarkKind(c.v, c.quality, CMysteryChestWnd::kNoMark), c.kind)
            << int(c.v[0]) << int(c.v[1]) << int(c.v[2]) << " q" << c.quality;
    Chest({10});
    Item(4, 3);
    std::vector<uint8_t> mark = {13};
    for (uint8_t b : Int(0x204)) mark.push_back(b);
    mark.insert(mark.end(), {1, 1, 1});
    Chest(mark);
    int slot = -1;
    for (int k = 0; k < CMysteryChestWnd::kSlots; ++k)
        if (W().m_slots[k].marker == 4) slot = k;
    ASSERT_GE(slot, 0);
    EXPECT_EQ(W().m_results[slot].kind, CMysteryChestWnd::kBlue);
    // Resting on the slot asks for its item by marker, with the blank before CR LF.
    W().OnMouseMove(0, At(W().m_slotX[slot] + 5, W().m_slotY[slot] + 5));
    W().OnMouseMove(0, At(W().m_slotX[slot] + 6, W().m_slotY[slot] + 6));
    EXPECT_EQ(Sent(), std::vector<std::string>{"openbox ? 4 \r\n"});
    std::vector<uint8_t> desc = {12};
    for (uint8_t b : Int(0x204)) desc.push_back(b);
    for (char ch : std::string("Jade ring")) desc.push_back(uint8_t(ch));
    desc.push_back(0);
    Chest(desc);
    EXPECT_TRUE(W().HasItem(slot + 1));
    EXPECT_STREQ(W().GetItemText(slot + 1), "Jade ring");
    EXPECT_EQ(W().GetItemId(slot + 1), 7);
    EXPECT_FALSE(W().HasItem(27));
    WCanvas canvas(800, 600);
    W().Draw(canvas);

    // Item 7 has no big picture, so its text is shown in the centred box: each glyph with its
    // shadow copy.
    ASSERT_EQ(GetItemBigImage(7), nullptr);
    CHoverBox& box = *g_winGame->m_hoverBox;
    box.m_owner = &W();
    box.m_index = slot + 1;
    box.SetAnchor(300, 280, 400, 1);
    FakeFont font;
    box.SetFont(AsFont(font));
    RecordingTarget target;
    EXPECT_TRUE(DrawHoverOwnerRows(box, target));
    EXPECT_NE(target.GlyphText().find("JJaaddee  rriinngg"), std::string::npos) << target.GlyphText();
    box.SetFont(nullptr);
    box.Clear();
}

}  // namespace
