// The organisation window's records as the dispatcher hands them over (record 149 short and
// long, record 53, record 169/28-29) on a game screen of stand-ins: the member order, the lists'
// limits, the ranking, the research lists, the wars, closing, and the Learn button's costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/skill_cost.h"
#include "client/dispatch/dispatch.h"
#include "client/items/skill_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/org_roll_wnd.h"
#include "client/social/org_state_wnd.h"
#include "client/social/org_wnd.h"
#include "tests/support/call_log.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "tests/client/ui_text/recording_target.h"
#include "tests/support/dispatch_world.h"

namespace {

struct Payload {
    std::vector<uint8_t> bytes;
    Payload& U8(int v) { bytes.push_back(uint8_t(v)); return *this; }
    Payload& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Payload& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8((uint32_t(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // A text in a field of n bytes (NUL-padded; cut when longer).
    Payload& Field(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
        return *this;
    }
    Payload& Text(const std::string& s) { return Field(s, s.size()).U8(0); }
};

class OrgWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::MakeDispatchWorld();
        // The post titles; "Deputy treasurer" also begins with the deputy's six bytes.
        m_lines.reserve(32);
        const std::pair<int, const char*> lines[] = {
            {487, "Leader"}, {852, "Deputy"}, {858, "Deputy treasurer"}, {859, "Quartermaster"}, {860, "Loremaster"},
            {861, "Gatekeeper"}, {862, "Herald of roads"}, {854, "Captain"}, {853, "Elder"}, {507, "Member"},
            {508, "saved"}, {64, "Cash"}, {452, "Vigour"}, {949, "Forging"}};
        for (const auto& [n, text] : lines) {
            m_lines.emplace_back(text);
            g_languageText[n] = m_lines.back().c_str();
        }
        call_log::Clear();
    }
    void TearDown() override {
        test_support::ReleaseDispatchWorld();
        for (const char*& line : g_languageText) line = "";
        for (SkillCostEntry& e : g_skillCostTable) e = SkillCostEntry{};
        call_log::Clear();
    }

    static void Short(int type, const Payload& p) {
        std::vector<uint8_t> record = {uint8_t(p.bytes.size() + 2), uint8_t(type)};
        record.insert(record.end(), p.bytes.begin(), p.bytes.end());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        DispatchServerMessage(buffer.data(), buffer.size());
    }
    static void Long(int type, const Payload& p) {
        const size_t length = p.bytes.size() + 3;
        std::vector<uint8_t> record = {0xFF, 0xFF, uint8_t(length & 0xFF), uint8_t(length >> 8), uint8_t(type)};
        record.insert(record.end(), p.bytes.begin(), p.bytes.end());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        HandleServerMessage(nullptr, buffer.data(), buffer.size());
    }
    static void Org(const Payload& p) { Short(149, p); }
    static COrgWnd& Window() { return *g_winGame->m_orgWnd; }

    static void OpenRoll(int rank = 9) { Org(Payload().U8(10).I32(0x7b).U8(rank).Field("Wolves", 12)); }
    static void Member(int32_t id, const std::string& title, int online, int32_t join, int32_t savings = 0,
                       const std::string& name = "m") {
        Org(Payload().U8(11).I32(id).I32(join).U8(online).I32(savings).I32(7).U8(20).Field(name, 12).Field(title, 19));
    }
    static std::vector<int32_t> Roll() {
        std::vector<int32_t> ids;
        for (const COrgWnd::Member& m : Window().m_members)
            if (m.id) ids.push_back(m.id);
        return ids;
    }

    std::vector<std::string> m_lines;
};

TEST_F(OrgWindow, MembersListByPostRankThenOnlineThenJoinTimeAndKeepTheirPlaceWhenSentAgain) {
    OpenRoll();
    ASSERT_TRUE(Window().IsOpen());
    Member(1, "Member", 1, 300);
    Member(2, "Leader", 0, 100);
    Member(3, "Deputy treasurer", 0, 100);   // ranks 80 by the deputy's bytes, not 70
    Member(4, "Quartermaster", 1, 100);
    Member(5, "Member", 1, 200);
    Member(6, "Member", 1, 200);               // same rank, flag and time: before the one listed
    Member(7, "Member", 0, 50);
    Member(8, "\xA3\xAD\xA3\xAD", 1, 1);        // no post
    Member(9, "Captain", 1, 100);
    Member(10, "Elder", 1, 100);
    EXPECT_EQ(Roll(), (std::vector<int32_t>{2, 3, 4, 9, 10, 6, 5, 1, 7, 8}));
    EXPECT_EQ(Window().m_members[1].postRank, 80);
    // Promoted to leader: replaced where he stands.
    Member(1, "Leader", 1, 300);
    EXPECT_EQ(Roll(), (std::vector<int32_t>{2, 3, 4, 9, 10, 6, 5, 1, 7, 8}));
    EXPECT_EQ(Window().m_members[7].postRank, 99);
}

TEST_F(OrgWindow, FullListsDropTheNewcomer) {
    OpenRoll();
    for (int i = 1; i <= 201; ++i) Member(i, "Member", 1, i);
    EXPECT_EQ(Window().MemberCount(), 200);
    EXPECT_EQ(Window().m_members[199].id, 200);
    EXPECT_EQ(Window().m_bars[COrgWnd::kMemberBar]->GetCount(), 190);

    Org(Payload().U8(20).I32(0x7b).U8(9).Field("Founding", 12));
    EXPECT_EQ(Window().m_membersView, 0);
    for (int i = 1; i <= 31; ++i) Org(Payload().U8(21).I32(i).I16(10).Field("a", 19));
    EXPECT_EQ(Window().ApplicantCount(), 30);
    EXPECT_EQ(Window().m_applicants[29].id, 30);

    // A research item for none of the thirteen fixed ids.
    Org(Payload().U8(31).I32(123456).I16(4).I16(0).I32(9).Text("Stray"));
    for (const COrgWnd::ResearchItem& item : Window().m_list1) EXPECT_NE(item.id, 123456);
    Org(Payload().U8(31).I32(560010).I16(4).I16(0).I32(9).Text("Vigour II"));
    EXPECT_EQ(Window().m_list1[0].level, 4);
    EXPECT_STREQ(Window().m_list1[0].name, "Vigour II");
}

TEST_F(OrgWindow, RemovingAnUnknownMemberClearsOnlyTheDetails) {
    OpenRoll();
    Member(1, "Leader", 1, 10);
    Member(2, "Member", 1, 10);
    Org(Payload().U8(12).I32(2).U8(1).I32(0).I32(0).Field("note", 8));
    EXPECT_EQ(Window().m_memberDetails.id, 2);
    EXPECT_EQ(Window().m_memberDetails.level, 20);
    Org(Payload().U8(13).I32(99));
    EXPECT_EQ(Window().m_memberDetails.id, 0);
    EXPECT_EQ(Roll(), (std::vector<int32_t>{1, 2}));
    Org(Payload().U8(13).I32(1));
    EXPECT_EQ(Roll(), (std::vector<int32_t>{2}));
}

TEST_F(OrgWindow, TheRankingListsSaversAndTheHerosOwnSavings) {
    OpenRoll();
    Member(1, "Leader", 1, 10);
    Member(test_support::kHeroCharacterId, "Member", 1, 10, 0, "Hero");
    Org(Payload().U8(60).I32(0x7b).I32(500));
    EXPECT_EQ(Window().m_page, COrgWnd::kSavingsPage);
    EXPECT_EQ(Window().m_rankingCount, 0);
    EXPECT_EQ(Window().m_rankingBox->GetViewLine(), -1);
    EXPECT_EQ(Window().m_bars[COrgWnd::kRankingBar]->GetCount(), 0);

    Member(3, "Member", 1, 10, 40, "Low saver");
    Org(Payload().U8(62).I32(70));
    ASSERT_EQ(Window().m_rankingCount, 2);
    EXPECT_EQ(Window().m_members[Window().m_ranking[0]].id, test_support::kHeroCharacterId);
    EXPECT_EQ(Window().m_members[Window().m_ranking[1]].id, 3);
    EXPECT_EQ(Window().m_ranking[2], -1);
    EXPECT_EQ(Window().m_bars[COrgWnd::kRankingBar]->GetCount(), 0);  // fewer than twelve lines
    Org(Payload().U8(61).I32(900));
    EXPECT_EQ(Window().m_savingsTotal, 900);
}

TEST_F(OrgWindow, SkillTextsReachBothResearchListsAndLongRecordsNeedTheWindow) {
    Long(149, Payload().U8(10).I32(1).U8(9).Field("Early", 12));
    EXPECT_EQ(g_winGame->m_orgWnd, nullptr);
    OpenRoll();
    Window().m_list2[1].id = 560010;
    Long(53, Payload().I32(560010).Text("Raises vigour."));
    EXPECT_STREQ(Window().m_list1[0].desc, "Raises vigour.");
    EXPECT_STREQ(Window().m_list2[1].desc, "Raises vigour.");
    EXPECT_STREQ(Window().m_list2[0].desc, "");
    EXPECT_STREQ(Window().m_list2[0].name, "Forging");
    Long(149, Payload().U8(61).I32(77));
    EXPECT_EQ(Window().m_savingsTotal, 77);
}

TEST_F(OrgWindow, ARepeatedWarNameIsDroppedAndTheFiftyFirstReplacesTheLast) {
    Org(Payload().U8(50).I32(0x7b).U8(9).U8(0).Field("Wolves", 12));
    EXPECT_EQ(Window().m_page, COrgWnd::kWarPage);
    auto war = [](int32_t id, const std::string& first) {
        Org(Payload().U8(51).I32(id).I32(id * 2).Field(first, 12).Field("lead er", 12));
    };
    war(1, "Foxes");
    war(2, "Foxes");
    EXPECT_EQ(Window().m_warCount, 1);
    EXPECT_STREQ(Window().m_wars[0].second, "lead");
    for (int i = 3; i <= 52; ++i) war(i, "Clan" + std::to_string(i));
    EXPECT_EQ(Window().m_warCount, 49);
    EXPECT_EQ(Window().m_wars[49].id, 52);      // 51 and then 52 took the last place
    EXPECT_EQ(Window().m_wars[48].id, 50);
    // A repeat of a listed name leaves the last entry as it is.
    war(60, "Foxes");
    EXPECT_EQ(Window().m_wars[49].id, 52);
    EXPECT_EQ(Window().m_bars[COrgWnd::kWarBar]->GetCount(), 40);

    // The notice keeps 254 bytes and never half a character.
    Long(149, Payload().U8(52).Text(std::string(253, 'a') + "\xB0\xA1" + "tail"));
    EXPECT_EQ(std::strlen(Window().m_warNotice), 253u);
}

TEST_F(OrgWindow, LearnModeOpensTheResearchPageAndClosingClearsItWithTheWars) {
    Short(169, Payload().U8(29).I32(0x55));
    COrgWnd& w = Window();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_page, COrgWnd::kResearchPage);
    EXPECT_EQ(w.m_learnList, 1);
    EXPECT_EQ(w.m_learnMode, 1);
    EXPECT_EQ(w.m_tabsEnabled, 0);
    EXPECT_EQ(w.m_npcId, 0x55);
    EXPECT_EQ(w.m_buttonList[COrgWnd::kList2]->m_state, kButtonDisabled);
    EXPECT_EQ(w.m_activeButtons[3], w.m_buttonList[COrgWnd::kLearn]);
    Short(169, Payload().U8(28).I32(0x56));
    EXPECT_EQ(w.m_learnList, 0);

