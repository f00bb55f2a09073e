// The repair and appraise window: its records through the dispatcher, choosing items and pages
// by left and right presses, the request spacing (across the clock's wrap too), the repair-all
// button, the cost confirmation and the description requests while the mouse rests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/trade/repair_wnd.h"
#include "client/ui/hover_box.h"
#include "client/ui/message_wnd.h"
#include "platform/win32/clock.h"
#include "tests/client/trade/trade_records.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

class RepairTest : public trade_test::TradeWorldTest {
protected:
    void SetUp() override {
        SetUpWorld();
        test_support::WritePicture("menu/repair/back.tcb", 270, 480);
        test_support::WritePicture("menu/repair/judgeback.tcb", 256, 340);
        test_support::WriteStrip("menu/repair/repairall.tca", 40, 20, 4);
        test_support::WriteStrip("menu/share/close.tca", 16, 16, 4);
        for (int n : {11, 634}) {
            m_lines[n] = "line " + std::to_string(n) + (n == 11 ? " %d" : "");
            g_languageText[n] = m_lines[n].c_str();
        }
        // Bag: slot 0 a repairable item, slot 1 an item of another kind, slot 24 (page 1) and
        // the weapon place (bag slot 98, position 3) repairable ones.
        Put(0, 0x1001, 1);
        Put(1, 0x1002, 2);
        Put(24, 0x1003, 1);
        Put(98, 0x1004, 1);
    }
    void TearDown() override {
        TearDownWorld();
        for (int n : {11, 634}) g_languageText[n] = "";
    }

    static void Put(int slot, int32_t id, int kind) {
        CItemBag& bag = *g_winGame->m_itemBag;
        bag.m_ids[slot] = id;
        bag.m_kinds[slot] = static_cast<int8_t>(kind);
        bag.m_counts[slot] = 1;
        bag.m_templateIds[slot] = 500;
    }
    void Feed(int type, std::vector<uint8_t> payload) { trade_test::FeedShort(type, payload); }
    static std::vector<uint8_t> SubAndInt(int sub, int32_t value) {
        return {uint8_t(sub), uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    }
    CRepairWnd& Window() { return *g_winGame->m_repairWnd; }
    LPARAM At(int x, int y) { return LPARAM((Window().m_x + x) | ((Window().m_y + y) << 16)); }
    void Left(int x, int y) { Window().OnLButtonDown(0, At(x, y)); }

    std::string m_lines[1000];
};

// Bag cell (column, row) of the repair grid, at its middle.
constexpr int CellX(int column) { return 23 + 38 * column + 18; }
constexpr int CellY(int row) { return 254 + 38 * row + 18; }

TEST_F(RepairTest, RecordsOpenEachModeWithItsSizeAndOtherAppraiseRecordsClose) {
    Feed(82, SubAndInt(1, 0x50));
    CRepairWnd& w = Window();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_appraise, 0);
    EXPECT_EQ(w.m_npcId, 0x50);
    EXPECT_EQ(w.m_repairKind, 1);
    EXPECT_EQ(w.m_height, 480);
    EXPECT_EQ(w.m_buttons.size(), 2u);
    Feed(97, SubAndInt(1, 0x60));
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_appraise, 1);
    EXPECT_EQ(w.m_npcId, 0x60);
    EXPECT_EQ(w.m_height, 340);
    EXPECT_EQ(w.m_buttons.size(), 1u);  // no repair-all in appraise mode
    Feed(97, SubAndInt(0, 0));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_appraise, 0);
    EXPECT_EQ(w.m_height, 480);
}

TEST_F(RepairTest, ClicksRepairRepairableItemsAtMostOnceIn500Milliseconds) {
    Feed(82, SubAndInt(1, 0x50));
    TakeSent();
    Left(CellX(0), CellY(0));
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# 1001#\r\n"});
    m_clock->Advance(499);
    Left(CellX(0), CellY(0));
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1);
    // The weapon place (bag slot 98) at (20, 170).
    Left(30, 180);
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# 1004#\r\n"});
    EXPECT_EQ(Window().SelectedBagSlot(), 98);
    m_clock->Advance(600);
    // Another kind, and an empty cell: chosen but nothing asked, and the spacing is not used up.
    Left(CellX(1), CellY(0));
    Left(CellX(5), CellY(3));
    EXPECT_TRUE(TakeSent().empty());
    // The second repair kind; a right press on an item repairs like a left one.
    Feed(82, SubAndInt(2, 0x50));
    Window().OnRButtonDown(0, At(CellX(0), CellY(0)));
    EXPECT_EQ(TakeSent(), Lines{"repair >> 50# 1001#\r\n"});
    EXPECT_TRUE(Window().IsOpen());
    // A right press on nothing closes.
    Window().OnRButtonDown(0, At(150, 20));
    EXPECT_FALSE(Window().IsOpen());
}

