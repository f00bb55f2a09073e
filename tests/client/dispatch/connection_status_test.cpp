// Status records of type 255: fail-over, notices, lost connection, refusal, wrong protocol.
#include <cstring>

#include "client/dispatch/dispatch_internal.h"
#include "client/login/licence_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/shell/send_command.h"
#include "client/ui/button.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "tests/client/dispatch/dispatch_fixture.h"
#include "tests/support/chat_lines.h"

namespace {

class ConnectionStatus : public DispatchTest {
protected:
    static int LoginButtonState() { return g_loginWnd->m_loginButton ? g_loginWnd->m_loginButton->m_state : -1; }
    std::vector<uint8_t> Status(int code) { return ShortRecord(255, Bytes().U8(code)); }
    std::string BufferText(const std::vector<uint8_t>& buf) { return reinterpret_cast<const char*>(buf.data()); }
    // The select page with Hero (id 61) in slot 1, selected, as the server's character record
    // shows it.
    CSelPersonWnd* SelectPageWithHero() {
        std::string name = "Hero";
        name.resize(12, ' ');
        Feed(ShortRecord(73, Bytes().U8(9).U8(1).I32(61).U8(3).I32(10010).Raw(name).Raw("text  ")));
        return g_selPersonWnd;
    }
    static std::vector<uint8_t> LoginKey() { return ShortRecord(73, Bytes().U8(1).Zeros(34).I32(1000)); }
};

TEST_F(ConnectionStatus, FailedConnectionsWalkThePortsThenShowLineOne) {
    g_serverPorts[1] = 8889;
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_loginWnd->SetLoginButtonState(3);
    int slept = 0;
    static int* sleptPtr;
    sleptPtr = &slept;
    dispatch::g_sleepMs = [](int ms) { *sleptPtr += ms; };
    call_log::Clear();

    std::vector<uint8_t> first = Status(2);
    FeedInPlace(first);
    EXPECT_EQ(g_netStop.load(), 1);
    EXPECT_EQ(BufferText(first), "line 899");
    // The cursor waits (mode 49) for the reconnection.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"CNetClient::Disconnect()", "notice \"line 899\"", "cursor 49 2"}));
    EXPECT_EQ(g_serverPortIndex, 1);  // the reconnection went to the next port
    EXPECT_EQ(slept, 200);

    call_log::Clear();
    g_netStop = 0;   // the reconnection cleared it
    Feed(Status(3));
    // The waiting mode is cancelled.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"CNetClient::Disconnect()", "notice \"line 1\"", "cursor 0 2"}));
    EXPECT_EQ(g_serverPortIndex, 0);
    EXPECT_EQ(LoginButtonState(), 1);
    EXPECT_EQ(slept, 400);
}

// A creation's connection that fails on the next port too: the creation page is no longer busy
// (it was locked while it waited), its name stays.
TEST_F(ConnectionStatus, ACreationWhoseConnectionFailsLeavesThePageUsable) {
    g_serverPorts[1] = 8889;
    dispatch::g_sleepMs = [](int) {};
    g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd->m_open = 1;
    g_newLoginWnd->m_busy = 1;
    g_newLoginWnd->m_nameEdit.SetText("Hero");
    std::vector<uint8_t> first = Status(3);
    FeedInPlace(first);
    EXPECT_EQ(g_newLoginWnd->m_busy, 1);  // another port is tried
    g_netStop = 0;
    Feed(Status(3));
    EXPECT_EQ(g_newLoginWnd->m_busy, 0);
    EXPECT_STREQ(g_newLoginWnd->m_nameEdit.m_text, "Hero");
    g_newLoginWnd->m_open = 0;
}

TEST_F(ConnectionStatus, LostConnectionWhileStoppedOnlyResetsTheFrontEndScreen) {
    g_netStop = 1;
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_loginWnd->m_open = 1;
    g_loginWnd->m_passwordEdit.SetText("secret");
    g_loginWnd->m_accountEdit.SetText("player");
    call_log::Clear();
    Feed(Status(9));
    EXPECT_EQ(Effects(), std::vector<std::string>{});
    EXPECT_STREQ(g_loginWnd->m_passwordEdit.m_text, "");
    EXPECT_STREQ(g_loginWnd->m_accountEdit.m_text, "player");
    EXPECT_EQ(g_winGame->m_errorNoticeWnd, nullptr);
}

// The box opens over the game, and the notice the game showed last (drawn over every window, so
// over the box's OK) goes with it.
TEST_F(ConnectionStatus, LostConnectionInTheGameShowsTheConnectionFailedNotice) {
    g_winGame->m_visible = 1;
    g_winGame->m_noticePopup->Show("That place cannot be reached.");
    Feed(Status(9));
    ASSERT_NE(g_winGame->m_errorNoticeWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_errorNoticeWnd->IsOpen());
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 0);
    EXPECT_NE(g_winGame->m_quitWnd, nullptr);
    EXPECT_TRUE(g_winGame->IsOpen());
    EXPECT_EQ(g_netStop.load(), 0);
    EXPECT_TRUE(CallsOf("CWinGame::").empty());
}