    Org(Payload().U8(50).I32(0x7b).U8(3).U8(0).Field("Wolves", 12));
    Org(Payload().U8(51).I32(4).I32(1).Field("Foxes", 12).Field("Tarn", 12));
    Org(Payload().U8(52).Text("war!"));
    EXPECT_EQ(w.m_activeButtonCount, 1);       // rank 3, war kind 0: Close alone
    Org(Payload().U8(-1 & 0xFF));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_learnMode, 0);
    EXPECT_EQ(w.m_learnList, 0);
    EXPECT_EQ(w.m_warCount, 0);
    EXPECT_EQ(w.m_wars[0].id, 0);
    EXPECT_EQ(w.m_selectedWar, -1);
    EXPECT_STREQ(w.m_warNotice, "");
    EXPECT_EQ(w.m_noticeBox->GetViewLine(), -1);
    EXPECT_STREQ(w.m_researchBox->m_text, "");
    // Without a person window, sub-type -1 makes none.
    EXPECT_EQ(g_winGame->m_personWnd, nullptr);
}

TEST_F(OrgWindow, OtherWindowsGetTheirSubTypes) {
    OpenRoll();
    call_log::Clear();
    for (int sub : {14, 53, 54, 80, 97}) Org(Payload().U8(sub).I32(3));
    ASSERT_NE(g_winGame->m_orgStateWnd, nullptr);
    EXPECT_EQ(g_winGame->m_orgStateWnd->m_kept[0], 3);
    ASSERT_NE(g_winGame->m_lookOrgWnd, nullptr);
    ASSERT_NE(g_winGame->m_lookOrgListWnd, nullptr);
    EXPECT_FALSE(g_winGame->m_lookOrgWnd->IsOpen());  // kind 3 is no kind the roll windows know
    EXPECT_NE(g_winGame->m_personWnd, nullptr);
    EXPECT_EQ(Window().m_demise, 3);
    Org(Payload().U8(100));
    EXPECT_EQ(Window().m_tabsEnabled, 1);
}

