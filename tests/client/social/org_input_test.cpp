// The organisation window's input (tabs, rows, menus by own rank, questions, buttons and the
// lines they send) and the three side windows an organisation NPC opens: the roll windows and
// the state window. Records go through the dispatcher; clicks are screen points.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/net/net_client.h"
#include "client/social/org_roll_wnd.h"
#include "client/social/org_state_wnd.h"
#include "client/social/org_wnd.h"
#include "client/social/word_filter.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/message_wnd.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/social/social_world.h"
#include "tests/support/payload_bytes.h"

namespace {

using test_support::PayloadBytes;

class OrgInput : public SocialWorld {
protected:
    void Org(const PayloadBytes& p) { Record(149, p); }
    COrgWnd& Window() { return *g_winGame->m_orgWnd; }
    // Lines sent since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        out.swap(m_sent);
        return out;
    }

    void OpenRoll(int rank) { Org(PayloadBytes().U8(10).I32(0x7b).U8(uint8_t(rank)).Field("Wolves", 12)); }
    void Member(int32_t id, const std::string& title, int32_t contribution = 0, const std::string& name = "Bo") {
        Org(PayloadBytes().U8(11).I32(id).I32(1000).U8(1).I32(0).I32(contribution).U8(20).Field(name, 12).Field(title, 19));
    }
    int32_t RowOf(int32_t id) {
        for (int i = 0; i < COrgWnd::kMembers; ++i)
            if (Window().m_members[i].id == id) return i;
        return -1;
    }
    // The screen point of member row `row` (the list starts one row under y 95).
    LPARAM MemberRow(int row) { return At(Window(), 60, 95 + 18 * (row + 1) + 5); }
    // Chooses the menu item with this text.
    void Choose(CPopupMenu* menu, const std::string& text) {
        for (int i = 0; i < menu->m_count; ++i)
            if (text == menu->m_texts[i]) {
                ASSERT_NE(menu->m_callbacks[i].method, nullptr) << text;
                Window().RunMenuAction(menu->m_args[i]);
                return;
            }
        FAIL() << "no item " << text;
    }
    CMessageWnd& Question() { return *g_winGame->m_messageWnd; }
};

