// The social panel: the friend panel's controls hosted on its friends and black-list pages, the
// master page's lists from record 169, the find-player and find-friend windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/net/record_reader.h"
#include "client/quest/help_data.h"
#include "client/quest/help_wnd.h"
#include "client/social/find_friend_wnd.h"
#include "client/social/find_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/ui/button.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/list_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/social/social_world.h"
#include "tests/support/friend_lists.h"

namespace {

constexpr char kCrLf[] = "\r\n";

class SocialPanel : public SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        CFriendWnd::ResetRefreshClock();
        g_winGame->ToggleMasterSysFriendWnd();
        m_host = g_winGame->m_masterSysFriendWnd;
        ASSERT_NE(m_host, nullptr);
        m_sent.clear();
    }

    // A friend with the profile fields the filters and the profile read.
    void AddFriend(int32_t id, const std::string& name, int level, uint8_t sex = 1, const std::string& first = "",
                   bool online = false) {
        std::vector<uint8_t> data = test_contacts::FriendData(name);
        data[2] = sex;
        data[4] = uint8_t(level);
        data[5] = uint8_t(level >> 8);
        std::memcpy(data.data() + 6, first.data(), first.size());
        m_friends->AddFriend(id, CRecordReader(data.data(), data.size()));
        if (online) m_friends->SetFriendOnline(id, 1);
    }
    // Record 169/11-13 as the dispatcher hands it on (from the sub-type byte).
    static std::vector<uint8_t> Member(uint8_t sub, uint8_t online, int32_t id, const std::string& name) {
        std::vector<uint8_t> d = {sub, online, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
        std::string padded = name;
        padded.resize(19, 0);
        d.insert(d.end(), padded.begin(), padded.end());
        return d;
    }
    void Data(const std::vector<uint8_t>& d) { m_host->OnData(CRecordReader(d.data(), d.size())); }
    std::vector<std::string> Names(const std::vector<CMasterSysFriendWnd::Entry>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(std::string(e.name) + (e.online ? "" : "(off)"));
        return out;
    }
    // Runs the item of a menu whose text is the language line (its target is `object`).
    static void Choose(CPopupMenu* menu, void* object, int line) {
        for (int i = 0; i < menu->m_count; ++i)
            if (std::string(menu->m_texts[i]) == LanguageLine(line)) {
                ASSERT_NE(menu->m_callbacks[i].method, nullptr);
                menu->m_callbacks[i].method(object, menu->m_args[i]);
                return;
            }
        FAIL() << "no item of line " << line;
    }
    static std::string Sent(const std::string& line) { return line + kCrLf; }
    // Presses a button of a window through its left click (strictly inside its rectangle).
    static void Click(CWidget& w, const CImageButton* b) {
        w.OnLButtonDown(0, At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2));
    }
    void Tab(int page) { m_host->OnLButtonDown(0, At(*m_host, 29 + 45 * page + 10, 55)); }

    CMasterSysFriendWnd* m_host = nullptr;
};

// ---- the friend panel on the host's pages ------------------------------------------------------

TEST_F(SocialPanel, TheFriendKeyOpensTheFriendsPageAndTheTabsSwitchTheButtonSets) {
    EXPECT_TRUE(m_host->IsOpen());
    EXPECT_EQ(m_host->m_page, CMasterSysFriendWnd::kFriendsPage);
    EXPECT_EQ(m_friends->m_x, m_host->m_x);
    EXPECT_EQ(m_host->m_x, 800 - m_host->m_width);
    EXPECT_EQ(m_host->m_y, 157);
    ASSERT_EQ(m_friends->m_buttonCount, 7);
    for (int i = 0; i < 7; ++i) EXPECT_GT(m_friends->m_buttonSet[i]->m_state, kButtonDisabled) << i;

    // The strangers page: only the Friends tab can be pressed.
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    m_friends->m_selectedFriend = 0;
    m_friends->m_page = CFriendWnd::kPageStrangers;
    m_friends->SetPage(CFriendWnd::kPageStrangers);
    for (int i = 0; i < m_friends->m_buttonCount; ++i) {
        CImageButton* b = m_friends->m_buttonSet[i];
        EXPECT_EQ(b->m_state == kButtonDisabled, b != m_friends->m_buttons[CFriendWnd::kFriendsTab]) << i;
    }
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kRemove]);
    EXPECT_TRUE(m_sent.empty());
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kFriendsTab]);
    EXPECT_EQ(m_friends->m_page, CFriendWnd::kPageFriends);

    // The black-list tab: four buttons, Befriend disabled.
    test_contacts::AddBlacklisted(*m_friends, 77, "Eve");
    Tab(2);
    EXPECT_EQ(m_host->m_page, CMasterSysFriendWnd::kBlacklistPage);
    ASSERT_EQ(m_friends->m_buttonCount, 4);
    m_friends->m_selectedBlacklisted = 0;
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kBefriend]);
    EXPECT_TRUE(m_sent.empty());
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kLook]);
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kBlackSearch]);
    EXPECT_EQ(m_sent, (std::vector<std::string>{Sent("desc char 77"), Sent("black search 77 Eve")}));
    // The host's own table on these pages is its close button alone.
    EXPECT_EQ(m_host->m_table.size(), 1u);
}