// The Learn button follows the hero's experience against the first cost-table value (or the
// 5893 formula in learn mode) and his cash against the second.
TEST_F(OrgWindow, LearnIsEnabledExactlyWhenTheHeroReachesBothCosts) {
    g_skillCostTable[2] = {700, 40};   // silver 700 (first value), experience 40 (second)
    Short(169, Payload().U8(28).I32(0x55));
    COrgWnd& w = Window();
    w.m_learnMode = 0;                  // the cost table's costs
    CSkillWnd* skills = new CSkillWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_skillWnd = skills;
    skills->m_skillGroups[0].id = 2100;
    skills->m_skillGroups[0].level = 2;
    std::strcpy(skills->m_skillGroups[0].name, "Vigour");
    w.m_selected1 = 0;
    CImageButton* learn = w.m_buttonList[COrgWnd::kLearn];
    struct Case {
        uint32_t experience;
        int32_t cash;
        bool enabled;
    } cases[] = {{700, 40, true}, {699, 40, false}, {700, 39, false}, {100000, 100000, true}};
    for (const Case& c : cases) {
        g_hero->m_experience = c.experience;
        g_hero->m_money = c.cash;
        w.SetSkillText(560010, "text");
        EXPECT_EQ(learn->m_state != kButtonDisabled, c.enabled) << c.experience << " " << c.cash;
    }
    // Learn mode, list 1: experience (2+1)^2*5893+6295 = 59332, cash (2+1)^2*5005+4005*2+7010 = 60065.
    w.m_learnMode = 1;
    w.m_learnList = 1;
    g_hero->m_experience = 59332;
    g_hero->m_money = 60065;
    w.SetSkillText(1, "");
    EXPECT_NE(learn->m_state, kButtonDisabled);
    g_hero->m_money = 60064;
    w.SetSkillText(1, "");
    EXPECT_EQ(learn->m_state, kButtonDisabled);
    // Without the skill in the skill window the button keeps its state.
    skills->m_skillGroups[0].id = 0;
    g_hero->m_money = 1 << 30;
    w.SetSkillText(1, "");
    EXPECT_EQ(learn->m_state, kButtonDisabled);
}