TEST_F(OrgInput, EachTabAsksForItsPageOncePerOpeningAndTheGapIsNotTaken) {
    OpenRoll(9);
    Sent();
    COrgWnd& w = Window();
    const std::pair<int, std::string> tabs[] = {{40, "info"}, {90, "savings"}, {180, "note"}, {220, "war"}};
    for (int round = 0; round < 2; ++round)
        for (const auto& [x, word] : tabs) {
            EXPECT_EQ(w.OnLButtonDown(0, At(w, x, 55)), 0);
            if (round == 0) { EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# " + word + "\r\n"})); }
            EXPECT_TRUE(Sent().empty());
        }
    EXPECT_EQ(w.m_page, COrgWnd::kWarPage);
    // The gap between the tabs changes nothing.
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 120, 55)), 0);
    EXPECT_EQ(w.m_page, COrgWnd::kWarPage);
    // Opened again: each tab asks once more.
    w.Show(false);
    OpenRoll(9);
    w.OnLButtonDown(0, At(w, 90, 55));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# savings\r\n"}));
    // With the tabs disabled no tab takes the click.
    Org(PayloadBytes().U8(101));
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 220, 55)), 0);
    EXPECT_EQ(w.m_page, COrgWnd::kSavingsPage);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OrgInput, DetailsAreAskedOncePerMemberByRightClickAndHover) {
    OpenRoll(9);
    Member(21, "Member");
    Member(22, "Member");
    Sent();
    COrgWnd& w = Window();
    const int row = RowOf(22);
    EXPECT_EQ(w.OnRButtonDown(0, MemberRow(row)), 1);
    EXPECT_EQ(w.OnRButtonDown(0, MemberRow(row)), 1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# info.22\r\n"}));
    EXPECT_EQ(w.m_selectedMember, row);
    w.m_memberMenu->m_open = 0;
    const LPARAM p = MemberRow(row);
    EXPECT_EQ(w.OnHover(CWidget::MouseX(p), CWidget::MouseY(p)), 1);
    EXPECT_TRUE(Sent().empty());

    // The details arrive: the next rest opens the box once, at the point moved right and up.
    Org(PayloadBytes().U8(12).I32(22).U8(1).I32(0).I32(0).Field("north", 8));
    w.OnHover(CWidget::MouseX(p), CWidget::MouseY(p));
    ASSERT_TRUE(w.m_detailsBox->IsOpen());
    EXPECT_EQ(w.m_detailsBox->m_x, CWidget::MouseX(p) + 50);
    EXPECT_EQ(w.m_detailsBox->m_y, CWidget::MouseY(p) - 20);
    const std::vector<std::string> details = Items(w.m_detailsBox);
    ASSERT_GE(details.size(), 5u);
    EXPECT_EQ(details[0], "ID: 22");
    EXPECT_EQ(details[1], "Boy");
    EXPECT_EQ(details[4], "Joined 1970-1-1");
    // Moving off the name column closes it.
    w.OnMouseMove(0, At(w, 150, 200));
    EXPECT_FALSE(w.m_detailsBox->IsOpen());

    // The other member, hovered, is asked for once.
    const int other = RowOf(21);
    w.m_shownDetailsId = 22;
    const LPARAM q = MemberRow(other);
    w.OnHover(CWidget::MouseX(q), CWidget::MouseY(q));
    w.OnHover(CWidget::MouseX(q), CWidget::MouseY(q));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# info.21\r\n"}));
}

TEST_F(OrgInput, TheMemberMenusFollowTheOwnRank) {
    const std::vector<std::string> appointAll = {"Deputy", "Protector", "Captain", "Elder", "Cancel"};
    struct Case {
        int rank;
        std::string title;
        bool self;
        std::vector<std::string> menu, appoint;
    } cases[] = {
        {9, "Member", false, {"Appoint", "Banish", "Hand over lead", "Cancel"}, appointAll},
        {9, "Captain", false, {"Appoint", "Banish", "Hand over lead", "Cancel"},
         {"Deputy", "Protector", "Captain", "Elder", "Dismiss captain", "Cancel"}},
        {9, "Deputy treasurer", false, {"Appoint", "Banish", "Hand over lead", "Cancel"},
         {"Deputy", "Protector", "Captain", "Elder", "Dismiss deputy", "Cancel"}},
        {9, "Member", true, {}, {}},
        {8, "Member", false, {"Appoint", "Banish", "Cancel"}, {"Protector", "Captain", "Elder", "Cancel"}},
        {8, "Elder", false, {"Appoint", "Banish", "Cancel"}, {"Protector", "Captain", "Dismiss elder", "Cancel"}},
        {8, "Hall Protector", false, {"Appoint", "Banish", "Cancel"}, {"Captain", "Elder", "Dismiss protector", "Cancel"}},
        {8, "Leader", false, {}, {}},
        {8, "Member", true, {}, {}},
        {7, "Captain", false, {"Appoint", "Cancel"}, {"Elder", "Dismiss captain", "Cancel"}},
        {7, "Deputy", false, {}, {}},
        {7, "Hall Protector", false, {}, {}},
        {6, "Member", false, {}, {}},
    };
    for (const Case& c : cases) {
        OpenRoll(c.rank);
        const int32_t id = c.self ? test_support::kHeroCharacterId : 30;
        Member(id, c.title);
        COrgWnd& w = Window();
        w.OnRButtonDown(0, MemberRow(RowOf(id)));
        EXPECT_EQ(w.m_memberMenu->IsOpen(), !c.menu.empty()) << c.rank << " " << c.title;
        if (!c.menu.empty()) {
            EXPECT_EQ(Items(w.m_memberMenu), c.menu) << c.rank << " " << c.title;
            EXPECT_EQ(Items(w.m_appointMenu), c.appoint) << c.rank << " " << c.title;
        }
        w.Show(false);
    }
}

TEST_F(OrgInput, MenuQuestionsSendOnOkAndNothingOnCancel) {
    OpenRoll(9);
    Member(30, "Captain", 0, "Cato");
    COrgWnd& w = Window();
    w.OnRButtonDown(0, MemberRow(RowOf(30)));
    Sent();
    Choose(w.m_appointMenu, "Elder");
    ASSERT_TRUE(Question().IsOpen());
    EXPECT_FALSE(w.m_memberMenu->IsOpen());
    Question().Cancel();
    EXPECT_TRUE(Sent().empty());

    struct Case {
        CPopupMenu* menu;
        std::string item, line;
    } cases[] = {
        {w.m_appointMenu, "Deputy", "org appoint 30.1\r\n"},
        {w.m_appointMenu, "Protector", "org appoint 30.2\r\n"},
        {w.m_appointMenu, "Captain", "org appoint 30.3\r\n"},
        {w.m_appointMenu, "Elder", "org appoint 30.4\r\n"},
        {w.m_appointMenu, "Dismiss captain", "talk 7b# appoint.30.5\r\n"},
        {w.m_memberMenu, "Banish", "talk 7b# banish.30\r\n"},
        {w.m_memberMenu, "Hand over lead", "talk 7b# demise.30\r\n"},
    };
    for (const Case& c : cases) {
        Choose(c.menu, c.item);
        EXPECT_TRUE(Sent().empty()) << c.item;
        Question().Ok();
        EXPECT_EQ(Sent(), (std::vector<std::string>{c.line})) << c.item;
    }

    // Applicants: accept and refuse go at once.
    Org(PayloadBytes().U8(20).I32(0x7b).U8(9).Field("Wolves", 12));
    Org(PayloadBytes().U8(21).I32(41).U16(12).Field("Jory", 19));
    Sent();
    w.OnRButtonDown(0, At(w, 60, 100));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# apply.41\r\n"}));
    ASSERT_TRUE(w.m_applicantMenu->IsOpen());
    Choose(w.m_applicantMenu, "Accept");
    Choose(w.m_applicantMenu, "Refuse");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# accept.41\r\n", "talk 7b# refuse.41\r\n"}));
}

// Nine applicants: the list shows seven, and its bar reaches the last two. Right-clicked there,
// the ninth is asked for, and its menu takes the row under the mouse (rows of 17 pixels: 35
// pixels down is the closing item, not Refuse).
TEST_F(OrgInput, EveryApplicantScrollsIntoViewAndTheMenuTakesTheRowUnderTheMouse) {
    Org(PayloadBytes().U8(20).I32(0x7b).U8(9).Field("Wolves", 12));
    for (int32_t id = 41; id <= 49; ++id) Org(PayloadBytes().U8(21).I32(id).U16(12).Field("A" + std::to_string(id), 19));
    COrgWnd& w = Window();
    CScrollBar* bar = w.m_bars[COrgWnd::kApplicantBar];
    EXPECT_EQ(bar->GetCount(), 3);
    bar->SetPosition(2);  // the thumb at the end of its track
    EXPECT_EQ(w.m_applicantTop, 2);
    Sent();
    w.OnRButtonDown(0, At(w, 60, 95 + 18 * 6 + 5));  // the seventh row shown
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# apply.49\r\n"}));
    CPopupMenu* menu = w.m_applicantMenu;
    ASSERT_TRUE(menu->IsOpen());
    auto click = [&](int down) {
        if (menu->m_width < 40) menu->m_width = 100;  // the frame's art, which gives its width, is not loaded here
        const LPARAM point = LPARAM((menu->m_x + 20) | ((menu->m_y + down) << 16));
        w.OnMouseMove(0, point);
        w.OnLButtonDown(0, point);
    };
    click(35);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Sent().empty());
    w.OnRButtonDown(0, At(w, 60, 95 + 18 * 6 + 5));
    click(20);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# refuse.49\r\n"}));
}

