// The group window (records 162/7 and 162/8, the member grid, the leader rules for leaving and
// expelling and the menu that offers them), the organisation donation window, the organisation
// check-state window (its entries, sorts and Join) and the second chat window's buttons. Records
// go through the dispatcher; clicks are screen points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/net/record_reader.h"
#include "client/quest/help_data.h"
#include "client/quest/help_wnd.h"
#include "client/social/auto_wnd.h"
#include "client/social/chat_help_wnd.h"
#include "client/social/check_org_state_wnd.h"
#include "client/social/group_menu_wnd.h"
#include "client/social/org_donate_wnd.h"
#include "client/social/org_wnd.h"
#include "client/ui/chat_edit.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "tests/client/social/social_world.h"
#include "tests/support/payload_bytes.h"

namespace {

using test_support::PayloadBytes;

constexpr int32_t kHero = 101;

class GroupOrgWindows : public SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        g_heroCharacter->real_id = kHero;
        g_hero->m_teamLeader = 1;
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        out.swap(m_sent);
        return out;
    }
    // Record 162/7: a member of team `team` (1..8).
    void Member(int team, int32_t id, int32_t value, const std::string& name) {
        Record(162, PayloadBytes().U8(7).U8(uint8_t(team)).I32(id).I32(value).Field(name, 19));
    }
    CGroupMenuWnd& Group() {
        if (!g_winGame->m_groupMenuWnd) ToggleGroupMenuWnd();
        return *g_winGame->m_groupMenuWnd;
    }
    // The screen point of a member place (team 0..7, member 0..4).
    LPARAM Place(int team, int member) {
        return At(Group(), 60 + 233 * (team / 4), 30 + 89 * (team % 4) + 17 * member + 5);
    }
    static LPARAM Centre(const CWidget& w, const CImageButton* b) {
        return At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2);
    }
    // Runs the menu item with this text.
    void Choose(CPopupMenu* menu, const std::string& text) {
        for (int i = 0; i < menu->m_count; ++i)
            if (text == menu->m_texts[i]) {
                ASSERT_NE(menu->m_callbacks[i].method, nullptr);
                menu->m_callbacks[i].method(&Group(), menu->m_args[i]);
                return;
            }
        FAIL() << "no item " << text;
    }
};

TEST_F(GroupOrgWindows, TheGridMapsPointsToTeamsAndPlacesAndNeverToASixthPlace) {
    struct Case {
        int x, y;
        bool inside;
        int team, member;
    } cases[] = {
        {38, 30, true, 0, 0},      {241, 30 + 17 * 4, true, 0, 4},
        {100, 30 + 88, true, 0, 4},   // the band's last pixels lie under its fifth place
        {100, 30 + 89, true, 1, 0},   {100, 380, true, 3, 4},
        {270, 30, true, 4, 0},        // the second column starts at its own left edge
        {474, 380, true, 7, 4},       {300, 30 + 89 * 2 + 17 * 3, true, 6, 3},
        {37, 100, false, 0, 0},       {242, 100, false, 0, 0},  {269, 100, false, 0, 0},
        {475, 100, false, 0, 0},      {100, 29, false, 0, 0},   {100, 381, false, 0, 0},
    };
    for (const Case& c : cases) {
        int team = -1, member = -1;
        EXPECT_EQ(CGroupMenuWnd::PlaceAt(c.x, c.y, &team, &member), c.inside) << c.x << "," << c.y;
        if (!c.inside) continue;
        EXPECT_EQ(team, c.team) << c.x << "," << c.y;
        EXPECT_EQ(member, c.member) << c.x << "," << c.y;
    }
}

