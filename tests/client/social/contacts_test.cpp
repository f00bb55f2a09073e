// Contacts: the message queues of a friend or stranger, the friend panel's lists and records,
// and the private chat windows, in a generated game folder with the game screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/others_wnd.h"
#include "client/social/social_windows.h"
#include "client/ui/list_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/notice_popup.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/friend_lists.h"
#include "tests/client/social/social_world.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"
#include "tools/testserver/scenario.h"

namespace {

// ---- the queues -------------------------------------------------------------------------------

std::vector<std::string> History(const CMessageQueue& q) {
    std::vector<std::string> out;
    for (int i = 0; i < q.HistoryCount(); ++i) out.emplace_back(q.HistoryAt(i));
    return out;
}
std::vector<std::string> Unread(const CMessageQueue& q) {
    std::vector<std::string> out;
    for (int i = 0; i < q.UnreadCount(); ++i) out.emplace_back(q.UnreadAt(i));
    return out;
}

TEST(MessageQueue, TextsMoveFromUnreadToHistoryInOrderAndAreCopies) {
    auto entry = std::make_unique<CFriendEntry>();
    char buffer[16] = "first";
    EXPECT_EQ(entry->PushUnread(buffer), 1);
    std::strcpy(buffer, "XXXXX");   // the queued text is the queue's own copy
    EXPECT_EQ(entry->PushUnread("second"), 2);
    EXPECT_EQ(entry->PushUnread("third"), 3);
    entry->MarkOneRead();
    entry->MarkOneRead();
    EXPECT_EQ(Unread(*entry), std::vector<std::string>{"third"});
    EXPECT_EQ(History(*entry), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(entry->UnreadAt(1), nullptr);
    EXPECT_EQ(entry->HistoryAt(-1), nullptr);
    // Destroying the entry frees both queues (the leak checker watches).
}

TEST(MessageQueue, MarkingAnEmptyQueueChangesNothing) {
    CStrangerEntry entry;
    entry.PushHistory("kept");
    entry.MarkOneRead();
    EXPECT_EQ(History(entry), std::vector<std::string>{"kept"});
    EXPECT_EQ(entry.UnreadCount(), 0);
    EXPECT_EQ(entry.PushHistory(""), 2);
    entry.ClearHistory();
    EXPECT_EQ(entry.HistoryCount(), 0);
}

// ---- the game screen with its friend panel ----------------------------------------------------

class Contacts : public SocialWorld {
protected:
    // A stored private message (record 77): more flag 0, sender, time, name padded, text.
    void Mail(int32_t sender, const std::string& name, const std::string& text) {
        std::vector<uint8_t> p = Id(0, sender);
        std::string time = "2026-12-14 19:00";
        time.resize(19, ' ');
        std::string padded = name;
        padded.resize(12, ' ');
        p.insert(p.end(), time.begin(), time.end());
        p.insert(p.end(), padded.begin(), padded.end());
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        Record(77, p);
    }

    static std::string Lines(const CTextBox* view) {
        std::string out;
        if (!view || !view->m_lines) return out;
        for (int l = view->m_first; l != view->m_write; l = view->Step(l, 1)) out += std::string(view->LineText(l)) + "|";
        return out;
    }
    void Type(CChatWnd& w, const std::string& text) {
        for (unsigned char c : text) {
            if (c == '\n')
                w.m_input->NewLine();
            else
                w.m_input->InsertChar(c);
        }
    }
    int OpenChats() const { return static_cast<int>(g_winGame->m_privateChats.size()); }
};

TEST_F(Contacts, AMessageFromAnUnknownPlayerMakesAStrangerWithTheMessageIcon) {
    Mail(4711, "Ann", "hello");
    ASSERT_TRUE(m_friends->IsStranger(4711));
    const CStrangerEntry* ann = m_friends->StrangerAt(0);
    EXPECT_STREQ(ann->m_contact.name, "Ann");
    EXPECT_EQ(Unread(*ann), std::vector<std::string>{"Ann 2026-12-14 19:00\nhello"});
    EXPECT_EQ(m_friends->m_strangersList->GetRowIcon(0), CFriendWnd::kStrangerMessageIcon);
    EXPECT_EQ(g_winGame->m_unreadMail, 1);
    EXPECT_EQ(g_winGame->m_lowerBarCount, CWinGame::kLowerBarCount + 1);
    // A second message waits with the first; the icon stays.
    Mail(4711, "Ann", "again");
    EXPECT_EQ(ann->UnreadCount(), 2);
    EXPECT_EQ(m_friends->m_strangersList->GetRowIcon(0), CFriendWnd::kStrangerMessageIcon);
    EXPECT_EQ(m_friends->m_strangersList->GetRowCount(), 1);
    // A queued text keeps at most 299 bytes.
    m_friends->QueueMessage(4711, "Ann", std::string(400, 'x').c_str(), false);
    EXPECT_EQ(std::strlen(ann->UnreadAt(2)), CFriendWnd::kMessageBytes);
}

TEST_F(Contacts, OpeningAChatReplaysUnreadAndHistoryAndTurnsTheIndicatorOff) {
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    CFriendEntry* bo = m_friends->FriendAt(0);
    bo->PushHistory("h1");
    bo->PushHistory("h2");
    for (const char* t : {"u1", "u2", "u3"}) m_friends->QueueMessage(31, "Bo", t, false);
    EXPECT_EQ(m_friends->m_friendsList->GetRowIcon(0), CFriendWnd::kFriendMessageIcon);
    EXPECT_TRUE(m_friends->FindPendingMessage());
    EXPECT_EQ(m_friends->m_pendingKind, CFriendWnd::kPendingFriend);
    m_friends->OpenPendingChat();
    ASSERT_EQ(OpenChats(), 1);
    CChatWnd* chat = g_winGame->m_privateChats[0];
    EXPECT_EQ(chat->m_partnerId, 31);
    EXPECT_STREQ(chat->m_partnerName, "Bo");
    EXPECT_TRUE(chat->IsOpen());
    // Each text is followed by a line break of its own.
    EXPECT_EQ(Lines(chat->m_messageView), "u1||u2||u3||");
    EXPECT_EQ(Lines(chat->m_historyView), "h1||h2||u1||u2||u3||");
    EXPECT_EQ(History(*bo), (std::vector<std::string>{"h1", "h2", "u1", "u2", "u3"}));
    EXPECT_EQ(bo->UnreadCount(), 0);
    EXPECT_EQ(m_friends->m_friendsList->GetRowIcon(0), -1);
    EXPECT_EQ(g_winGame->m_unreadMail, 0);
    EXPECT_EQ(g_winGame->m_lowerBarCount, CWinGame::kLowerBarCount);

    // A message while the chat is open is shown there and goes to the history only.
    Mail(31, "Bo", "live");
    EXPECT_EQ(bo->UnreadCount(), 0);
    EXPECT_EQ(bo->HistoryCount(), 6);
    EXPECT_NE(Lines(chat->m_messageView).find("live"), std::string::npos);
    EXPECT_EQ(m_friends->m_friendsList->GetRowIcon(0), -1);

    // Opening it again, minimised, only shows and restores it: nothing is replayed.
    chat->Minimise();
    m_friends->m_selectedFriend = 0;
    m_friends->OpenFriendChat();
    EXPECT_EQ(OpenChats(), 1);
    EXPECT_EQ(chat->m_fullForm, 1);
    EXPECT_EQ(Lines(chat->m_historyView), "h1||h2||u1||u2||u3||Bo 2026-12-14 19:00|live||");

    // A chat is named with at most 12 bytes of the friend's name, never half a character: "a"
    // and six double-byte characters keep "a" and five.
    const std::string wide = "a" + std::string("\xc0\xee\xc0\xee\xc0\xee\xc0\xee\xc0\xee\xc0\xee");
    test_contacts::AddFriend(*m_friends, 32, wide);
    m_friends->m_selectedFriend = m_friends->FindFriend(32);
    m_friends->OpenFriendChat();
    ASSERT_EQ(OpenChats(), 2);
    EXPECT_EQ(std::string(g_winGame->m_privateChats[1]->m_partnerName), wide.substr(0, 11));
}

TEST_F(Contacts, AStrangerWhoBecomesAFriendBringsEveryText) {
    m_friends->QueueMessage(55, "Cy", "old", true);
    m_friends->QueueMessage(55, "Cy", "new", false);
    EXPECT_TRUE(g_winGame->m_friendWnd->FindPendingMessage());
    test_contacts::AddFriend(*m_friends, 55, "Cy");
    EXPECT_FALSE(m_friends->IsStranger(55));
    EXPECT_EQ(m_friends->m_strangersList->GetRowCount(), 0);
    ASSERT_TRUE(m_friends->IsFriend(55));
    EXPECT_EQ(History(*m_friends->FriendAt(0)), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(m_friends->FriendAt(0)->UnreadCount(), 0);
    EXPECT_EQ(g_winGame->m_unreadMail, 0);
}

TEST_F(Contacts, TheFriendsListOrdersOnlineAndMarkedFriendsFirst) {
    // A (offline, marked), B (online), C (online, marked), D (offline), by records 70/1, 9, 10.
    const int32_t a = 1, b = 2, c = 3, d = 4;
    for (int32_t id : {a, b, c, d}) test_contacts::AddFriend(*m_friends, id, std::string(1, char('A' + id - 1)));
    m_friends->m_selectedFriend = 3;   // D
    Record(70, Id(10, a));
    ASSERT_EQ(m_friends->FriendAt(0)->m_mark, 1);
    Record(70, Id(9, b));
    Record(70, Id(9, c));
    Record(70, Id(10, c));
    auto names = [&] {
        std::string s;
        for (const CFriendEntry* e : m_friends->m_friends) s += e->m_contact.name;
        return s;
    };
    EXPECT_EQ(names(), "CBAD");
    CListBox* list = m_friends->m_friendsList;
    // The first row keeps the list colour; the rest by state.
    EXPECT_EQ(list->GetRowColor(0), CFriendWnd::kListTextColour);
    EXPECT_EQ(list->GetRowColor(1), CFriendWnd::kColourOnline);
    EXPECT_EQ(list->GetRowColor(2), CFriendWnd::kColourOffline);
    EXPECT_EQ(m_friends->m_selectedFriend, 3);   // still D
    // A record for an id that is not listed still orders the list.
    m_friends->FriendAt(3)->m_online = 1;   // D
    Record(70, Id(8, 999));
    EXPECT_EQ(names(), "CBDA");
    m_friends->FriendAt(2)->m_mark = 1;   // D
    Record(70, Id(11, 998));
    EXPECT_EQ(names(), "CDBA");
    EXPECT_EQ(list->GetRowColor(1), CFriendWnd::kColourMarkedOnline);
    EXPECT_EQ(m_friends->m_selectedFriend, 1);   // D moved up with its selection

    // An online friend with id 0 at the top stays first in the special colour.
    m_friends->Reset(0);
    test_contacts::AddFriend(*m_friends, 0, "Z");
    test_contacts::AddFriend(*m_friends, 7, "Y");
    m_friends->FriendAt(0)->m_online = 1;
    m_friends->FriendAt(1)->m_online = 1;
    m_friends->FriendAt(1)->m_mark = 1;
    m_friends->RebuildList();
    EXPECT_EQ(names(), "ZY");
    EXPECT_EQ(list->GetRowColor(0), CFriendWnd::kColourSpecial);
    EXPECT_EQ(list->GetRowColor(1), CFriendWnd::kColourMarkedOnline);

    // Scrolled down a long list, a friend coming online leaves the list where the player put it,
    // in step with its scroll bar.
    m_friends->Reset(0);
    for (int32_t id = 1; id <= 30; ++id) test_contacts::AddFriend(*m_friends, id);
    m_friends->m_friendsBar->SetPosition(6);
    ASSERT_EQ(list->GetTopRow(), 6);
    Record(70, Id(9, 20));
    EXPECT_EQ(names().substr(0, 3), "F20");
    EXPECT_EQ(m_friends->m_friendsBar->GetPosition(), 6);
    EXPECT_EQ(list->GetTopRow(), 6);
}

TEST_F(Contacts, TheBlackListTakesFriendsFromTheServerAndRefusesWhatItCannotTake) {
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    // Record 32/1 for a friend: off the friends, onto the black list.
    std::vector<uint8_t> add = Id(1, 31);
    for (char ch : std::string("Bo")) add.push_back(uint8_t(ch));
    add.push_back(0);
    Record(32, add);
    EXPECT_FALSE(m_friends->IsFriend(31));
    EXPECT_EQ(m_friends->m_friendsList->GetRowCount(), 0);
    ASSERT_TRUE(m_friends->IsBlacklisted(31));
    EXPECT_STREQ(m_friends->m_blacklist[0]->name, "Bo");
    EXPECT_EQ(m_friends->m_blacklistList->GetRowCount(), 1);
    // Again: a notice, nothing changes.
    Record(32, add);
    EXPECT_EQ(NoticeShown(), LanguageLine(CFriendWnd::kLineListedAgain));
    EXPECT_EQ(m_friends->m_blacklist.size(), 1u);
    // A notice-form private message from a black-listed player is neither shown nor answered.
    m_sent.clear();
    Record(77, [] {
        std::vector<uint8_t> p = Id(255, 31);
        for (char ch : std::string("spam")) p.push_back(uint8_t(ch));
        p.push_back(0);
        return p;
    }());
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_winGame->m_noticeWnd, nullptr);
    Record(32, Id(0, 31));
    EXPECT_FALSE(m_friends->IsBlacklisted(31));
    EXPECT_EQ(m_friends->m_blacklistList->GetRowCount(), 0);
}

TEST_F(Contacts, TheBlackListRequestStopsAtFiftyEntriesAndAtTheOwnId) {
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    for (int i = 0; i < 49; ++i) test_contacts::AddBlacklisted(*m_friends, 100 + i);
    m_friends->m_selectedFriend = 0;
    m_friends->RequestBlacklist();
    EXPECT_EQ(m_sent, std::vector<std::string>{"black + 31 Bo\r\n"});
    test_contacts::AddBlacklisted(*m_friends, 149);
    m_sent.clear();
    m_friends->m_selectedFriend = 0;
    m_friends->RequestBlacklist();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(NoticeShown(), "\xc4\xfa\xb5\xc4\xba\xda\xc3\xfb\xb5\xa5\xc8\xcb\xca\xfd\xd2\xd1\xbe\xad\xb4\xef\xb5\xbd\xc9\xcf\xcf\xde\xa1\xa3");
    // The player's own number (real_id; the scene id is another number) has its own notice.
    m_friends->Reset(0);
    g_heroCharacter->real_id = 4242;
    test_contacts::AddFriend(*m_friends, 4242, "Me");
    test_contacts::AddFriend(*m_friends, test_support::kHeroCharacterId, "Twin");
    m_friends->m_selectedFriend = 0;
    m_friends->RequestBlacklist();
    EXPECT_EQ(NoticeShown(), LanguageLine(CFriendWnd::kLineSelf));
    EXPECT_TRUE(m_sent.empty());
    // A friend whose number equals the hero's scene id is someone else.
    m_friends->m_selectedFriend = 1;
    m_friends->RequestBlacklist();
    EXPECT_EQ(m_sent, std::vector<std::string>{"black + 1000 Twin\r\n"});
    m_sent.clear();
    // A stranger moves to the black list here only.
    m_friends->QueueMessage(77, "Sly", "hi", false);
    m_friends->m_selectedStranger = 0;
    m_friends->BlacklistSelectedStranger();
    EXPECT_TRUE(m_friends->IsBlacklisted(77));
    EXPECT_FALSE(m_friends->IsStranger(77));
    EXPECT_TRUE(m_sent.empty());
}

// ---- the chat window --------------------------------------------------------------------------

TEST_F(Contacts, TwoTypedLinesGoOutAsOneMailLineAndShowUnderTheHeading) {
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    CChatWnd* chat = m_friends->OpenChatWithPlayer(31, "Bo");
    ASSERT_NE(chat, nullptr);
    Type(*chat, "hello\nsee #95 you");
    CChatWnd::SendPrivateChatLine();
    // The typed code goes out as typed, the break as '\' 'n'.
    EXPECT_EQ(m_sent, std::vector<std::string>{"mail 31 hello\\nsee #95 you\r\n"});
    // Shown and stored with blanks in place of the code, under the player's name and the time.
    const std::tm t = LocalTime(WallTime());
    char heading[64];
    std::snprintf(heading, sizeof heading, "Nova    %04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    const std::string shown = std::string(heading) + "|hello|see     you||";
    EXPECT_EQ(Lines(chat->m_messageView), shown);
    EXPECT_EQ(Lines(chat->m_historyView), shown);
    EXPECT_EQ(History(*m_friends->FriendAt(0)), std::vector<std::string>{std::string(heading) + "\nhello\nsee     you"});
    EXPECT_EQ(chat->m_input->m_text[0], 0);
    // The shown history, oldest first, as it was stored.
    chat->ShowHistory(true);
    EXPECT_EQ(chat->m_height, chat->m_background.m_height + chat->m_historyBack.m_height);
    EXPECT_EQ(Lines(chat->m_historyView), std::string(heading) + "|hello|see     you|");
    chat->ShowHistory(false);
    EXPECT_EQ(chat->m_height, chat->m_background.m_height);
}

// The history pane grows the window downwards; a window that would then reach past the
// screen's bottom moves up so that all of it stays inside 800 x 600.
TEST_F(Contacts, TheHistoryPaneStaysOnTheScreen) {
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    CChatWnd* chat = m_friends->OpenChatWithPlayer(31, "Bo");
    ASSERT_NE(chat, nullptr);
    const int full = chat->m_background.m_height + chat->m_historyBack.m_height;
    ASSERT_GT(full, 0);
    for (const int y : {(600 - chat->m_background.m_height) / 2, 600 - chat->m_background.m_height, 10}) {
        chat->m_y = y;
        chat->ShowHistory(true);
        EXPECT_EQ(chat->m_height, full);
        EXPECT_GE(chat->m_y, 0) << y;
        EXPECT_LE(chat->m_y + chat->m_height, 600) << y;
        EXPECT_EQ(chat->m_y, std::min(y, 600 - full)) << "moved further than it must";
        chat->ShowHistory(false);
    }
}

TEST_F(Contacts, AWindowWithPartnerZeroShowsTheLineButSendsNothing) {
    bool created = false;
    CChatWnd* chat = OpenPrivateChat(0, "System", &created);
    ASSERT_TRUE(created);
    Type(*chat, "note");
    CChatWnd::SendPrivateChatLine();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_NE(Lines(chat->m_messageView).find("note"), std::string::npos);
    // An empty input sends and shows nothing.
    const std::string before = Lines(chat->m_messageView);
    CChatWnd::SendPrivateChatLine();
    EXPECT_EQ(Lines(chat->m_messageView), before);
}

TEST_F(Contacts, AFullInputOfLineBreaksFitsTheMailLine) {
    CChatWnd* chat = OpenPrivateChat(42, "Lin");
    // A pasted text of line breaks (the box keeps the bytes past its last line).
    chat->m_input->SetText((std::string(300, '\n') + "z").c_str());
    CChatWnd::SendPrivateChatLine();
    ASSERT_EQ(m_sent.size(), 1u);
    // 256 bytes of input, every one a break: 512 bytes of "\n" pairs.
    std::string expected = "mail 42 ";
    for (int i = 0; i < 256; ++i) expected += "\\n";
    EXPECT_EQ(m_sent[0], expected + "\r\n");
}

TEST_F(Contacts, ARightClickOnAButtonDoesNothingAndOnTheBodyClosesEveryWindowOfThePartner) {
    CChatWnd* first = OpenPrivateChat(31, "Bo");
    // A second window of the same partner, as another window may open one directly.
    auto* second = new CChatWnd(nullptr, 0, 0, 0, 0);
    second->m_partnerId = 31;
    g_winGame->m_privateChats.push_back(second);
    second->Show(true);
    ASSERT_EQ(OpenChats(), 2);
    CChatWnd* top = CChatWnd::TopMost();
    ASSERT_EQ(top, second);
    CImageButton* send = top->m_allButtons[CChatWnd::kSend];
    EXPECT_EQ(top->OnRButtonDown(0, At(*top, send->m_x + 5, send->m_y + 5)), 1);
    EXPECT_TRUE(top->IsOpen());
    EXPECT_EQ(top->OnRButtonDown(0, At(*top, 120, 150)), 1);
    // Both left the list and the window stack at once; they are freed with the next frame.
    EXPECT_EQ(OpenChats(), 0);
    for (int i = 0; i < g_winGame->m_openWindowCount; ++i) {
        EXPECT_NE(g_winGame->m_openWindows[i], first);
        EXPECT_NE(g_winGame->m_openWindows[i], second);
    }
    DestroyClosedChats();
    EXPECT_EQ(CChatWnd::TopMost(), nullptr);
}

TEST_F(Contacts, AMinimisedWindowBlinksOnANewMessageAndADoubleClickRestoresIt) {
    test_contacts::AddFriend(*m_friends, 31, "Bo");
    CChatWnd* chat = m_friends->OpenChatWithPlayer(31, "Bo");
    CImageButton* minimise = chat->m_allButtons[CChatWnd::kMinimise];
    chat->OnLButtonDown(0, At(*chat, minimise->m_x + 5, minimise->m_y + 5));
    ASSERT_EQ(chat->m_fullForm, 0);
    EXPECT_EQ(chat->m_width, chat->m_minimisedBack.m_width);
    Mail(31, "Bo", "ping");
    EXPECT_EQ(chat->m_newMail, 1);
    // A single click only starts a drag; a double click restores.
    g_doubleClick = 0;
    chat->OnLButtonDown(0, At(*chat, 60, 10));
    EXPECT_EQ(chat->m_fullForm, 0);
    EXPECT_EQ(g_dragWindow, chat);
    g_dragWindow = nullptr;
    g_doubleClick = 1;
    chat->OnLButtonDown(0, At(*chat, 60, 10));
    g_doubleClick = 0;
    EXPECT_EQ(chat->m_fullForm, 1);
    EXPECT_EQ(chat->m_newMail, 0);
    EXPECT_EQ(chat->m_width, chat->m_background.m_width);
}

TEST_F(Contacts, TheWindowButtonsActOnTheClickedWindow) {
    CChatWnd* chat = OpenPrivateChat(31, "Bo");
    auto press = [&](int button) {
        CImageButton* b = chat->m_allButtons[button];
        chat->OnLButtonDown(0, At(*chat, b->m_x + 5, b->m_y + 5));
    };
    press(CChatWnd::kAddFriend);
    press(CChatWnd::kTeam);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"friend + 31\r\n", "team + 31\r\n"}));
    press(CChatWnd::kAutoReply);
    ASSERT_NE(g_winGame->m_autoWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_autoWnd->IsOpen());
    press(CChatWnd::kHistory);
    EXPECT_EQ(chat->m_historyShown, 1);
    // The emote button gives this window's box the keyboard and switches the side panel's picker.
    ASSERT_NE(g_winGame->m_othersWnd, nullptr);
    const int picker = g_winGame->m_othersWnd->m_pickerState;
    press(CChatWnd::kEmote);
    EXPECT_EQ(chat->m_input->m_focused, 1);
    EXPECT_NE(g_winGame->m_othersWnd->m_pickerState, picker);
    press(CChatWnd::kEmote);
    EXPECT_EQ(g_winGame->m_othersWnd->m_pickerState, picker);
    // A click in the input box gives it the keyboard.
    chat->OnLButtonDown(0, At(*chat, CChatWnd::kInputX + 10, CChatWnd::kInputY + 10));
    EXPECT_EQ(chat->m_input->m_focused, 1);
    press(CChatWnd::kClose);
    EXPECT_EQ(OpenChats(), 0);
    DestroyClosedChats();
}