// The current research names its item by the low 16 bits of the id: the real ids (560010 up)
// are found, and the bar is shown on the row of that name.
TEST_F(OrgWindow, TheCurrentResearchIsFoundByTheLowBitsOfItsIdAndMarksItsRow) {
    Org(Payload().U8(30).I32(0x7b).U8(9).I16(5).I16(0).Field("Wolves", 12));
    Org(Payload().U8(31).I32(560010).I16(3).I16(0).I32(60).Text("Vigour"));
    Org(Payload().U8(31).I32(560020).I16(5).I16(0).I32(200).Text("Wisdom"));
    COrgWnd& w = Window();
    Org(Payload().U8(32).I16(560020 & 0xFFFF).Text("Wisdom"));   // low bits 35732: negative as int16
    EXPECT_EQ(w.m_currentResearch.id, 560020);
    EXPECT_EQ(w.m_currentResearch.level, 5);
    EXPECT_FALSE(w.IsCurrentResearch(w.m_list1[0]));
    EXPECT_TRUE(w.IsCurrentResearch(w.m_list1[1]));
    // An id of no listed item is kept as sent; the row of its name still shows the bar.
    Org(Payload().U8(32).I16(0x9001).Text("Vigour"));
    EXPECT_EQ(w.m_currentResearch.id, 0x9001);
    EXPECT_TRUE(w.IsCurrentResearch(w.m_list1[0]));
    // Cleared: no row.
    Org(Payload().U8(33));
    EXPECT_FALSE(w.IsCurrentResearch(w.m_list1[0]));
}

// The research page's entries describe themselves in the hover box; other pages do not.
TEST_F(OrgWindow, TheResearchPageDescribesItsEntriesInTheHoverBox) {
    Org(Payload().U8(30).I32(0x7b).U8(9).I16(5).I16(0).Field("Wolves", 12));
    Window().SetSkillText(560010, "Raises vigour.");
    CHoverBox& box = *g_winGame->m_hoverBox;
    RecordingTarget target;
    ASSERT_NE(g_dialogServices.hoverRows, nullptr);
    box.m_owner = &Window();
    box.m_index = 1;
    EXPECT_TRUE(g_dialogServices.hoverRows(box, target));
    EXPECT_NE(target.GlyphText().find("vigour"), std::string::npos) << target.GlyphText();
    target.ops.clear();
    box.m_index = 2;   // no description yet: the row still ends the search, and shows nothing
    EXPECT_TRUE(g_dialogServices.hoverRows(box, target));
    EXPECT_EQ(target.GlyphText(), "");
    Window().m_page = COrgWnd::kNotesPage;
    EXPECT_FALSE(g_dialogServices.hoverRows(box, target));
    box.m_owner = nullptr;
}

// The name is centred around x 135 and never starts left of x 35.
TEST_F(OrgWindow, TheNameStartsAtThirtyFiveFromTwentyNineCharacters) {
    const std::pair<int, int> cases[] = {{0, 135}, {12, 93}, {28, 37}, {29, 35}, {40, 35}};
    for (const auto& [length, x] : cases) EXPECT_EQ(COrgWnd::NameX(length), x) << length;
}

}  // namespace