TEST_F(GroupOrgWindows, MembersFillATeamsFirstEmptyPlaceAndAListedIdIsUpdated) {
    // Without a window the records change nothing.
    Member(1, 5, 10, "Ann");
    Record(162, {8});
    EXPECT_EQ(g_winGame->m_groupMenuWnd, nullptr);
    EXPECT_TRUE(Sent().empty());

    CGroupMenuWnd& w = Group();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"team gInfo 101\r\n"}));
    for (int32_t id : {5, 6, 7}) Member(2, id, id * 10, "P" + std::to_string(id));
    Member(2, 6, 99, "Renamed");           // listed: value and name in place
    Member(2, 8, 1, "Eight");
    Member(2, 9, 1, "Nine");
    Member(2, 10, 1, "Ten");               // five places taken: ignored
    Member(0, 11, 1, "Zero");              // no team 0
    Member(9, 12, 1, "Nine");              // nor team 9
    Member(8, 13, 3, "ABCDEFGHIJKLMNOPQRSTUVW");   // the name field is 19 bytes
    const CGroupMenuWnd::Team& t = w.m_teams[1];
    EXPECT_EQ(std::vector<int32_t>(t.id, t.id + 5), (std::vector<int32_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(t.value[1], 99);
    EXPECT_STREQ(t.name[1], "Renamed");
    EXPECT_STREQ(t.name[2], "P7");
    EXPECT_EQ(w.m_teams[0].id[0], 0);
    EXPECT_STREQ(w.m_teams[7].name[0], "ABCDEFGHIJKLMNOPQRS");
    // A record cut short leaves the missing fields 0.
    Record(162, {7, 3, 44, 0});
    EXPECT_EQ(w.m_teams[2].id[0], 44);
    EXPECT_EQ(w.m_teams[2].value[0], 0);

    // 162/8 while open: the blocks are cleared and the group asked for again; closed: nothing.
    Record(162, {8});
    EXPECT_EQ(w.m_teams[1].id[0], 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"team gInfo 101\r\n"}));
    Member(1, 5, 1, "Ann");
    ToggleGroupMenuWnd();
    EXPECT_FALSE(w.IsOpen());
    Record(162, {8});
    EXPECT_EQ(w.m_teams[0].id[0], 5);
    EXPECT_TRUE(Sent().empty());
    // Opening again starts from empty blocks.
    ToggleGroupMenuWnd();
    EXPECT_EQ(w.m_teams[0].id[0], 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"team gInfo 101\r\n"}));
}

