// The master system's bonus exchange, contribution and dissolve-relation windows, fed record 169
// through the dispatcher: the amounts each exchange takes or refuses, the radio options, the
// contribution table's rows and time column, and the apprentice list of the dissolve window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/net/record_reader.h"
#include "client/social/contribute_wnd.h"
#include "client/social/encouragement_wnd.h"
#include "client/social/master_sys_draw.h"
#include "client/social/unchain_relation_wnd.h"
#include "client/ui/edit_box.h"
#include "tests/client/social/social_world.h"
#include "tests/support/payload_bytes.h"

namespace {

using test_support::PayloadBytes;
using Lines = std::vector<std::string>;

class MasterBonus : public SocialWorld {
protected:
    Lines Sent() {
        Lines out;
        out.swap(m_sent);
        return out;
    }
    // The notice shown since the last call ("" for none).
    std::string TakeNotice() {
        const std::string shown = NoticeShown();
        g_winGame->m_noticePopup->m_shown = 0;
        return shown;
    }
    CEncouragementWnd& OpenBonus(int32_t time, int32_t bonus) {
        Record(169, PayloadBytes().U8(18).U8(1));
        Record(169, PayloadBytes().U8(19).I32(0).I32(time).I32(bonus));
        return *g_winGame->m_encouragementWnd;
    }
    CEncouragementRateWnd& OpenRate(int32_t available, int stars, int mode, int32_t rate) {
        Record(169, PayloadBytes().U8(20).U8(1));
        Record(169, PayloadBytes().U8(21).I32(0).I32(available).U8(uint8_t(stars)).U8(uint8_t(mode)).I32(rate));
        return *g_winGame->m_encouragementRateWnd;
    }
    void AddRow(int32_t id, int32_t time, int32_t bonus, const std::string& name) {
        Record(169, PayloadBytes().U8(17).I32(id).I32(time).I32(bonus).Field(name, 20).Text("XYZ"));
    }
    // Record 169/10 with the master and the apprentice list text.
    void Relations(int32_t masterId, const std::string& master, const std::string& list) {
        Record(169, PayloadBytes().U8(10).I32(5).I32(masterId).Field(master, 19).U8(0).Text(list));
    }
    static std::string Hours(int h, int m) {
        return std::to_string(h) + LanguageLine(master_sys::kHoursLine) + std::to_string(m) +
               LanguageLine(master_sys::kMinutesLine);
    }
};

TEST_F(MasterBonus, TheTimeExchangeTakesOnlyAPositiveAmountOfTheHeldBonus) {
    CEncouragementWnd& w = OpenBonus(3725, 250);
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_timeButton->m_state, kButtonNormal);
    char shown[64];
    master_sys::HoursMinutes(shown, sizeof shown, w.m_timeBonus);
    EXPECT_EQ(shown, Hours(1, 2));
    struct Case {
        const char* typed;
        int notice;  // 0: sent
    } cases[] = {{"3726", 84}, {"0", 84}, {"", 145}, {"99999999999", 84}, {"3725", 0}};
    for (const Case& c : cases) {
        w.m_box->SetText(c.typed);
        w.ExchangeTime();
        if (c.notice) {
            EXPECT_EQ(TakeNotice(), LanguageLine(c.notice)) << c.typed;
            EXPECT_TRUE(Sent().empty()) << c.typed;
        } else {
            EXPECT_EQ(Sent(), Lines{"teacher exchange_bonus time_bonus 3725\r\n"});
        }
        EXPECT_TRUE(w.IsOpen()) << c.typed;
    }
    // A later record without time bonus leaves the button enabled; a reset disables it.
    Record(169, PayloadBytes().U8(19).I32(0).I32(0).I32(250));
    EXPECT_EQ(w.m_timeButton->m_state, kButtonNormal);
    w.Reset(0);
    EXPECT_EQ(w.m_timeButton->m_state, kButtonDisabled);
    // 18 with another flag neither opens nor changes the values.
    Record(169, PayloadBytes().U8(18).U8(0).I32(0).I32(77));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_timeBonus, 0);
}

TEST_F(MasterBonus, TheRatedExchangeAsksForTheChosenSideOnly) {
    CEncouragementWnd& w = OpenBonus(0, 0);
    // Neither option chosen: nothing.
    w.ExchangeRated();
    EXPECT_TRUE(Sent().empty());
    // The marks are clicked; the pet without a pet only tells.
    w.OnLButtonDown(0, At(w, 100, 136));
    EXPECT_EQ(w.m_optionPet, 1);
    EXPECT_EQ(w.m_optionMyself, 0);
    g_hero->m_petCount = 0;
    w.ExchangeRated();
    EXPECT_EQ(TakeNotice(), LanguageLine(146));
    EXPECT_TRUE(Sent().empty());
    g_hero->m_petCount = 1;
    w.ExchangeRated();
    w.OnLButtonDown(0, At(w, 100, 120));
    EXPECT_EQ(w.m_optionMyself, 1);
    EXPECT_EQ(w.m_optionPet, 0);
    w.ExchangeRated();
    EXPECT_EQ(Sent(), (Lines{"teacher exchange_bonus mypet_bonus 0\r\n", "teacher exchange_bonus myself_bonus 0\r\n"}));
}