TEST_F(SocialPanel, OpeningTwiceWithinTenSecondsRefreshesOnce) {
    CFriendWnd& panel = *m_friends;
    panel.Show(true);
    panel.Show(false);
    m_clock->Advance(9000);
    panel.Show(true);
    panel.Show(false);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("friend refresh")});
    m_clock->Advance(1500);
    panel.Show(true);
    EXPECT_EQ(m_sent.size(), 2u);
    // Showing an open panel asks nothing.
    m_clock->Advance(20000);
    panel.Show(true);
    EXPECT_EQ(m_sent.size(), 2u);
}

TEST_F(SocialPanel, TheFriendRowMenuActsOnTheSelectedFriend) {
    AddFriend(41, "Ada", 20, 1, "", true);
    AddFriend(42, "Ben", 20);
    m_friends->RebuildList();   // Ada (online) first
    // The organisation invitation needs a group label and the rank to manage it.
    auto hasInvite = [&] {
        m_friends->RebuildFriendMenu();
        const auto items = Items(m_friends->m_friendMenu);
        return std::find(items.begin(), items.end(), LanguageLine(190)) != items.end();
    };
    EXPECT_FALSE(hasInvite());
    std::strcpy(g_heroCharacter->m_groupLabel, "Wolves");
    EXPECT_FALSE(hasInvite());
    g_hero->m_groupRank = 5;
    EXPECT_TRUE(hasInvite());
    g_heroCharacter->m_groupLabel[0] = 0;
    EXPECT_FALSE(hasInvite());
    std::strcpy(g_heroCharacter->m_groupLabel, "Wolves");

    m_friends->m_selectedFriend = 0;
    m_friends->RebuildFriendMenu();
    for (int line : {188, 186, 190, 31}) Choose(m_friends->m_friendMenu, m_friends, line);
    EXPECT_EQ(m_sent, (std::vector<std::string>{Sent("friend info 41"), Sent("team + 41"), Sent("org invite 41"),
                                                Sent("friend - 41")}));
    // Team with the offline friend selected sends nothing, from the menu or the button.
    m_sent.clear();
    m_friends->m_selectedFriend = 1;
    Choose(m_friends->m_friendMenu, m_friends, 186);
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kTeam]);
    Choose(m_friends->m_friendMenu, m_friends, 189);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("black + 42 Ben")});
    // No selection: nothing.
    m_sent.clear();
    m_friends->m_selectedFriend = -1;
    for (int line : {188, 31}) Choose(m_friends->m_friendMenu, m_friends, line);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(SocialPanel, RightClicksOpenTheRowMenuTheEmptyAreaMenuOrCloseThePanel) {
    AddFriend(41, "Ada", 20);
    CListBox* list = m_friends->m_friendsList;
    const int rowY = CFriendWnd::kListY + list->GetRowHeight() / 2;
    m_host->OnMouseMove(0, At(*m_host, 60, rowY));
    m_host->OnRButtonDown(0, At(*m_host, 60, rowY));
    EXPECT_TRUE(m_friends->m_friendMenu->IsOpen());
    EXPECT_EQ(m_friends->m_selectedFriend, 0);
    // Below the last row: the empty-area menu.
    const int below = CFriendWnd::kListY + 5 * list->GetRowHeight();
    m_host->OnMouseMove(0, At(*m_host, 60, below));
    m_host->OnRButtonDown(0, At(*m_host, 60, below));
    EXPECT_TRUE(m_friends->m_emptyAreaMenu->IsOpen());
    EXPECT_EQ(Items(m_friends->m_emptyAreaMenu), (std::vector<std::string>{LanguageLine(162), LanguageLine(18)}));
    // Outside the lists and buttons the panel closes and the friend panel reports it not taken.
    EXPECT_EQ(m_friends->OnRButtonDown(0, At(*m_host, 100, 40)), 0);
    m_host->OnRButtonDown(0, At(*m_host, 100, 40));
    EXPECT_FALSE(m_host->IsOpen());
}

