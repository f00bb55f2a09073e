// The person window's organisation page over the org scenario's answers (the header of a
// leader, seven members out of order, two join requests, a note of three lines), fed through
// the dispatcher as record 149.
#include <algorithm>

#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/message_queue.h"
#include "client/social/org_wnd.h"
#include "client/ui/message_wnd.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/character/person_fixture.h"

namespace {

using person_test::Bytes;
using person_test::g_notices;
using person_test::PersonWindow;
using Lines = std::vector<std::string>;

const std::string kOrgScenario = TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/org.scenario";

class OrgPage : public PersonWindow {
protected:
    // Feeds the replies the scenario gives to the line beginning with `trigger`.
    void Answer(const std::string& trigger) {
        std::vector<ScenarioStep> steps;
        std::string error;
        ASSERT_TRUE(LoadScenario(kOrgScenario, &steps, &error)) << error;
        bool inGroup = false;
        for (const ScenarioStep& step : steps) {
            if (step.command == "on") inGroup = step.rest == trigger;
            std::vector<uint8_t> payload;
            if (inGroup && step.command == "reply" && InGamePayload(step, 0, &payload))
                Feed(std::atoi(step.args[0].c_str()), payload);
        }
    }
    // The page as B leaves it, filled with the members, the join requests and the note.
    CPersonWnd& OpenFilled() {
        g_winGame->TogglePersonWnd(2, false);
        CPersonWnd& w = *g_winGame->m_personWnd;
        for (const char* trigger : {"org status", "org joinlist", "org note"}) Answer(trigger);
        TakeSent();
        return w;
    }
    static Lines Names(const CPersonWnd& w) {
        Lines out;
        for (const COrgMember& m : w.m_members)
            if (m.id) out.emplace_back(m.name);
        return out;
    }
    static Lines Items(const CPopupMenu* menu) {
        Lines out;
        for (int i = 0; i < menu->m_count; ++i) out.emplace_back(menu->m_texts[i]);
        return out;
    }
    // Runs a menu's item as a click on it does.
    static void Choose(CPersonWnd& w, CPopupMenu* menu, int item) {
        ASSERT_LT(item, menu->m_count);
        ASSERT_NE(menu->m_callbacks[item].method, nullptr);
        menu->m_callbacks[item].method(&w, menu->m_args[item]);
    }
    // The row of a listed member on the member sub-page (top row 0).
    static int RowY(int row) { return 331 + 18 * row; }
    static Bytes Member(int32_t id, int order, int online, int level, const std::string& post) {
        return std::move(Bytes().U8(91).I32(id).I32(order).U8(online).I32(0).I32(0).U8(level).Field("Mage", 12).I32(0)
                             .Field("M" + std::to_string(id), 12).Field(" " + post, 19));
    }
};

TEST_F(OrgPage, MembersListByRankOnlineAndOrderAndAnUpdateStaysInPlace) {
    g_winGame->TogglePersonWnd(2, false);
    EXPECT_EQ(TakeSent(), Lines{"org status\r\n"});
    Answer("org status");
    CPersonWnd& w = *g_winGame->m_personWnd;
    EXPECT_EQ(Names(w), (Lines{"Bryn", "Hale", "Eli", "Dara", "Cato", "Fenn", "Gale"}));
    EXPECT_EQ(w.m_members[3].level, 26);   // Dara's second record replaced her first
    EXPECT_STREQ(w.m_orgName, "Iron Wolves");
    EXPECT_STREQ(w.m_orgPostText, "Leader");
    EXPECT_EQ(w.m_orgPost, 9);
    EXPECT_EQ(w.m_orgValues[0], 3);
    EXPECT_EQ(w.m_orgValues[9], 50);
    EXPECT_EQ(w.m_memberScroll->GetCount(), 2);   // seven members, six rows
    EXPECT_EQ(w.m_members[0].rank, 99);
    EXPECT_EQ(w.m_members[1].rank, 90);
    EXPECT_EQ(w.m_members[5].rank, 50);
    EXPECT_EQ(w.m_members[6].rank, 0);
    // Removing an unknown member changes nothing; a known one moves the rest up.
    Feed(149, Bytes().U8(95).I32(999).b);
    EXPECT_EQ(Names(w).size(), 7u);
    Feed(149, Bytes().U8(95).I32(2004).b);
    EXPECT_EQ(Names(w), (Lines{"Bryn", "Hale", "Dara", "Cato", "Fenn", "Gale"}));
    EXPECT_EQ(w.m_memberScroll->GetCount(), 0);
}

TEST_F(OrgPage, AFullListDropsALaterNewcomerAndAHigherOnePushesTheLastOut) {
    CPersonWnd& w = OpenFilled();
    Feed(149, Bytes().U8(81).Field("", 31).Field("Many", 12).U8(9).b);   // the header empties both lists
    EXPECT_EQ(w.CountMembers(), 0);
    EXPECT_EQ(w.CountJoinRequests(), 0);
    for (int i = 0; i < 200; ++i) Feed(149, Member(5000 + i, i, 1, i % 90, "Elder").b);
    ASSERT_EQ(w.CountMembers(), 200);
    Feed(149, Member(9001, 0, 1, 1, "Members").b);   // ranks after all of them: dropped
    EXPECT_EQ(w.m_members[199].id, 5199);
    Feed(149, Member(9002, 0, 1, 1, "Leader").b);    // first; the last one goes
    EXPECT_EQ(w.m_members[0].id, 9002);
    EXPECT_EQ(w.m_members[199].id, 5198);
    EXPECT_EQ(w.CountMembers(), 200);
    EXPECT_EQ(w.m_memberScroll->GetCount(), 195);
    // A level sort over the full list ends, ascending.
    w.SortMembers(4);
    for (int i = 0; i + 1 < 200; ++i) ASSERT_LE(w.m_members[i].level, w.m_members[i + 1].level) << i;
}

TEST_F(OrgPage, TabsSendTheirRequestOnlyWhenTheSubPageChanges) {
    CPersonWnd& w = OpenFilled();
    Click(w, 100, 300);
    Click(w, 150, 300);
    Click(w, 40, 300);
    Click(w, 170, 300);
    EXPECT_EQ(TakeSent(), (Lines{"org joinlist\r\n", "org stutus\r\n", "org note\r\n"}));
    EXPECT_EQ(w.m_orgSubPage, 2);
    EXPECT_FALSE(Active(w, w.m_addFriendButton));
    EXPECT_TRUE(Active(w, w.m_leaveButton));
    Press(w, w.m_leaveButton);
    EXPECT_EQ(TakeSent(), Lines{"leave_tribe\r\n"});
}

TEST_F(OrgPage, TheColumnHeadsSortByPostClassAndAlternatingLevel) {
    CPersonWnd& w = OpenFilled();
    Click(w, 60, 320);   // the name column does not sort
    EXPECT_EQ(Names(w), (Lines{"Bryn", "Hale", "Eli", "Dara", "Cato", "Fenn", "Gale"}));
    Click(w, 140, 320);
    EXPECT_EQ(Names(w), (Lines{"Bryn", "Hale", "Gale", "Eli", "Dara", "Cato", "Fenn"}));
    Click(w, 200, 320);
    EXPECT_EQ(Names(w), (Lines{"Bryn", "Gale", "Hale", "Cato", "Dara", "Eli", "Fenn"}));
    Click(w, 245, 320);
    EXPECT_EQ(Names(w), (Lines{"Fenn", "Dara", "Cato", "Gale", "Eli", "Hale", "Bryn"}));
    Click(w, 245, 320);
    EXPECT_EQ(Names(w), (Lines{"Bryn", "Hale", "Eli", "Gale", "Cato", "Dara", "Fenn"}));
    EXPECT_TRUE(TakeSent().empty());
    // The member chosen stays chosen where a sort, a newcomer ranked above it or a leaver above
    // it moves its row; one that leaves is chosen no more.
    Click(w, 60, RowY(2));   // Eli
    const auto chosen = [&] { return w.m_selectedMember >= 0 ? std::string(w.m_members[w.m_selectedMember].name) : "none"; };
    Click(w, 140, 320);
    EXPECT_EQ(chosen(), "Eli") << "sorted";
    Feed(149, Member(2100, 9999, 1, 50, "Leader").b);
    EXPECT_EQ(chosen(), "Eli") << "a newcomer above";
    Feed(149, Bytes().U8(95).I32(w.m_members[0].id).b);
    EXPECT_EQ(chosen(), "Eli") << "a leaver above";
    Feed(149, Bytes().U8(95).I32(w.m_members[w.m_selectedMember].id).b);
    EXPECT_EQ(chosen(), "none");
}

TEST_F(OrgPage, TheLeadersMenuAsksForInfoOnceAndAppointsBanishesAndHandsOver) {
    CPersonWnd& w = OpenFilled();
    RightClick(w, 60, RowY(1));   // Hale, the deputy
    RightClick(w, 60, RowY(1));
    EXPECT_EQ(TakeSent(), Lines{"org info 2007\r\n"});
    EXPECT_EQ(w.m_selectedMember, 1);
    ASSERT_TRUE(w.m_memberMenu->IsOpen());
    EXPECT_EQ(Items(w.m_memberMenu), (Lines{"Appoint", "Banish", "Hand over lead", "Chat", "Cancel"}));
    EXPECT_EQ(Items(w.m_appointMenu), (Lines{"Deputy", "Protector", "Captain", "Elder", "Dismiss deputy", "Cancel"}));
    EXPECT_EQ(w.m_memberMenu->m_hasArrow[0], 1);

    CMessageWnd*& confirm = g_winGame->m_messageWnd;
    Choose(w, w.m_appointMenu, 1);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsOpen());
    EXPECT_STREQ(confirm->m_okCommand, "org appoint 2007.2\r\n");
    confirm->Ok();
    Choose(w, w.m_appointMenu, 4);   // dismissal: the question names the post
    EXPECT_STREQ(confirm->m_okCommand, "org appoint 2007.5\r\n");
    Choose(w, w.m_memberMenu, 1);
    EXPECT_STREQ(confirm->m_okCommand, "org banish 2007\r\n");
    confirm->Ok();
    Choose(w, w.m_memberMenu, 2);
    EXPECT_STREQ(confirm->m_okCommand, "org demise 2007\r\n");
    EXPECT_EQ(TakeSent(), (Lines{"org appoint 2007.2\r\n", "org banish 2007\r\n"}));