// The member list's column heads stand over the first row of the applicant and research lists:
// there a click takes that row (and the members keep their order).
TEST_F(OrgInput, AClickOnAnotherListsFirstRowTakesTheRowNotTheMemberHeads) {
    OpenRoll(9);
    Member(1, "Member", 30);
    Member(2, "Member", 10);
    COrgWnd& w = Window();
    const int32_t first = w.m_members[0].id;
    Org(PayloadBytes().U8(20).I32(0x7b).U8(9).Field("Wolves", 12));
    Org(PayloadBytes().U8(21).I32(41).U16(12).Field("Jory", 19));
    w.OnLButtonDown(0, At(w, 150, 100));
    EXPECT_EQ(w.m_selectedApplicant, 0);
    Org(PayloadBytes().U8(30).I32(0x7b).U8(9).U16(5).U16(0).Field("Wolves", 12));
    Sent();
    w.OnLButtonDown(0, At(w, 180, 104));  // the level text of the first research item
    EXPECT_EQ(w.m_selected1, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"desc skl 560010\r\n"}));
    EXPECT_EQ(w.m_members[0].id, first);
    EXPECT_EQ(w.m_sortDirection, 0);
}

// Of the pages' entry boxes only the donation amount is drawn, and only it takes the keyboard:
// a click where the war page keeps its hidden box leaves the keys where they were.
TEST_F(OrgInput, OnlyTheDrawnDonationBoxTakesTheKeyboard) {
    Org(PayloadBytes().U8(60).I32(0x7b).I32(500));
    COrgWnd& w = Window();
    w.OnLButtonDown(0, At(w, 60, 325));
    EXPECT_EQ(g_focusedInput, static_cast<void*>(w.m_donationBox));
    ClearInputFocus();
    Org(PayloadBytes().U8(50).I32(0x7b).U8(9).U8(0).Field("Wolves", 12));
    w.OnLButtonDown(0, At(w, 262, 205));
    EXPECT_EQ(g_focusedInput, nullptr);
}