// Through the game screen: resting on a friend's row shows the profile; a right click there
// opens the row menu in its place, so that the box does not cover the menu's items.
TEST_F(SocialPanel, ARowMenuTakesThePlaceOfTheProfileBox) {
    AddFriend(41, "Ada", 20);
    const int rowY = CFriendWnd::kListY + m_friends->m_friendsList->GetRowHeight() / 2;
    CHoverBox* box = g_winGame->m_hoverBox;
    ASSERT_NE(box, nullptr);
    g_winGame->OnMouseMove(0, At(*m_host, 60, rowY));
    EXPECT_EQ(box->m_owner, m_friends);
    EXPECT_EQ(box->m_index, 1);
    g_winGame->OnRButtonDown(0, At(*m_host, 60, rowY));
    EXPECT_TRUE(m_friends->m_friendMenu->IsOpen());
    EXPECT_EQ(box->m_owner, nullptr);
    EXPECT_EQ(box->m_index, 0);
}

TEST_F(SocialPanel, TheProfileNamesTheFriendAndNeverReadsTheTextsAsFormats) {
    AddFriend(41, "A%sB%n", 30, 1, "50%d");
    const CFriendEntry& e = *m_friends->FriendAt(0);
    const std::string base = "ID: 41\n" + std::string(LanguageLine(490)) + ": A%sB%n\n" + LanguageLine(172) + ": Boy\n" +
                             LanguageLine(174) + ": 30\n" + LanguageLine(208) + ": 50%d\n" + LanguageLine(223) + ": \n";
    EXPECT_EQ(CFriendWnd::ProfileText(e), base);
    const std::vector<uint8_t> info = {7, 0, 0, 0, 9, 0, 0, 0, '1', '0', '0', '%', 's', 0};
    m_friends->SetFriendInfo(41, CRecordReader(info.data(), info.size()));
    EXPECT_EQ(CFriendWnd::ProfileText(e),
              base + LanguageLine(902) + ": 7/9\n" + LanguageLine(523) + ": 100%s\n");
    // Sex 0 and 2 read as a girl.
    m_friends->FriendAt(0)->m_sex = 2;
    EXPECT_NE(CFriendWnd::ProfileText(e).find(": Girl\n"), std::string::npos);
}

// ---- the master page ---------------------------------------------------------------------------