// The test server's friends scenario through the dispatcher (the real program runs it in the
// player's road tests of the shell).
TEST_F(Contacts, TheFriendsScenarioFillsTheListsAndAnswersOnlyTheFriendsNotice) {
    std::vector<ScenarioStep> steps;
    std::string error;
    ASSERT_TRUE(LoadScenario(TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/friends_and_mail.scenario", &steps,
                             &error))
        << error;
    int fed = 0;
    for (const ScenarioStep& step : steps) {
        std::vector<uint8_t> payload;
        if (step.command != "ingame" || !InGamePayload(step, 0, &payload)) continue;
        Record(std::atoi(step.args[0].c_str()), payload);
        ++fed;
        if (fed == 8) {
            // After the four friends and their states: Cal, Ben, Ava, Dee.
            std::string names;
            for (const CFriendEntry* e : m_friends->m_friends) names += e->m_contact.name;
            EXPECT_EQ(names, "CalBenAvaDee");
        }
    }
    EXPECT_EQ(fed, 12);
    std::string names;
    for (const CFriendEntry* e : m_friends->m_friends) names += e->m_contact.name;
    EXPECT_EQ(names, "CalBenAva");
    ASSERT_EQ(m_friends->m_blacklist.size(), 1u);
    EXPECT_STREQ(m_friends->m_blacklist[0]->name, "Dee");
    ASSERT_TRUE(m_friends->IsStranger(4711));
    EXPECT_EQ(m_friends->m_strangersList->GetRowIcon(0), CFriendWnd::kStrangerMessageIcon);
    EXPECT_EQ(g_winGame->m_unreadMail, 1);
    // Ben's notice asked for his mail; Dee's, once she was black-listed, did not.
    EXPECT_EQ(m_sent, std::vector<std::string>{"mail\r\n"});
}

}  // namespace