// A change of page takes the keyboard from the donation amount and the notes it hides.
TEST_F(OrgInput, AChangeOfPageTakesTheKeyboardFromTheControlsItHides) {
    Org(PayloadBytes().U8(60).I32(0x7b).I32(500));
    COrgWnd& w = Window();
    w.OnLButtonDown(0, At(w, 60, 325));
    ASSERT_EQ(g_focusedInput, static_cast<void*>(w.m_donationBox));
    w.OnLButtonDown(0, At(w, 40, 55));  // the roll's tab
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(w.m_donationBox->m_focused, 0);

    Org(PayloadBytes().U8(40).I32(0x7b).U8(9).Text("Meet at dusk"));
    w.PressAction(COrgWnd::kEditNotes);
    ASSERT_EQ(g_focusedInput, static_cast<void*>(w.m_notesEdit));
    w.OnLButtonDown(0, At(w, 220, 55));  // the wars' tab
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(w.m_notesEdit->m_focused, 0);
}

TEST_F(OrgInput, ResearchMenuAndLearnSendTheirLines) {
    Org(PayloadBytes().U8(30).I32(0x7b).U8(9).U16(5).U16(0).Field("Wolves", 12));
    COrgWnd& w = Window();
    Sent();
    w.OnRButtonDown(0, At(w, 60, 100));  // list 1, first row: id 560010
    ASSERT_TRUE(w.m_researchMenu->IsOpen());
    for (const char* item : {"Research level 1", "Research level 2", "Research level 3", "Stop research"})
        Choose(w.m_researchSubmenu, item);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# research.560010.1\r\n", "talk 7b# research.560010.2\r\n",
                                                "talk 7b# research.560010.3\r\n", "talk 7b# research.560010.0\r\n"}));
    Choose(w.m_researchMenu, "Abandon");
    EXPECT_TRUE(Sent().empty());
    Question().Ok();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# abandon.560010\r\n"}));

    w.PressAction(COrgWnd::kLearn);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn 7b# ! 560010\r\n"}));
    // Learn mode (record 169/29) on list 2.
    Record(169, PayloadBytes().U8(29).I32(0x55));
    w.m_selected2 = 0;
    w.PressAction(COrgWnd::kLearn);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"learn3 2 55# 561010\r\n"}));
    w.m_selected2 = -1;
    w.PressAction(COrgWnd::kLearn);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OrgInput, ButtonsSendTheirLines) {
    OpenRoll(9);
    COrgWnd& w = Window();
    Sent();
    w.PressAction(COrgWnd::kExit);
    Org(PayloadBytes().U8(60).I32(0x7b).I32(500));
    w.PressAction(COrgWnd::kDonate);
    w.m_donationBox->SetNumericMax(1000);
    w.m_donationBox->SetText("250");
    w.PressAction(COrgWnd::kDonate);
    EXPECT_STREQ(w.m_donationBox->m_text, "");
    w.PressAction(COrgWnd::kNote2);
    w.PressAction(COrgWnd::kWar0);  // no war selected
    Org(PayloadBytes().U8(50).I32(0x7b).U8(9).U8(0).Field("Wolves", 12));
    Org(PayloadBytes().U8(51).I32(0x1f).I32(3).Field("Foxes", 12).Field("Tarn", 12));
    w.m_selectedWar = 0;
    w.PressAction(COrgWnd::kWar0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# exit\r\n", "talk 7b# savings.\r\n", "talk 7b# savings.250\r\n",
                                                "talk 7b# note.2\r\n", "talk 7b# war.1f#\r\n"}));
}