TEST_F(SocialPanel, TheMasterPageListsFromRecordsWithOfflineEntriesLast) {
    Tab(0);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("teacher mytongmen")});
    m_sent.clear();
    Click(*m_host, m_host->m_buttonIds[CMasterSysFriendWnd::kApprenticesButton]);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("teacher mytudi")});
    Data(Member(11, 0, 501, "Cy"));
    Data(Member(11, 1, 502, "Di"));
    Data(Member(11, 0, 503, "Ed"));
    Data(Member(11, 1, 504, "Fa"));
    EXPECT_EQ(Names(m_host->m_apprentices), (std::vector<std::string>{"Di", "Fa", "Cy(off)", "Ed(off)"}));
    // Sent again: the row changes in place; going offline moves it last.
    Data(Member(11, 1, 503, "Eddy"));
    Data(Member(11, 0, 502, "Di"));
    EXPECT_EQ(Names(m_host->m_apprentices), (std::vector<std::string>{"Fa", "Eddy", "Di(off)", "Cy(off)"}));
    for (int id = 505; id <= 511; ++id) Data(Member(11, 1, id, "X"));
    EXPECT_EQ(m_host->m_bars[CMasterSysFriendWnd::kApprentices]->GetCount(), 0);
    Data(Member(11, 1, 512, "Y"));   // the 12th
    EXPECT_EQ(m_host->m_bars[CMasterSysFriendWnd::kApprentices]->GetCount(), 2);

    // The dissolve buttons: no master, nothing; a selected apprentice is dismissed.
    m_sent.clear();
    Click(*m_host, m_host->m_buttonIds[CMasterSysFriendWnd::kDissolveMaster]);
    EXPECT_TRUE(m_sent.empty());
    m_host->OnLButtonDown(0, At(*m_host, 40, 147 + 16 + 3));
    EXPECT_EQ(m_host->ShownView().selected, 1);
    // Fa, above, goes offline and moves last: the selection stays with Eddy.
    Data(Member(11, 0, 504, "Fa"));
    EXPECT_EQ(m_host->ShownView().selected, 0);
    Click(*m_host, m_host->m_buttonIds[CMasterSysFriendWnd::kDissolveApprentice]);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("teacher dissolve_tudi 503")});
    std::vector<uint8_t> master = {13, 0x59, 0x02, 0, 0, 1, 4, 0x2c, 0x01, 'S', 'a', 'g', 'e'};
    master.resize(30, 0);
    Data(master);
    EXPECT_EQ(m_host->m_master.id, 601);
    EXPECT_EQ(m_host->m_master.score, 300);
    EXPECT_STREQ(m_host->m_master.name, "Sage");
    m_sent.clear();
    Click(*m_host, m_host->m_buttonIds[CMasterSysFriendWnd::kDissolveMaster]);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("teacher dissolve_shifu 601")});

    // Page 0 again from page 1 asks again; the page it shows asks nothing.
    m_sent.clear();
    Tab(0);
    EXPECT_TRUE(m_sent.empty());
    Tab(1);
    Tab(0);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("teacher mytudi")});
    EXPECT_TRUE(m_host->m_apprentices.empty());
}

TEST_F(SocialPanel, TheRowMenuSkipsTheHeroAndTheCursorModesFinishOnAPlayer) {
    Tab(0);
    g_heroCharacter->real_id = 700;
    Data(Member(12, 1, 700, "Nova"));
    Data(Member(12, 1, 701, "Gil"));
    m_host->OnRButtonDown(0, At(*m_host, 40, 147 + 3));
    EXPECT_FALSE(m_host->m_menu->IsOpen());
    m_host->OnRButtonDown(0, At(*m_host, 40, 147 + 16 + 3));
    ASSERT_TRUE(m_host->m_menu->IsOpen());
    m_sent.clear();
    for (int line : {186, 841, 298}) Choose(m_host->m_menu, m_host, line);
    EXPECT_EQ(m_sent, (std::vector<std::string>{Sent("team + 701"), Sent("friend + 701"), Sent("black + 701 Gil")}));
    Choose(m_host->m_menu, m_host, 181);
    ASSERT_EQ(g_winGame->m_privateChats.size(), 1u);
    EXPECT_EQ(g_winGame->m_privateChats[0]->m_partnerId, 701);

    m_sent.clear();
    Click(*m_host, m_host->m_buttonIds[CMasterSysFriendWnd::kFindMaster]);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, CMasterSysFriendWnd::kModeFindMaster);
    EXPECT_TRUE(CMasterSysFriendWnd::FinishCursorMode(g_winGame->m_cursor->m_mode, 88));
    Click(*m_host, m_host->m_buttonIds[CMasterSysFriendWnd::kTakeApprentice]);
    EXPECT_TRUE(CMasterSysFriendWnd::FinishCursorMode(g_winGame->m_cursor->m_mode, 89));
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    EXPECT_FALSE(CMasterSysFriendWnd::FinishCursorMode(0, 90));
    EXPECT_EQ(m_sent, (std::vector<std::string>{Sent("teacher baishi 88"), Sent("teacher shoutu 89")}));
}