TEST_F(RepairTest, TheSpacingHoldsAcrossTheClocksWrap) {
    m_clock.reset();
    m_clock = std::make_unique<clock_facade::ManualClock>(0xFFFFFF00u, 1700000000);
    Feed(82, SubAndInt(1, 0x50));
    TakeSent();
    Left(CellX(0), CellY(0));
    EXPECT_EQ(TakeSent().size(), 1u);
    m_clock->Advance(300);  // the clock wraps to 44
    Left(CellX(0), CellY(0));
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(200);
    Left(CellX(0), CellY(0));
    EXPECT_EQ(TakeSent().size(), 1u);
}

TEST_F(RepairTest, AppraiseModeAsksForItsOwnLineOnItsOwnClock) {
    Feed(82, SubAndInt(1, 0x50));
    Left(CellX(0), CellY(0));
    Feed(97, SubAndInt(1, 0x50));
    TakeSent();
    // The appraise grid starts at (13, 72); its clock is not the repair clock.
    Left(13 + 18, 72 + 18);
    EXPECT_EQ(TakeSent(), Lines{"repair < 50# 1001#\r\n"});
    Left(13 + 38 + 18, 72 + 18);  // kind 2
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(RepairTest, PageTabsChooseOnlyPagesTheBagSizesGive) {
    Feed(61, {72, 0x18, 0x00, 0x0c, 0x00});  // player data 72: 0x000c0018 = 786456: 56, 64, 78, 0
    Feed(82, SubAndInt(1, 0x50));
    CRepairWnd& w = Window();
    EXPECT_EQ((std::vector<int>{w.m_pageAvailable[0], w.m_pageAvailable[1], w.m_pageAvailable[2], w.m_pageAvailable[3]}),
              (std::vector<int>{56, 64, 78, 0}));
    Left(38 + 3 * 50 + 5, 409 + 5);  // page 4 has no bag
    EXPECT_EQ(w.m_page, 0);
    Left(38 + 50 + 5, 409 + 5);
    EXPECT_EQ(w.m_page, 1);
    TakeSent();
    Left(CellX(0), CellY(0));
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# 1003#\r\n"});
    // A negative value gives no page.
    w.SetBagPages(-5);
    EXPECT_EQ(w.m_pageAvailable[0], 0);
}

TEST_F(RepairTest, RepairAllAndTheCostConfirmation) {
    Feed(82, SubAndInt(1, 0x50));
    TakeSent();
    Left(204 + 5, 59 + 5);
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# all\r\n"});
    Feed(82, SubAndInt(2, 0x50));
    Left(204 + 5, 59 + 5);
    EXPECT_EQ(TakeSent(), Lines{"repair >> 50# all\r\n"});
    Feed(82, SubAndInt(1, 0x50));
    Left(CellX(0), CellY(0));
    TakeSent();
    Feed(82, {0, 150, 0, 0, 0, 3, 0, 0, 0});
    CMessageWnd* confirm = g_winGame->m_messageWnd;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsOpen());
    EXPECT_STREQ(confirm->m_textView->LineText(confirm->m_textView->m_first), "line 11 150");
    s_sounds.clear();
    confirm->OnKeyDown(13, 0);
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# 1001#\r\n"});
    EXPECT_EQ(s_sounds, std::vector<int>{2028});
    // The price of repair-all, confirmed, repairs all: not the item chosen before it.
    Left(204 + 5, 59 + 5);
    TakeSent();
    Feed(82, {0, 144, 1, 0, 0, 0, 0, 0, 0});
    confirm->OnKeyDown(13, 0);
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# all\r\n"});
    // An item chosen after it asks for its own price again.
    m_clock->Advance(600);
    Left(CellX(0), CellY(0));
    TakeSent();
    Feed(82, {0, 150, 0, 0, 0, 0, 0, 0, 0});
    confirm->OnKeyDown(13, 0);
    EXPECT_EQ(TakeSent(), Lines{"repair > 50# 1001#\r\n"});
}

TEST_F(RepairTest, RestingOnItemsAsksForDescriptionsAndEmptyPlacesShowTheirNames) {
    Feed(82, SubAndInt(1, 0x50));
    TakeSent();
    CRepairWnd& w = Window();
    CHoverBox* box = g_winGame->m_hoverBox;
    ASSERT_NE(box, nullptr);
    w.OnMouseMove(0, At(30, 180));  // the weapon place, position 3
    EXPECT_EQ(box->m_owner, &w);
    EXPECT_EQ(box->m_index, 99);
    w.OnMouseMove(0, At(CellX(0), CellY(0)));
    EXPECT_EQ(TakeSent(), (Lines{"desc 3\r\n", "desc 1001#\r\n"}));
    // Asked again only after ten seconds.
    m_clock->Advance(10000);
    w.OnMouseMove(0, At(CellX(0), CellY(0)));
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1001);
    w.OnMouseMove(0, At(CellX(0), CellY(0)));
    EXPECT_EQ(TakeSent(), Lines{"desc 1001#\r\n"});
    // The two bracelet places, bag slots 102 and 103, are empty and named alike.
    for (int place : {6, 7}) {
        box->m_text[0] = '\0';
        const CRepairWnd::EquipPlace& p = CRepairWnd::kEquipPlaces[place];
        w.OnMouseMove(0, At(p.x + 5, p.y + 5));
        EXPECT_EQ(box->m_index, p.bagSlot + 1);
        EXPECT_STREQ(box->m_text, "line 634");
    }
    EXPECT_TRUE(TakeSent().empty());
}