TEST_F(OrgInput, NotesAreSubmittedWithLineBreaksAndBannedWordsAreRefused) {
    Org(PayloadBytes().U8(41).I32(0x7b).U8(9).Text("Meet^Nat dusk"));
    COrgWnd& w = Window();
    Sent();
    w.PressAction(COrgWnd::kEditNotes);
    EXPECT_EQ(w.m_notesEdit->m_focused, 1);
    w.PressAction(COrgWnd::kSubmitNotes);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# note.2.Meet^Nat dusk\r\n"}));
    EXPECT_EQ(w.m_notesEdit->m_focused, 0);

    if (!g_winGame->m_wordFilter) g_winGame->m_wordFilter = new CWordFilter();
    g_winGame->m_wordFilter->SetWords("gold*");
    w.m_notesEdit->SetText("Bring gold");
    w.PressAction(COrgWnd::kSubmitNotes);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NoticeShown(), "Sensitive Words!");
}

// Line breaks double in the line; the longest note must still leave as one line that the
// network client sends whole, cut between characters and never inside a "^N".
TEST_F(OrgInput, ALongNoteIsCutToOneSendableLine) {
    char line[CNetClient::kMaxSend + 64];
    std::string breaks(CMultiLineEdit::kMaxTyped, '\n');
    size_t n = COrgWnd::BuildNotesLine(line, sizeof line, 0x7b, 0, breaks.c_str());
    EXPECT_LE(n, CNetClient::kMaxSend);
    EXPECT_EQ(std::string(line).substr(n - 4), "^N\r\n");
    const std::string head = "talk 7b# note.1.";
    EXPECT_EQ((n - 2 - head.size()) % 2, 0u);

    std::string wide;
    for (int i = 0; i < 511; ++i) wide += "\xB0\xA1\n";  // a double-byte character and a break
    n = COrgWnd::BuildNotesLine(line, sizeof line, 0x7b, 1, wide.c_str());
    EXPECT_LE(n, CNetClient::kMaxSend);
    const std::string body = std::string(line, n - 2).substr(head.size());
    for (size_t i = 0; i < body.size();) {
        if (body[i] == '^') {
            EXPECT_EQ(body[i + 1], 'N');
        } else {
            ASSERT_EQ(uint8_t(body[i]), 0xB0u) << i;
            EXPECT_EQ(uint8_t(body[i + 1]), 0xA1u);
        }
        i += 2;
    }
    // A short note is left whole.
    n = COrgWnd::BuildNotesLine(line, sizeof line, 0x7b, 0, "a\nb");
    EXPECT_EQ(std::string(line, n), "talk 7b# note.1.a^Nb\r\n");
}

TEST_F(OrgInput, TheContributionHeadSortsAscendingThenDescendingAndPostsRankByClass) {
    OpenRoll(9);
    Member(1, "Member", 30);
    Member(2, "Member", 10);
    Member(3, "Member", 20);
    COrgWnd& w = Window();
    auto contributions = [&] {
        std::vector<int> out;
        for (int i = 0; i < w.MemberCount(); ++i) out.push_back(w.m_members[i].contribution);
        return out;
    };
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 190, 100)), 1);
    EXPECT_EQ(contributions(), (std::vector<int>{10, 20, 30}));
    w.OnLButtonDown(0, At(w, 190, 100));
    EXPECT_EQ(contributions(), (std::vector<int>{30, 20, 10}));

    // By post: leader, deputy, captain, elder, then the plain members.
    int id = 10;
    for (const char* title : {"Elder", "Captain", "Deputy", "Leader"}) Member(++id, title);
    w.SwapMembers(0, 3);
    w.SwapMembers(1, 2);
    EXPECT_STREQ(w.m_members[0].title, "Elder");
    w.SortMembers(1);
    std::vector<std::string> titles;
    for (int i = 0; i < w.MemberCount(); ++i) titles.emplace_back(w.m_members[i].title);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
              (std::vector<std::string>{"Leader", "Deputy", "Captain", "Elder"}));
}