TEST_F(SocialPanel, ChatWithAListedPlayerChecksSelfThenTheListsAndCutsTheName) {
    g_heroCharacter->real_id = 700;
    EXPECT_EQ(ChatWithListedPlayer(700, "Nova", true), nullptr);
    EXPECT_EQ(NoticeShown(), LanguageLine(423));
    test_contacts::AddBlacklisted(*m_friends, 66, "Rude");
    EXPECT_EQ(ChatWithListedPlayer(66, "Rude", false), nullptr);
    CChatWnd* chat = ChatWithListedPlayer(67, "ABCDEFGHIJKLMNOP", false);
    ASSERT_NE(chat, nullptr);
    EXPECT_STREQ(chat->m_partnerName, "ABCDEFGHIJKL");
}

// ---- the find-player window --------------------------------------------------------------------

TEST_F(SocialPanel, FindPlayerSearchesByIdBeforeNameAndAddsByMode) {
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kFind]);
    CFindWnd* find = g_winGame->m_findWnd;
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->IsOpen());
    EXPECT_EQ(find->m_mode, CFindWnd::kModeFriend);
    find->m_nameBox->SetText("abc");
    find->m_idBox->SetText("123");
    find->Search();
    // An id beyond any player's number asks for nobody (it once wrapped round to 123).
    find->m_idBox->SetText("4294967419");
    find->Search();
    // A click into a box empties the other.
    find->OnLButtonDown(0, At(*find, 30, 65 + 9));
    EXPECT_STREQ(find->m_idBox->m_text, "");
    find->m_nameBox->SetText("a name of twenty-one");
    find->Search();
    find->m_nameBox->SetText("twentyonebyteslongxxx more");
    find->Search();
    EXPECT_EQ(NoticeShown(), LanguageLine(164));
    find->m_nameBox->SetText("Bo and the rest of it");
    find->Search();
    find->m_idBox->SetText("5");
    find->OnLButtonDown(0, At(*find, 30, 111 + 9));
    EXPECT_STREQ(find->m_nameBox->m_text, "");
    EXPECT_EQ(m_sent, (std::vector<std::string>{Sent("friend ? 123"), Sent("friend ? a name of twenty-one"),
                                                Sent("friend ? Bo and the rest of i")}));

    // Add is disabled until a result arrives; the result's name ends at its first blank.
    m_sent.clear();
    Click(*find, find->m_addButton);
    EXPECT_TRUE(m_sent.empty());
    // The server's result: player 123, whose name is "abc" up to its first blank.
    auto result = [&] {
        std::vector<uint8_t> p = Id(2, 123);
        for (char c : std::string("abc defghijkXYZ")) p.push_back(uint8_t(c));
        Record(70, p);
    };
    result();
    EXPECT_STREQ(find->m_nameBox->m_text, "abc");
    EXPECT_STREQ(find->m_idBox->m_text, "123");
    // A click into a box to type another player gives the result up: Add sends nothing (it
    // once added 123 with the boxes showing "" and 77).
    find->OnLButtonDown(0, At(*find, 30, 111 + 9));
    find->m_idBox->SetText("77");
    Click(*find, find->m_addButton);
    EXPECT_TRUE(m_sent.empty());
    result();
    find->m_mode = CFindWnd::kModeBlacklist;
    Click(*find, find->m_addButton);
    EXPECT_EQ(m_sent, std::vector<std::string>{Sent("black + 123 abc")});
    EXPECT_FALSE(find->IsOpen());
    // Reopened: Add stays disabled although a player was found.
    find->Show(true);
    EXPECT_EQ(find->m_addButton->m_state, kButtonDisabled);
    Click(*find, find->m_addButton);
    EXPECT_EQ(m_sent.size(), 1u);
    // A right click on the background closes it.
    find->OnRButtonDown(0, At(*find, 5, 150));
    EXPECT_FALSE(find->IsOpen());
}

// ---- the find-friend window --------------------------------------------------------------------