TEST_F(ConnectionStatus, LostConnectionAfterChangeServerReturnsToTheServerList) {
    g_winGame->m_visible = 1;
    g_winGame->m_quitWnd = new CQuitWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_quitWnd->m_changeServer = 1;
    g_winGame->m_chatLists[3]->AddLine("old", 0);
    auto* other = g_characters[7] = new CCharacter();
    other->id = 31;
    g_hoverCharacter = other;
    g_mainWindow->m_viewX = 40;
    static int someField;
    SetInputFocus(&someField, 1);
    g_hero->m_id = 77;
    g_hero->m_money = 500;
    Feed(ShortRecord(255, Bytes().U8(8)));   // code 8 continues as code 9
    EXPECT_FALSE(g_winGame->IsOpen());
    EXPECT_TRUE(ChatLines(g_winGame->m_chatLists[3]).empty());
    EXPECT_EQ(g_heroCharacter->id, -1);
    EXPECT_EQ(other->id, -1);
    EXPECT_EQ(g_hoverCharacter, nullptr);
    EXPECT_EQ(g_netStop.load(), 1);
    ASSERT_NE(g_serverWnd, nullptr);
    EXPECT_TRUE(g_serverWnd->IsOpen());
    EXPECT_EQ(g_mainWindow->m_viewX, 0);
    EXPECT_EQ(g_winGame->m_recentTellEnd, 0);   // the game screen was reset
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(g_hero->m_id, 0);        // the hero's data was reset,
    EXPECT_EQ(g_hero->m_money, 500);   // all but what survives a new login
    EXPECT_EQ(g_winGame->m_errorNoticeWnd, nullptr);
}

TEST_F(ConnectionStatus, ExitingStopsAfterTheRecordingIsDropped) {
    g_exiting = 1;
    g_winGame->m_visible = 1;
    Feed(Status(9));
    EXPECT_EQ(g_winGame->m_errorNoticeWnd, nullptr);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ConnectionStatus, LoginRefusedEmptiesTheNameOrThePasswordOfTheOpenScreen) {
    g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd->m_open = 1;
    g_newLoginWnd->m_busy = 1;
    g_newLoginWnd->SetCreateButtonState(0);
    g_newLoginWnd->m_nameEdit.SetText("Hero");
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_loginWnd->m_open = 1;
    g_loginWnd->m_accountEdit.SetText("player");
    Feed(Status(17));
    EXPECT_EQ(g_newLoginWnd->m_busy, 0);
    EXPECT_STREQ(g_newLoginWnd->m_nameEdit.m_text, "");
    EXPECT_EQ(g_newLoginWnd->m_createButton->m_state, 1);
    EXPECT_STREQ(g_loginWnd->m_accountEdit.m_text, "player");
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 54);  // the attack mode's leaving animation

    // On the login page the password goes and the account typed stays, to be tried again.
    g_newLoginWnd->m_open = 0;
    g_loginWnd->m_passwordEdit.SetText("pw");
    Feed(Status(17));
    EXPECT_STREQ(g_loginWnd->m_accountEdit.m_text, "player");
    EXPECT_STREQ(g_loginWnd->m_passwordEdit.m_text, "");
}