TEST_F(OrgInput, ARightClickOutsideTheListsClosesTheWindow) {
    OpenRoll(9);
    COrgWnd& w = Window();
    EXPECT_EQ(w.OnRButtonDown(0, At(w, 240, 330)), 0);
    EXPECT_FALSE(w.IsOpen());
}

// A menu acts on the row it was opened on: a rest on that row before the right click (which
// asks for its details) does not leave the row chosen earlier, and a row that moves while the
// menu is open (another row removed or added above it, a sort, a new list) takes the selection
// with it.
TEST_F(OrgInput, TheMenusActOnTheRowRightClickedWhateverMovesTheRows) {
    auto applicantRow = [&](int row) { return At(Window(), 60, 95 + 18 * row + 5); };
    auto rest = [&](LPARAM p) { Window().OnHover(CWidget::MouseX(p), CWidget::MouseY(p)); };
    auto applicants = [&](std::initializer_list<int32_t> ids) {
        Org(PayloadBytes().U8(20).I32(0x7b).U8(9).Field("Wolves", 12));
        for (int32_t id : ids) Org(PayloadBytes().U8(21).I32(id).U16(12).Field("A" + std::to_string(id), 19));
    };
    OpenRoll(9);
    COrgWnd& w = Window();
    struct Case {
        const char* what;
        std::function<void()> between;  // after the right click on row 1, before Accept
        std::string sent;
    } cases[] = {
        {"nothing", [] {}, "talk 7b# accept.42\r\n"},
        {"the row above removed", [&] { Org(PayloadBytes().U8(23).I32(41)); }, "talk 7b# accept.42\r\n"},
        {"its own row removed", [&] { Org(PayloadBytes().U8(23).I32(42)); }, ""},
        {"a new list", [&] { applicants({51, 52, 53}); }, ""},
    };
    for (const Case& c : cases) {
        applicants({41, 42, 43, 44});
        w.OnLButtonDown(0, applicantRow(0));  // the first applicant chosen
        rest(applicantRow(1));                // a rest on the second asks for him
        w.OnRButtonDown(0, applicantRow(1));
        ASSERT_TRUE(w.m_applicantMenu->IsOpen()) << c.what;
        Sent();
        c.between();
        Choose(w.m_applicantMenu, "Accept");
        const std::vector<std::string> sent = Sent();
        EXPECT_EQ(sent, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent}) << c.what;
    }

    // Members: each new one lists above the others (same post, online, join time).
    OpenRoll(9);
    Member(21, "Member", 10, "Ann");
    Member(22, "Member", 30, "Bo");
    Member(23, "Member", 20, "Cy");  // rows: Cy 23, Bo 22, Ann 21
    w.OnLButtonDown(0, MemberRow(RowOf(23)));
    rest(MemberRow(RowOf(22)));
    w.OnRButtonDown(0, MemberRow(RowOf(22)));
    EXPECT_EQ(w.m_selectedMember, RowOf(22));
    Member(24, "Member", 0, "Di");  // listed above Bo while his menu is open
    EXPECT_EQ(w.m_selectedMember, RowOf(22));
    w.SortMembers(2);  // by contribution
    EXPECT_EQ(w.m_selectedMember, RowOf(22));
    Org(PayloadBytes().U8(13).I32(RowOf(22) > 0 ? w.m_members[0].id : w.m_members[1].id));
    EXPECT_EQ(w.m_selectedMember, RowOf(22));
    Sent();
    Choose(w.m_memberMenu, "Banish");
    Question().Ok();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7b# banish.22\r\n"}));
}

// ---- the roll windows ----------------------------------------------------------------------

PayloadBytes RollEntry(int sub, const std::string& name, int a, int b, int weeks) {
    return std::move(PayloadBytes().U8(uint8_t(sub)).U8(2).I32(a).U8(0).U16(uint16_t(b)).U16(0).U16(uint16_t(weeks))
                         .Field(name, 12).Field("Ann", 12));
}