TEST_F(SocialPanel, FindFriendFiltersByLevelSexAndTextFromTheFirstFriend) {
    AddFriend(40, "Zero", 90, 1, "Mage");
    AddFriend(41, "Low", 30, 1, "Mage");
    AddFriend(42, "High", 31, 2, "Mage");
    AddFriend(43, "Top", 60, 1, "Priest");
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kSearch]);
    CFindFriendWnd* w = g_winGame->m_findFriendWnd;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsOpen());
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& r : w->m_results) out.push_back(r.name);
        return out;
    };
    // The best-placed friend stands first in the panel and is found like any other.
    ASSERT_EQ(m_friends->m_friends[0]->m_contact.id, 40);
    w->Search();
    EXPECT_EQ(names(), (std::vector<std::string>{"Zero", "Low", "High", "Top"}));
    EXPECT_EQ(w->m_resultBar->GetCount(), 0);
    w->m_levelBox->SetText("30");
    w->Search();
    EXPECT_EQ(names(), (std::vector<std::string>{"Zero", "High", "Top"}));
    w->SetSexFilter(1);
    w->Search();
    EXPECT_EQ(names(), (std::vector<std::string>{"Zero", "Top"}));
    w->SetSexFilter(0);
    w->SetTextFilter(2);   // line 167, "Mage"
    w->m_levelBox->SetText("");
    w->Search();
    EXPECT_EQ(names(), (std::vector<std::string>{"Zero", "Low", "High"}));
    EXPECT_EQ(w->m_resultList->GetRowCount(), 3);
    // The special entry (id 0, online, first) is no friend and is never listed.
    AddFriend(0, "Guide", 90, 1, "Mage", true);
    ASSERT_EQ(m_friends->m_friends[0]->m_contact.id, 0);
    w->Search();
    EXPECT_EQ(names(), (std::vector<std::string>{"Zero", "Low", "High"}));

    // A right click on the results keeps the window; elsewhere it closes and forgets.
    const LPARAM row = At(*w, 40, 141 + w->m_resultList->GetRowHeight() / 2);
    w->OnRButtonDown(0, row);
    EXPECT_TRUE(w->IsOpen());
    w->OnRButtonDown(0, At(*w, 10, 10));
    EXPECT_FALSE(w->IsOpen());
    EXPECT_TRUE(w->m_results.empty());
    EXPECT_EQ(w->m_textFilter, 0);
}

TEST_F(SocialPanel, FindFriendResultsOutliveTheFriendsTheyName) {
    for (int id = 50; id < 64; ++id) AddFriend(id, "F" + std::to_string(id), 40);
    Click(*m_host, m_friends->m_buttons[CFriendWnd::kSearch]);
    CFindFriendWnd* w = g_winGame->m_findFriendWnd;
    w->Search();
    EXPECT_EQ(w->m_results.size(), 14u);
    // The bar has a position for each first row that still fills the list.
    const int visible = w->m_resultList->GetVisibleRows();
    ASSERT_LT(visible, 14);
    EXPECT_EQ(w->m_resultBar->GetCount(), 14 - visible + 1);
    // One match far down the list needs no scrolling.
    w->m_levelBox->SetText("40");
    m_friends->RemoveFriend(63);
    AddFriend(63, "F63", 41);
    w->Search();
    EXPECT_EQ(w->m_results.size(), 1u);
    EXPECT_EQ(w->m_resultBar->GetCount(), 0);
    w->m_levelBox->SetText("");
    w->Search();
    // The server removes every friend; the results keep their own names.
    for (int id = 50; id < 64; ++id) m_friends->RemoveFriend(id);
    EXPECT_EQ(w->m_results.back().name, "F63");
    EXPECT_STREQ(w->m_resultList->GetCellText(13, 0), "F63");
}

}  // namespace

namespace {

// The panel's help operation (nothing in the panel calls it): each page opens its own topic.
TEST_F(SocialPanel, TheHelpOperationOpensTheTopicOfThePage) {
    const struct { int page; int line; } topics[] = {
        {CFriendWnd::kPageFriends, 222}, {CFriendWnd::kPageStrangers, 183}, {CFriendWnd::kPageBlacklist, 189}};
    for (auto [page, line] : topics) {
        m_friends->m_page = page;
        m_friends->OpenHelp();
        ASSERT_NE(g_winGame->m_helpWnd, nullptr);
        EXPECT_TRUE(g_winGame->m_helpWnd->IsOpen()) << page;
        EXPECT_STREQ(g_winGame->m_helpWnd->m_data->m_pageTitle, LanguageLine(line)) << page;
        g_winGame->m_helpWnd->Show(false);
    }
    // A page out of range opens nothing.
    m_friends->m_page = 3;
    m_friends->OpenHelp();
    EXPECT_FALSE(g_winGame->m_helpWnd->IsOpen());
}

}  // namespace