// Each empty equipment place is named by its own line, whatever its order on the window.
TEST_F(RepairTest, EveryEmptyEquipmentPlaceShowsItsOwnName) {
    const std::pair<int, int> names[] = {{96, 845}, {97, 350}, {98, 631},  {99, 632},  {100, 633}, {101, 349},
                                         {102, 634}, {103, 634}, {104, 635}, {105, 630}, {106, 959}, {107, 960}};
    for (const auto& [slot, line] : names) {
        m_lines[line] = "line " + std::to_string(line);
        g_languageText[line] = m_lines[line].c_str();
    }
    Put(98, 0, 0);
    g_winGame->m_itemBag->m_counts[98] = 0;
    Feed(82, SubAndInt(1, 0x50));
    CRepairWnd& w = Window();
    CHoverBox* box = g_winGame->m_hoverBox;
    for (const CRepairWnd::EquipPlace& p : CRepairWnd::kEquipPlaces) {
        box->m_text[0] = '\0';
        w.OnMouseMove(0, At(p.x + 5, p.y + 5));
        ASSERT_EQ(box->m_index, p.bagSlot + 1);
        int line = 0;
        for (const auto& [slot, n] : names)
            if (slot == p.bagSlot) line = n;
        EXPECT_EQ(std::string(box->m_text), "line " + std::to_string(line)) << "bag slot " << p.bagSlot;
    }
    for (const auto& [slot, line] : names) g_languageText[line] = "";
}

}  // namespace

// A cost question answers for what it was asked for: the item or all, at that keeper. Choosing
// another item or repair-all before the answer (the click asks for its own cost, which comes
// later) leaves it so; the window closing, or the window opening for another keeper, closes it
// with nothing sent. Clicks go through the game screen's routing.
TEST_F(RepairTest, ACostQuestionRepairsWhatItWasAskedForOrCloses) {
    const auto click = [this](int x, int y) {
        g_winGame->OnLButtonDown(0, At(x, y));
        g_winGame->OnLButtonUp(0, At(x, y));
    };
    const auto item = [&] { click(CellX(0), CellY(0)); };
    const auto all = [&] { click(204 + 5, 59 + 5); };
    const auto weapon = [&] { click(20 + 18, 170 + 18); };
    const auto price = [this] { Feed(82, {0, 150, 0, 0, 0, 0, 0, 0, 0}); };
    const struct {
        const char* name;
        std::function<void()> ask, meanwhile;
        Lines sentOnOk;  // nothing: the question closed before it
    } cases[] = {
        {"item, then repair-all", item, all, {"repair > 50# 1001#\r\n"}},
        {"repair-all, then an item", all, item, {"repair > 50# all\r\n"}},
        {"item, then another item", item, weapon, {"repair > 50# 1001#\r\n"}},
        {"item, then the same keeper again", item, [this] { Feed(82, SubAndInt(1, 0x50)); }, {"repair > 50# 1001#\r\n"}},
        {"item, then the close button", item, [&] { click(212 + 8, 16 + 8); }, {}},
        {"item, then a right click on nothing", item, [this] { g_winGame->OnRButtonDown(0, At(150, 30)); }, {}},
        {"item, then another keeper", item, [this] { Feed(82, SubAndInt(1, 0x51)); }, {}},
        {"item, then the other repair kind", item, [this] { Feed(82, SubAndInt(2, 0x50)); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(82, SubAndInt(1, 0x50));
        m_clock->Advance(600);
        c.ask();
        price();
        CMessageWnd& confirm = *g_winGame->m_messageWnd;
        ASSERT_TRUE(confirm.IsOpen());
        m_clock->Advance(600);
        c.meanwhile();
        TakeSent();
        if (c.sentOnOk.empty()) {
            EXPECT_FALSE(confirm.IsOpen()) << "the question outlived what it asked about";
            confirm.Ok();
            EXPECT_EQ(TakeSent(), Lines{});
        } else {
            ASSERT_TRUE(confirm.IsOpen());
            confirm.Ok();
            EXPECT_EQ(TakeSent(), c.sentOnOk);
        }
        Window().Show(false);
        TakeSent();
    }
}