TEST_F(OrgInput, TheInfoWindowKeepsOneRowPerNameAndSortsBothWays) {
    Org(PayloadBytes().U8(53).U8(1).I32(0x7c));
    CLookOrgWnd* info = g_winGame->m_lookOrgWnd;
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsOpen());
    Org(RollEntry(53, "Foxes  ", 5, 1, 3));
    Org(RollEntry(53, "Owls", 9, 2, 1));
    Org(RollEntry(53, "Foxes", 7, 3, 2));
    ASSERT_EQ(info->m_entries.size(), 2u);
    EXPECT_STREQ(info->m_entries[0].name, "Foxes");
    EXPECT_EQ(info->m_entries[0].valueA, 7);
    auto order = [&] { return std::string(info->m_entries[0].name) + "," + info->m_entries[1].name; };
    info->SortBy(COrgRollWnd::kSortA);
    EXPECT_EQ(order(), "Foxes,Owls");
    info->SortBy(COrgRollWnd::kSortA);
    EXPECT_EQ(order(), "Owls,Foxes");

    Sent();
    info->Act();  // nothing selected
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(info->OnLButtonDown(0, At(*info, 100, 91 + 16)), 1);
    EXPECT_EQ(info->m_selected, 1);
    // Sorted after the choice: the selection goes with Foxes.
    info->SortBy(COrgRollWnd::kSortA);
    EXPECT_EQ(order(), "Foxes,Owls");
    EXPECT_EQ(info->m_selected, 0);
    info->Act();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7c# join.Foxes\r\n"}));
    EXPECT_FALSE(info->IsOpen());
    // Opening again empties the list.
    Org(PayloadBytes().U8(53).U8(1).I32(0x7c));
    EXPECT_TRUE(info->m_entries.empty());
    EXPECT_EQ(info->m_selected, -1);
}

TEST_F(OrgInput, TheListWindowKeepsRepeatsAndAHundredRowsAndSortsDownwardsOnly) {
    Org(PayloadBytes().U8(54).U8(1).I32(0x7c));
    CLookOrgListWnd* list = g_winGame->m_lookOrgListWnd;
    ASSERT_NE(list, nullptr);
    Org(RollEntry(54, "Foxes", 5, 1, 3));
    Org(RollEntry(54, "Foxes", 7, 3, 2));
    EXPECT_EQ(list->m_list->GetRowCount(), 2);
    EXPECT_STREQ(list->m_list->GetCellText(1, 4), "2Week");
    list->SortBy(COrgRollWnd::kSortB);
    EXPECT_STREQ(list->m_list->GetCellText(0, 2), "3");
    list->SortBy(COrgRollWnd::kSortB);
    EXPECT_STREQ(list->m_list->GetCellText(0, 2), "3");
    for (int i = 0; i < 100; ++i) Org(RollEntry(54, "Clan" + std::to_string(i), i, i, i));
    EXPECT_EQ(list->m_list->GetRowCount(), 100);
    EXPECT_EQ(list->m_entries.size(), 100u);

    Sent();
    list->Act();
    EXPECT_TRUE(Sent().empty());
    // Clan97, the last row, chosen, then sorted by weeks: the selection goes with it to the top.
    list->m_list->m_selected = 99;
    list->SortBy(COrgRollWnd::kSortWeeks);
    EXPECT_EQ(list->m_list->m_selected, 0);
    list->Act();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7c# travel.Clan97\r\n"}));
    EXPECT_FALSE(list->IsOpen());
}

TEST_F(OrgInput, TheStateWindowKeepsFiguresUntilItOpensAndUpgradesWithTheLastNpc) {
    Org(PayloadBytes().U8(71).U8(4).U8(5).U8(6).I32(40).I32(80).I32(120).I32(160).I32(200));
    COrgStateWnd* state = g_winGame->m_orgStateWnd;
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->IsOpen());
    EXPECT_EQ(state->m_f20, 200);
    Sent();
    state->Upgrade();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 0# upgrade\r\n"}));
    Org(PayloadBytes().U8(70).I32(0x7d).I32(12).I32(30).Field("Iron Wolves", 12).Text("Ever onward"));
    EXPECT_TRUE(state->IsOpen());
    EXPECT_EQ(state->m_f1, 4);
    EXPECT_EQ(state->m_f16, 160);
    EXPECT_STREQ(state->m_name, "Iron Wolves");
    EXPECT_STREQ(state->m_text, "Ever onward");
    state->Upgrade();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"talk 7d# upgrade\r\n"}));
    EXPECT_EQ(state->OnRButtonDown(0, At(*state, 10, 10)), 1);
    EXPECT_FALSE(state->IsOpen());
}

}  // namespace