TEST_F(MasterBonus, TheRateWindowTakesUpToTheAvailableAmountAndClosesBoth) {
    struct Case {
        int mode;
        const char* typed;
        int notice;        // 0: no notice
        const char* sent;  // null: nothing sent
    } cases[] = {{1, "", 83, nullptr},
                 {1, "501", 84, nullptr},
                 {1, "500", 0, "teacher exchange_bonus myself_bonus 500\r\n"},
                 {2, "0", 0, "teacher exchange_bonus mypet_bonus 0\r\n"},
                 {3, "5", 0, nullptr}};
    for (const Case& c : cases) {
        CEncouragementWnd& bonus = OpenBonus(10, 20);
        CEncouragementRateWnd& w = OpenRate(500, 3, c.mode, 10);
        EXPECT_EQ(w.m_stars, 3);
        w.m_box->SetText(c.typed);
        w.Exchange();
        EXPECT_EQ(TakeNotice(), c.notice ? LanguageLine(c.notice) : "") << c.typed;
        EXPECT_EQ(Sent(), c.sent ? Lines{c.sent} : Lines{}) << c.typed;
        // Only a line sent closes both windows, and the closed rate window's box is empty.
        EXPECT_EQ(w.IsOpen(), c.sent == nullptr) << c.typed;
        EXPECT_EQ(bonus.IsOpen(), c.sent == nullptr) << c.typed;
        if (c.sent) { EXPECT_STREQ(w.m_box->m_text, ""); }
    }
}

TEST_F(MasterBonus, TheContributionTableKeepsTenRowsAndShowsWholeMinutes) {
    // A flag other than 1 makes nothing.
    Record(169, PayloadBytes().U8(14).U8(0));
    Record(169, PayloadBytes().U8(16).U8(0));
    EXPECT_EQ(g_winGame->m_contributeWnd, nullptr);
    EXPECT_EQ(g_winGame->m_contributeListWnd, nullptr);
    Record(169, PayloadBytes().U8(14).U8(1));
    Record(169, PayloadBytes().U8(15).I32(0).I32(7260).I32(1234));
    CContributeWnd& summary = *g_winGame->m_contributeWnd;
    EXPECT_TRUE(summary.IsOpen());
    EXPECT_EQ(summary.m_time, 7260);
    EXPECT_EQ(summary.m_bonusValue, 1234);
    // ... nor closes what is open.
    Record(169, PayloadBytes().U8(14).U8(2));
    EXPECT_TRUE(summary.IsOpen());
    summary.m_buttons[1]->m_onClick();
    EXPECT_EQ(Sent(), Lines{"teacher query_tudi_gongxian \r\n"});

    Record(169, PayloadBytes().U8(16).U8(1));
    CContributeListWnd& table = *g_winGame->m_contributeListWnd;
    EXPECT_TRUE(table.IsOpen());
    EXPECT_EQ(table.m_x, 800 - table.m_width);
    AddRow(1, 59, 5, "Ann");
    AddRow(2, 60, 6, "Bo");
    AddRow(3, 3600, 7, "Cy");
    AddRow(4, 7260, 8, "Twentycharactername!");
    for (int id = 5; id <= 11; ++id) AddRow(id, 0, 0, "R" + std::to_string(id));
    EXPECT_EQ(table.m_rows[9].id, 10);
    EXPECT_STREQ(table.m_rows[3].name, "Twentycharactername!");
    char time[64];
    const std::pair<int, std::string> times[] = {{59, "0"},
                                                 {60, std::string("1") + LanguageLine(master_sys::kMinutesLine)},
                                                 {3600, Hours(1, 0)},
                                                 {7260, Hours(2, 1)}};
    for (const auto& [seconds, shown] : times) {
        CContributeListWnd::TimeText(time, sizeof time, seconds);
        EXPECT_EQ(time, shown) << seconds;
    }
    Record(169, PayloadBytes().U8(16).U8(0));
    EXPECT_EQ(table.m_rows[0].id, 1);
    Record(169, PayloadBytes().U8(16).U8(1));
    EXPECT_EQ(table.m_rows[0].id, 0);
}