TEST_F(ConnectionStatus, WrongProtocolShowsItsTextAndReturnsToTheServerList) {
    g_winGame->m_visible = 1;
    // With the character creation screen open its name field gets the input focus.
    g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd->m_open = 1;
    call_log::Clear();
    Feed(Status(20));
    std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "CNetClient::Suspend()");
    EXPECT_EQ(calls[1], "CNetClient::Disconnect()");
    EXPECT_EQ(calls[2], "CNetClient::Resume()");
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "The client received wrong protocol.");
    EXPECT_EQ(g_focusedInput, &g_newLoginWnd->m_nameEdit);
    EXPECT_EQ(g_netStop.load(), 1);
    EXPECT_FALSE(g_winGame->IsOpen());
    ASSERT_NE(g_serverWnd, nullptr);
    EXPECT_TRUE(g_serverWnd->IsOpen());
}

TEST_F(ConnectionStatus, CodesThatOnlyLeaveATextInTheBuffer) {
    struct Case { int code; const char* text; bool notice; };
    const Case cases[] = {{0, "line 0", false}, {5, "line 2", true}, {10, "line 5", false},
                          {16, "line 6", false}, {254, "line 7", false}, {255, "line 8", false}};
    for (const Case& c : cases) {
        g_winGame->m_noticePopup->m_shown = 0;
        std::vector<uint8_t> rec = Status(c.code);
        FeedInPlace(rec);
        EXPECT_EQ(BufferText(rec), c.text) << c.code;
        EXPECT_EQ(g_winGame->m_noticePopup->m_shown, c.notice ? 1 : 0) << c.code;
    }
    std::vector<uint8_t> skip = ShortRecord(255, Bytes().U8(15).I16(300));
    FeedInPlace(skip);
    EXPECT_EQ(BufferText(skip), "skipped 300 bytes");
}

TEST_F(ConnectionStatus, UnknownAndShortStatusRecordsDoNothing) {
    std::vector<uint8_t> four = Status(4);
    FeedInPlace(four);
    EXPECT_EQ(four[2], 4);
    Feed(ShortRecordWithLength(2, 255, Bytes().U8(9)));
    g_winGame->m_visible = 1;
    Feed(ShortRecordWithLength(2, 255, Bytes().U8(9)));
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(g_winGame->m_errorNoticeWnd, nullptr);
}

TEST_F(ConnectionStatus, SendFailureTakesTheClientToTheServerList) {
    g_winGame->m_visible = 1;
    g_hoverCharacter = g_heroCharacter;
    Feed(Status(6));
    EXPECT_EQ(g_winGame->m_noticePopup->m_shown, 1);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "line 3");
    EXPECT_FALSE(g_winGame->IsOpen());
    EXPECT_EQ(g_netStop.load(), 1);
    ASSERT_NE(g_serverWnd, nullptr);
    EXPECT_TRUE(g_serverWnd->IsOpen());
    EXPECT_EQ(g_heroCharacter->id, -1);
    EXPECT_EQ(g_hoverCharacter, nullptr);
}

// A request of the select page whose connection ends without its answer, for every way a
// connection ends: no port answers (after the login time-out, say), the server closes it, the
// server refuses, a send fails, a send finds no socket, or the protocol is wrong. The page takes
// input again: no request pending, no wait cursor, no login timer left to fire later, and the
// request's character selected with its buttons, whatever the request was.
TEST_F(ConnectionStatus, ASelectPageRequestWhoseConnectionEndsGivesThePageBack) {
    dispatch::g_sleepMs = [](int) {};
    struct Request { const char* name; void (*start)(); bool linesOnKey; };
    const Request requests[] = {{"enter", &CSelPersonWnd::OnEnterGame, true},
                                {"delete", &CSelPersonWnd::ConfirmDelete, true},
                                {"delete before the key", &CSelPersonWnd::ConfirmDelete, false}};
    struct End { int code; const char* notice; };
    const End ends[] = {{3, "line 1"}, {9, "line 3"}, {17, ""}, {6, "line 3"}, {5, "line 2"},
                        {20, "The client received wrong protocol."}};
    for (const Request& r : requests)
        for (const End& e : ends) {
            SCOPED_TRACE(std::string(r.name) + ", code " + std::to_string(e.code));
            CSelPersonWnd* page = SelectPageWithHero();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->IsOpen());
            g_netStop = 0;
            r.start();
            StartLoginTimer();
            ASSERT_TRUE(page->Waiting());
            ASSERT_EQ(g_winGame->m_cursor->m_mode, 49);
            if (r.linesOnKey) Feed(LoginKey());
            g_winGame->m_noticePopup->m_text[0] = 0;
            Feed(Status(e.code));
            EXPECT_FALSE(page->Waiting());
            EXPECT_NE(g_winGame->m_cursor->m_mode, 49);
            EXPECT_EQ(g_loginTimer, 0u);
            EXPECT_EQ(page->m_selected, 0);
            EXPECT_EQ(page->m_enterButton->m_state, kButtonNormal);
            EXPECT_EQ(page->m_deleteButton->m_state, kButtonNormal);
            EXPECT_STREQ(g_winGame->m_noticePopup->m_text, e.notice);
            // A click and Enter are taken again.
            EXPECT_EQ(page->OnChar(13, 0), 1);
            EXPECT_EQ(page->m_busy, 1);
            delete g_selPersonWnd;
            g_selPersonWnd = nullptr;
            g_winGame->m_visible = 0;
        }
}