TEST_F(GroupOrgWindows, OnlyATeamLeaderMayLeaveAndOnlyTheGroupsLeaderMayExpel) {
    CGroupMenuWnd& w = Group();
    const std::string expel = "Expel the team", leave = "Leave the group";
    struct Case {
        const char* what;
        bool teamLeader;
        int32_t groupLeader;   // the first member of the first team
        int team, member;      // the place clicked
        bool mayExpel, mayLeave;
    } cases[] = {
        {"group leader, another member", true, kHero, 1, 0, true, false},
        {"group leader, own place", true, kHero, 0, 0, false, true},
        {"team leader, another member", true, 55, 1, 0, false, false},
        {"team leader, own place", true, 55, 0, 1, false, true},
        {"no team leader, own place", false, kHero, 0, 0, false, false},
        {"an empty place", true, kHero, 1, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Show(true);
        g_hero->m_teamLeader = c.teamLeader ? 1 : 0;
        Member(1, c.groupLeader, 1, "Lead");
        if (c.groupLeader != kHero) Member(1, kHero, 1, "Nova");
        Member(2, 77, 1, "Bo");
        Sent();

        // Left click: the buttons follow the rules; a disabled one sends nothing.
        EXPECT_EQ(w.OnLButtonDown(0, Place(c.team, c.member)), 1);
        EXPECT_EQ(w.m_expelButton->m_state != kButtonDisabled, c.mayExpel);
        EXPECT_EQ(w.m_leaveButton->m_state != kButtonDisabled, c.mayLeave);
        const int32_t id = w.m_teams[c.team].id[c.member];
        w.OnLButtonDown(0, Centre(w, w.m_expelButton));
        w.OnLButtonDown(0, Centre(w, w.m_leaveButton));
        std::vector<std::string> expected;
        if (c.mayExpel) expected.push_back("team g- " + std::to_string(id) + "\r\n");
        if (c.mayLeave) expected.push_back("team gl " + std::to_string(id) + "\r\n");
        EXPECT_EQ(Sent(), expected);

        // Right click: the menu holds only the allowed items and opens only with one.
        EXPECT_EQ(w.OnRButtonDown(0, Place(c.team, c.member)), 1);
        std::vector<std::string> items;
        if (c.mayExpel) items.push_back(expel);
        if (c.mayLeave) items.push_back(leave);
        EXPECT_EQ(Items(w.m_menu), items);
        EXPECT_EQ(w.m_menu->IsOpen(), !items.empty());
        if (!items.empty()) {
            Choose(w.m_menu, items[0]);
            EXPECT_EQ(Sent(), (std::vector<std::string>{expected[0]}));
            EXPECT_FALSE(w.m_menu->IsOpen());
        }
        w.Show(false);
    }
    // A click in the grid on an empty place clears the selection and both buttons.
    w.Show(true);
    g_hero->m_teamLeader = 1;
    Member(1, kHero, 1, "Nova");
    w.OnLButtonDown(0, Place(0, 0));
    EXPECT_EQ(w.m_leaveButton->m_state, kButtonNormal);
    w.OnLButtonDown(0, Place(5, 2));
    EXPECT_EQ(w.m_selTeam, -1);
    EXPECT_EQ(w.m_leaveButton->m_state, kButtonDisabled);
}

TEST_F(GroupOrgWindows, TheDonationGoesToTheOrganisationNpcOnlyWithAnOrganisationWindow) {
    auto* donate = new COrgDonateWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_orgDonateWnd = donate;
    donate->Show(true);
    const CImageButton* give = donate->m_buttons[0];
    donate->m_amountBox->SetText("250");

    // No organisation window: nothing is sent and the amount stays.
    COrgWnd* org = g_winGame->m_orgWnd;
    g_winGame->m_orgWnd = nullptr;
    donate->OnLButtonDown(0, Centre(*donate, give));
    EXPECT_TRUE(Sent().empty());
    EXPECT_STREQ(donate->m_amountBox->m_text, "250");

    if (!org) org = new COrgWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_orgWnd = org;
    org->m_npcId = 0x7b;
    donate->OnLButtonDown(0, Centre(*donate, give));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# savings.250\r\n"}));
    EXPECT_STREQ(donate->m_amountBox->m_text, "");
    // An empty amount still sends the line.
    donate->OnLButtonDown(0, Centre(*donate, give));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# savings.\r\n"}));
    // A right click closes the window and leaves the click to the windows under it.
    EXPECT_EQ(donate->OnRButtonDown(0, At(*donate, 50, 50)), 0);
    EXPECT_FALSE(donate->IsOpen());
}

class CheckOrgState : public GroupOrgWindows {
protected:
    CCheckOrgStateWnd& Window() {
        if (!g_winGame->m_checkOrgStateWnd) g_winGame->m_checkOrgStateWnd = new CCheckOrgStateWnd(nullptr, 0, 0, 0, 0);
        return *g_winGame->m_checkOrgStateWnd;
    }
    // One entry as its record carries it.
    void Entry(int32_t id, int32_t a, uint16_t b, int32_t ageSeconds, const std::string& state,
               const std::string& name = "Org") {
        const std::vector<uint8_t> p =
            PayloadBytes().U8('a').I32(id).I32(a).U16(b).I32(ageSeconds).Field(state, 4).Field(name, 12).Field("note", 12);
        Window().OnData(CRecordReader(p.data(), p.size()));
    }
    std::vector<int32_t> Ids() {
        std::vector<int32_t> out;
        for (int i = 0; i < Window().m_count; ++i) out.push_back(Window().m_entries[i].id);
        return out;
    }
};

TEST_F(CheckOrgState, EntriesAreUpdatedInPlaceAndTheListStopsAtTwoHundred) {
    CCheckOrgStateWnd& w = Window();
    const int32_t week = CCheckOrgStateWnd::kSecondsPerWeek;
    Entry(1, 10, 5, 3 * week + 5, "\xD1\xE0", "First");
    // An age before now gives a quotient with bit 12 set: 0 weeks.
    Entry(2, 20, 6, -3 * week, "\xB3\xFE");
    Entry(3, 30, 7, INT32_MIN, "\xB3\xFE");
    Entry(4, 40, 8, 3000 * week, "\xB3\xFE");
    EXPECT_EQ(w.m_entries[0].weeks, 3);
    EXPECT_EQ(w.m_entries[1].weeks, 0);
    EXPECT_EQ(w.m_entries[2].weeks, 0);
    EXPECT_EQ(w.m_entries[3].weeks, 3000);
    EXPECT_STREQ(w.m_entries[0].name, "First");
    Entry(1, 11, 5, week, "\xD1\xE0", "Again");
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(w.m_entries[0].valueA, 11);
    EXPECT_STREQ(w.m_entries[0].name, "Again");

    // A payload without the entry tag is ignored; a short one reads zeros past its end.
    const uint8_t other[] = {'b', 9, 0, 0, 0};
    w.OnData(CRecordReader(other, sizeof other));
    const uint8_t shortEntry[] = {'a', 9, 0, 0, 0};
    w.OnData(CRecordReader(shortEntry, sizeof shortEntry));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2, 3, 4, 9}));
    EXPECT_EQ(w.m_entries[4].valueA, 0);

    for (int32_t id = 100; w.m_count < CCheckOrgStateWnd::kEntries; ++id) Entry(id, 1, 1, 0, "");
    Entry(5000, 1, 1, 0, "");
    EXPECT_EQ(w.m_count, CCheckOrgStateWnd::kEntries);
    EXPECT_EQ(Ids().back(), 100 + CCheckOrgStateWnd::kEntries - 6);
    Entry(100, 77, 1, 0, "");   // a listed id is still updated when the list is full
    EXPECT_EQ(w.m_entries[5].valueA, 77);
}