TEST_F(MasterBonus, TheDissolveWindowListsTheApprenticesAndSendsForTheSelection) {
    Record(169, PayloadBytes().U8(9).U8(1));
    Relations(601, "Sage", "12\nname\n7\nname\n");
    CUnchainRelationWnd& w = *g_winGame->m_unchainRelationWnd;
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_rows[0].id, 12);
    EXPECT_EQ(w.m_rows[1].id, 7);
    EXPECT_EQ(w.m_rows[2].id, 0);
    EXPECT_EQ(w.m_scrollRange, -3);
    EXPECT_STREQ(w.m_masterName, "Sage");
    // Right after opening the first apprentice is chosen.
    w.m_dissolveApprentice->m_onClick();
    // A click on an empty row keeps the selection; one on the second row takes it.
    w.OnLButtonDown(0, At(w, 60, 100 + 16 * 3 + 4));
    EXPECT_EQ(w.m_selected, 0);
    w.OnLButtonDown(0, At(w, 60, 100 + 16 + 4));
    EXPECT_EQ(w.m_selected, 1);
    w.m_dissolveApprentice->m_onClick();
    w.m_dissolveMaster->m_onClick();
    EXPECT_EQ(Sent(), (Lines{"teacher dissolve_tudi 12\r\n", "teacher dissolve_tudi 7\r\n", "teacher dissolve_shifu 601\r\n"}));
    // The list sent again with the first apprentice gone: the choice stays with 7, now on row 0;
    // once he is gone too nobody is chosen, and neither an empty row nor no master sends.
    Relations(601, "Sage", "9\nname\n7\nname\n");
    EXPECT_EQ(w.m_selected, 1);
    Relations(601, "Sage", "7\nname\n");
    EXPECT_EQ(w.m_selected, 0);
    w.m_dissolveApprentice->m_onClick();
    EXPECT_EQ(Sent(), (Lines{"teacher dissolve_tudi 7\r\n"}));
    Relations(0, "", "");
    EXPECT_EQ(w.m_selected, -1);
    w.m_dissolveApprentice->m_onClick();
    w.m_dissolveMaster->m_onClick();
    EXPECT_TRUE(Sent().empty());
    // A right click closes the window even on a button; a new opening chooses row 0 again.
    const CImageButton* b = w.m_buttons[1];
    w.OnRButtonDown(0, At(w, b->m_x + 3, b->m_y + 3));
    EXPECT_FALSE(w.IsOpen());
    Record(169, PayloadBytes().U8(9).U8(1));
    EXPECT_EQ(w.m_selected, 0);
    Record(169, PayloadBytes().U8(9).U8(0));
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(MasterBonus, TheApprenticeListIsReadLineByLineWithinItsBounds) {
    struct Case {
        std::string list;
        std::vector<std::pair<int32_t, std::string>> rows;
    } cases[] = {
        // A name with a blank stays whole and the rows after it keep in step.
        {"12\nAnn Lee\n7\nBo\n", {{12, "Ann Lee"}, {7, "Bo"}}},
        // A long name keeps 19 bytes; a double-byte character cut by the 19th is dropped whole.
        {"3\n" + std::string(25, 'n') + "\n4\nx\n", {{3, std::string(19, 'n')}, {4, "x"}}},
        {"3\n" + std::string(18, 'n') + "\xb0\xa1" + "z\n", {{3, std::string(18, 'n')}}},
        // A text that stops being a list ends it; the last name needs no line feed.
        {"5\nEve\nnot a number\nZed\n", {{5, "Eve"}}},
        {"5\nEve\n6\nFay", {{5, "Eve"}, {6, "Fay"}}},
        {"", {}},
        {"12", {{12, ""}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = PayloadBytes().U8(30).U8(169).U8(10).Field("", 28).Text(c.list).Get();
        CUnchainRelationWnd::Row rows[CUnchainRelationWnd::kRows];
        const int count = CUnchainRelationWnd::ReadApprentices(CRecordReader(bytes.data(), bytes.size()), rows);
        ASSERT_EQ(count, int(c.rows.size())) << c.list;
        for (size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(rows[k].id, c.rows[k].first) << c.list;
            EXPECT_EQ(std::string(rows[k].name), c.rows[k].second) << c.list;
        }
    }
    // Twelve pairs give eleven rows; a view that ends in the middle of a name reads nothing past
    // it.
    std::string twelve;
    for (int k = 1; k <= 12; ++k) twelve += std::to_string(k) + "\nn" + std::to_string(k) + "\n";
    std::vector<uint8_t> bytes = PayloadBytes().Field("", 31).Text(twelve).Get();
    CUnchainRelationWnd::Row rows[CUnchainRelationWnd::kRows];
    EXPECT_EQ(CUnchainRelationWnd::ReadApprentices(CRecordReader(bytes.data(), bytes.size()), rows), 11);
    EXPECT_STREQ(rows[10].name, "n11");
    bytes = PayloadBytes().Field("", 31).Field("8\nLongName", 10).Get();
    EXPECT_EQ(CUnchainRelationWnd::ReadApprentices(CRecordReader(bytes.data(), 31 + 6), rows), 1);
    EXPECT_STREQ(rows[0].name, "Long");
}

}  // namespace