// A delete whose login time-out moves on to the server's next port sends its line again there:
// the first sending cleared the selection, but the request still knows its character.
TEST_F(ConnectionStatus, ADeleteTriedOnTheNextPortSendsItsLineAgain) {
    dispatch::g_sleepMs = [](int) {};
    g_serverPorts[1] = 8889;
    CSelPersonWnd* page = SelectPageWithHero();
    ASSERT_NE(page, nullptr);
    CSelPersonWnd::ConfirmDelete();
    page->m_deleteId = 61;
    Feed(LoginKey());
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(page->m_selected, -1);
    Feed(Status(3));
    EXPECT_TRUE(page->Waiting());
    g_netStop = 0;  // the reconnection cleared it
    Feed(LoginKey());
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1], m_sent[0]);
    EXPECT_NE(m_sent[1].find(" 61 1\r\n"), std::string::npos) << m_sent[1];
}

// A connection that ends while the login, creation or agreement page waits for its answer says
// so on that page; one that ends while nothing waits leaves no notice. The creation page's name
// field, emptied, takes the name again. The agreement (agreed to, the login page hidden behind
// it) is a start page like the others: no connection-failed notice opens in the hidden game
// screen, and the wait cursor goes.
TEST_F(ConnectionStatus, ALostConnectionTellsTheWaitingLoginPagesWhatHappened) {
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    g_licenceWnd = new CLicenceWnd(nullptr, 0, 0, 0, 0);
    struct Case { std::string page; bool waiting; const char* notice; };
    const Case cases[] = {{"login", true, "line 3"},     {"login", false, ""},    {"creation", true, "line 3"},
                          {"creation", false, ""},       {"agreement", true, "line 3"}, {"agreement", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + (c.waiting ? ", waiting" : ""));
        g_loginWnd->m_open = c.page == "login";
        g_newLoginWnd->m_open = c.page == "creation";
        g_licenceWnd->m_open = c.page == "agreement";
        g_newLoginWnd->m_busy = c.page == "creation" && c.waiting;
        g_winGame->m_cursor->m_mode = c.page != "creation" && c.waiting ? 49 : 0;
        g_winGame->m_noticePopup->m_text[0] = 0;
        g_netStop = 0;
        Feed(Status(9));
        EXPECT_STREQ(g_winGame->m_noticePopup->m_text, c.notice);
        EXPECT_EQ(g_newLoginWnd->m_busy, 0);
        EXPECT_NE(g_winGame->m_cursor->m_mode, 49);
        EXPECT_FALSE(g_winGame->m_errorNoticeWnd && g_winGame->m_errorNoticeWnd->IsOpen());
        // The creation page's name field takes the name typed again.
        if (c.page == "creation") {
            EXPECT_EQ(g_focusedInput, &g_newLoginWnd->m_nameEdit);
            g_newLoginWnd->m_nameEdit.OnChar('N', 0);
            EXPECT_STREQ(g_newLoginWnd->m_nameEdit.m_text, "N");
        }
    }
    EXPECT_TRUE(g_licenceWnd->IsOpen());
    delete g_licenceWnd;
    g_licenceWnd = nullptr;
}

}  // namespace