    // With the organisation window's flag the entry cancels the hand-over.
    Feed(149, Bytes().U8(97).I32(1).b);
    RightClick(w, 60, RowY(2));
    EXPECT_EQ(Items(w.m_memberMenu)[2], "Cancel demise");
    Choose(w, w.m_memberMenu, 2);
    EXPECT_STREQ(confirm->m_okCommand, "org demise 2004\r\n");
    // The leader's own row opens nothing.
    g_heroCharacter->real_id = 2002;
    w.m_memberMenu->m_open = 0;
    RightClick(w, 60, RowY(0));
    EXPECT_FALSE(w.m_memberMenu->IsOpen());
    EXPECT_TRUE(w.IsOpen());
}

TEST_F(OrgPage, LowerPostsGetReducedMenusOrNone) {
    CPersonWnd& w = OpenFilled();
    struct Case {
        int post, row;     // rows: 0 Bryn (Leader), 1 Hale (Deputy), 2 Eli (Captain), 6 Gale (Left Protector)
        Lines menu, submenu;
    };
    const Case cases[] = {
        {8, 2, {"Appoint", "Banish", "Chat", "Cancel"}, {"Protector", "Elder", "Dismiss captain", "Cancel"}},
        {8, 6, {"Appoint", "Banish", "Chat", "Cancel"}, {"Captain", "Elder", "Dismiss protector", "Cancel"}},
        {8, 0, {}, {}},
        {7, 2, {"Appoint", "Chat", "Cancel"}, {"Elder", "Dismiss captain", "Cancel"}},
        {7, 3, {"Appoint", "Chat", "Cancel"}, {"Captain", "Dismiss elder", "Cancel"}},
        {7, 1, {}, {}},
        {7, 6, {}, {}},
        {6, 2, {}, {}},
    };
    for (const Case& c : cases) {
        w.m_orgPost = c.post;
        w.m_memberMenu->Clear();
        w.m_appointMenu->Clear();
        // Gale, the seventh, is shown once the list is scrolled by one.
        w.m_memberTop = c.row >= CPersonWnd::kOrgRows ? 1 : 0;
        RightClick(w, 60, RowY(c.row - w.m_memberTop));
        EXPECT_EQ(w.m_memberMenu->IsOpen(), !c.menu.empty()) << c.post << " " << c.row;
        if (c.menu.empty()) continue;
        EXPECT_EQ(Items(w.m_memberMenu), c.menu) << c.post << " " << c.row;
        EXPECT_EQ(Items(w.m_appointMenu), c.submenu) << c.post << " " << c.row;
    }
    EXPECT_TRUE(w.IsOpen());
    // Unscrolled, the seventh member lies below the six rows shown: clicks there choose nobody,
    // ask nothing and open no menu (the right click closes the window, as below the rows).
    w.m_memberTop = 0;
    w.m_orgPost = 9;
    w.m_memberMenu->m_open = 0;
    TakeSent();
    Click(w, 60, 330 + 18 * 6 + 1);
    EXPECT_NE(w.m_selectedMember, 6);
    RightClick(w, 60, RowY(6));
    EXPECT_FALSE(w.m_memberMenu->IsOpen());
    EXPECT_NE(w.m_selectedMember, 6);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(w.IsOpen());
    w.Show(true);
    w.SelectPage(2);
    TakeSent();
    // A right click below the rows closes the window.
    RightClick(w, 160, 470);
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(OrgPage, JoinRequestsAreAnsweredByPost5AndUpButtonsSendForTheSelection) {
    CPersonWnd& w = OpenFilled();
    Click(w, 100, 300);
    TakeSent();
    ASSERT_EQ(w.CountJoinRequests(), 2);
    EXPECT_STREQ(w.m_joinRequests[0].text, "Mage");
    w.m_orgPost = 4;
    RightClick(w, 60, RowY(1));
    EXPECT_FALSE(w.m_joinMenu->IsOpen());
    EXPECT_EQ(w.m_selectedJoin, 1);
    w.m_orgPost = 5;
    RightClick(w, 60, RowY(1));
    ASSERT_TRUE(w.m_joinMenu->IsOpen());
    EXPECT_EQ(Items(w.m_joinMenu), (Lines{"Accept", "Refuse", "Close"}));
    Choose(w, w.m_joinMenu, 0);
    Click(w, 60, RowY(0));
    Press(w, w.m_refuseJoinButton);
    EXPECT_EQ(TakeSent(), (Lines{"org accept 3002\r\n", "org refuse 3001\r\n"}));
    // Updates of unknown requests and removals change nothing; a known one goes. The request
    // chosen (3002, the second row) moves up with its row: Accept answers it, not the row's next.
    Click(w, 60, RowY(1));
    Feed(149, Bytes().U8(96).I32(4444).b);
    Feed(149, Bytes().U8(96).I32(3001).b);
    ASSERT_EQ(w.CountJoinRequests(), 1);
    EXPECT_EQ(w.m_joinRequests[0].id, 3002);
    TakeSent();
    w.AnswerJoin(1);
    EXPECT_EQ(TakeSent(), (Lines{"org accept 3002\r\n"})) << "the chosen request left with the row above it";
    // The back to the members: add friend for the selected member.
    Click(w, 40, 300);
    Click(w, 60, RowY(2));
    Press(w, w.m_addFriendButton);
    EXPECT_EQ(TakeSent(), (Lines{"org stutus\r\n", "friend + 2004\r\n"}));
}

TEST_F(OrgPage, TheNoteFillsItsViewAndAClearKeepsOnlyTheJoinRequests) {
    CPersonWnd& w = OpenFilled();
    EXPECT_EQ(std::string(w.m_noteView->m_text).rfind("Gather at the hall", 0), 0u);
    EXPECT_EQ(w.m_noteView->m_firstVisible, 0);
    EXPECT_EQ(w.m_noteScroll->GetCount(), std::max(0, 3 - w.m_noteView->m_visibleLines + 1));
    Click(w, 170, 300);
    w.m_selectedMember = 3;
    Feed(149, {0xFF});
    EXPECT_EQ(w.CountMembers(), 0);
    EXPECT_EQ(w.CountJoinRequests(), 2);
    EXPECT_STREQ(w.m_noteView->m_text, "");
    EXPECT_STREQ(w.m_orgName, "");
    EXPECT_STREQ(w.m_orgPostText, "");
    EXPECT_EQ(w.m_orgSubPage, 0);
    EXPECT_EQ(w.m_selectedMember, 0);
    EXPECT_EQ(w.m_infoMemberId, -1);
    EXPECT_TRUE(Active(w, w.m_addFriendButton));
    // With nobody listed the menu actions do nothing.
    w.OnMemberMenuItem(1);
    w.OnAppointItem(1);
    w.AnswerJoin(1);
    EXPECT_EQ(TakeSent(), (Lines{"org note\r\n", "org accept 3001\r\n"}));
    EXPECT_TRUE(g_winGame->m_messageWnd == nullptr || !g_winGame->m_messageWnd->IsOpen());
}

TEST_F(OrgPage, TheChatEntryOpensAPrivateChatOrNamesTheBlackList) {
    CPersonWnd& w = OpenFilled();
    w.m_selectedMember = 2;   // Eli
    w.OnMemberMenuItem(3);
    ASSERT_EQ(g_winGame->m_privateChats.size(), 1u);
    EXPECT_EQ(g_winGame->m_privateChats[0]->m_partnerId, 2004);
    g_winGame->m_friendWnd = new CFriendWnd(nullptr, 0, 0, 0, 0);
    auto* blocked = new ContactRecord;
    blocked->id = 2001;
    g_winGame->m_friendWnd->m_blacklist.push_back(blocked);
    w.m_selectedMember = 4;   // Cato
    w.OnMemberMenuItem(3);
    EXPECT_EQ(g_winGame->m_privateChats.size(), 1u);
    ASSERT_FALSE(g_notices.empty());
    EXPECT_EQ(g_notices.back(), LanguageLine(958));
}

TEST_F(OrgPage, PostTestsStopAtTheEndOfShortTexts) {
    // Shorter than the lines they are compared with, and the empty text: no rank, no read past.
    for (const char* post : {"", "L", "Lead", "tor", "Protecto"}) EXPECT_EQ(CPersonWnd::PostRank(post), std::string(post) == "Lead" ? 99 : 0) << post;
    CPersonWnd& w = OpenFilled();
    w.m_orgPost = 8;
    Feed(149, Member(2008, 100, 1, 5, "r").b);
    const int row = w.CountMembers() - 1;
    ASSERT_EQ(w.m_members[row].id, 2008);
    w.m_memberTop = row - 5 > 0 ? row - 5 : 0;
    RightClick(w, 60, 331 + 18 * (row - w.m_memberTop));
    EXPECT_EQ(Items(w.m_appointMenu), (Lines{"Protector", "Captain", "Elder", "Cancel"}));
}

}  // namespace