TEST_F(CheckOrgState, EachSortIsDescendingWithItsTieBreak) {
    CCheckOrgStateWnd& w = Window();
    const int32_t week = CCheckOrgStateWnd::kSecondsPerWeek;
    // id, A, B, weeks, state
    Entry(1, 50, 0x8000, 2 * week, "\xB3\xFE");   // B above 32767 counts as large
    Entry(2, 70, 3, 2 * week, "\xC6\xEB");
    Entry(3, 60, 3, 5 * week, "??");                 // no state: the first one's index
    Entry(4, 70, 9, 1 * week, "\xD5\xD4");
    Entry(5, 10, 9, 5 * week, "\xD1\xE0");
    struct Case {
        int kind;
        std::vector<int32_t> order;
    } cases[] = {
        {CCheckOrgStateWnd::kSortB, {1, 4, 5, 2, 3}},      // ties by A: 4 (70) before 5 (10)
        {CCheckOrgStateWnd::kSortState, {2, 4, 1, 3, 5}},  // by state index; 3 and 5 (index 0) by A
        {CCheckOrgStateWnd::kSortA, {2, 4, 3, 1, 5}},      // ties by weeks: 2 (2) before 4 (1)
        {CCheckOrgStateWnd::kSortWeeks, {3, 5, 2, 1, 4}},  // ties by A
    };
    for (const Case& c : cases) {
        w.Sort(c.kind);
        EXPECT_EQ(Ids(), c.order) << "sort " << c.kind;
    }
}

TEST_F(CheckOrgState, JoinAsksForTheSelectedEntryOnly) {
    CCheckOrgStateWnd& w = Window();
    w.Show(true);
    Entry(0x1a2b, 1, 1, 0, "");
    Entry(0x33, 1, 1, 0, "");
    const CImageButton* join = w.m_buttons.back();
    w.OnLButtonDown(0, Centre(w, join));
    EXPECT_TRUE(Sent().empty());
    // The second row, then Join; a click under the last entry keeps the selection.
    w.OnLButtonDown(0, At(w, 40, 75 + 18 + 4));
    EXPECT_EQ(w.m_selected, 1);
    w.OnLButtonDown(0, At(w, 40, 75 + 18 * 5 + 4));
    EXPECT_EQ(w.m_selected, 1);
    w.OnLButtonDown(0, Centre(w, join));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 33# join\r\n"}));
    // Opening again drops the selection.
    w.Show(false);
    w.Show(true);
    w.OnLButtonDown(0, Centre(w, join));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GroupOrgWindows, TheSecondChatWindowsButtonsDoWhatTheirTableSays) {
    // Its add-friend tooltip is line 94, not the first chat window's line 841: the two differ here.
    const char* saved[2] = {g_languageText[94], g_languageText[841]};
    g_languageText[94] = "add friend: 94";
    g_languageText[841] = "add friend: 841";
    auto w = std::make_unique<CChatHelpWnd>(nullptr, 0, 0, 0, 0);
    g_languageText[94] = saved[0];
    g_languageText[841] = saved[1];
    w->Show(true);
    EXPECT_STREQ(w->m_allButtons[CChatWnd::kAddFriend]->m_tooltip, "add friend: 94");
    EXPECT_STREQ(w->m_allButtons[CChatWnd::kMinimise]->m_tooltip, "\xD7\xEE\xD0\xA1\xBB\xAF");
    EXPECT_EQ(std::count(w->m_buttons.begin(), w->m_buttons.end(), w->m_allButtons[CChatWnd::kRestore]), 0);
    const size_t chats = g_winGame->m_privateChats.size();
    const auto press = [&](CChatWnd::Button b) { w->OnLButtonDown(0, Centre(*w, w->m_allButtons[b])); };

    // The buttons without an action change nothing.
    for (CChatWnd::Button b : {CChatWnd::kAddFriend, CChatWnd::kTeam, CChatWnd::kHistory, CChatWnd::kSend, CChatWnd::kClose}) {
        press(b);
        EXPECT_TRUE(Sent().empty()) << b;
        EXPECT_TRUE(w->IsOpen()) << b;
        EXPECT_EQ(g_winGame->m_privateChats.size(), chats) << b;
    }
    press(CChatWnd::kAutoReply);
    ASSERT_NE(g_winGame->m_autoWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_autoWnd->IsOpen());
    ASSERT_NE(g_winGame->m_othersWnd, nullptr);
    const int picker = g_winGame->m_othersWnd->m_pickerState;
    press(CChatWnd::kEmote);
    EXPECT_EQ(g_focusedInput, w->m_input);
    if (g_winGame->m_chatEdit) { EXPECT_EQ(g_winGame->m_chatEdit->m_focused, 0); }
    EXPECT_NE(g_winGame->m_othersWnd->m_pickerState, picker);
    g_winGame->m_savedKeyboardLayout = 5;
    press(CChatWnd::kCloseText);
    EXPECT_EQ(g_winGame->m_savedKeyboardLayout, 0);
    EXPECT_TRUE(w->IsOpen());
    // Minimise opens a new chat window without a partner in the game screen's list.
    press(CChatWnd::kMinimise);
    ASSERT_EQ(g_winGame->m_privateChats.size(), chats + 1);
    CChatWnd* fresh = g_winGame->m_privateChats.back();
    EXPECT_EQ(fresh->m_partnerId, 0);
    EXPECT_TRUE(fresh->IsOpen());
    // Closing this window leaves the list alone; its help shows its topic.
    w->Show(false);
    EXPECT_EQ(g_winGame->m_privateChats.size(), chats + 1);
    w->ShowHelp();
    ASSERT_NE(g_winGame->m_helpWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_helpWnd->IsOpen());
    EXPECT_EQ(std::string(g_winGame->m_helpWnd->m_data->m_pageText).rfind("Private chat", 0), 0u);
}

}  // namespace
